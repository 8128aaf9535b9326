#include "demo/wizard_documents.h"

#include "demo/table_writer.h"

namespace demo::detail {

void refineWizardDocuments(sqlite3* db) {
  // One voucher in eight has no default shop: NULL, or an empty text as some host screens write.
  execute(db, "UPDATE TokenCoil SET CustomerDefault = CASE WHEN rowid % 16 = 3 THEN NULL ELSE '' END WHERE rowid % 8 = 3");
}

}  // namespace demo::detail
