#pragma once

struct sqlite3;

namespace demo::detail {

// Gives the token coils the shape the voucher wizard meets in a real database, after the
// document families were written: some vouchers have no default shop (NULL or an empty text).
void refineWizardDocuments(sqlite3* db);

}  // namespace demo::detail
