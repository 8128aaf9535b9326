#pragma once
// The two sides most report benches compare: a report as a clerk runs it from the query dialog,
// and the hand-written native query for the same rows.
#include <string>
#include <vector>

#include "bench/compare.h"

namespace bench {

// Loads the dialog of report type `type` on `path` for an unrestricted user, chooses exactly
// `captions`, sets the size box when `sizes` is 0 or 1 (-1 leaves it as loaded), then presses
// "确定" and fetches every row, reading every field as text as an output would. Times the confirm
// to the last row; the quantity sums the column captioned `quantityCaption`.
Outcome confirmReport(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                      const char* quantityCaption);

// The same, with the report written as `velquist report --output tsv` writes it, into the file
// `tsvPath` (replaced): timed from the confirm to the last row written.
Outcome confirmReportWritten(const std::string& path, int type, const std::vector<const char*>& captions, int sizes,
                             const char* quantityCaption, const std::string& tsvPath);

// `sql` on `path` through SQLite's own API, every row written into `tsvPath` as tab-separated
// text; the quantity sums column `quantityColumn`. `collation` as for readNative.
Outcome writeNative(const std::string& path, const std::string& sql, int quantityColumn, const std::string& tsvPath,
                    bool collation = true);

// Runs `sql` on `path` with SQLite's own API, reading every column as text; the quantity sums
// column `quantityColumn`. `collation`: the database declares the host collation, which the
// connection then needs; without it the connection has no extension at all. A statement that
// does not prepare ends the bench with a message.
Outcome readNative(const std::string& path, const std::string& sql, int quantityColumn, bool collation = true);

}  // namespace bench
