#pragma once
// The exporter class `clsExcel` of the wizard windows: one recordset written as one table of a
// new workbook file: the title in a merged first row ("楷体", size 24, centred), empty rows
// down to the start row, the caption block (the rows of a caption recordset, or the data's
// field names) with equal neighbouring captions merged across and then down, and the data.
// The file is written whole or not at all, beside its target, and never over an existing file
// unless asked.
#include <functional>
#include <string>

#include "output/workbook_writer.h"
#include "platform/db/connection.h"

namespace vq {

class clsExcel {
 public:
  // The file to write; an existing file is replaced only with `Overwrite`.
  std::string FileName;
  bool Overwrite = false;
  ExportOptions Options;

  // Raised after the data is written and before the file is closed, so that the owner may add
  // rows below the data (rows count from 1 here: `columns` C, `startRow` S, `firstDataRow`
  // S + T, `endRow` S + T + D). When a handler is set, the extra rows ExportExcel was given are
  // its own to write from row `endRow` on (the writer's cellFormat() draws the borders);
  // without one they are written empty with borders.
  using ProcessOtherHandler = std::function<void(WorkbookWriter& writer, int columns, int startRow,
                                                 int firstDataRow, int endRow)>;
  ProcessOtherHandler ProcessOther;

  // Writes `data` from its current row to its end. `captions` (or nullptr) gives the caption
  // rows, one text per data column; `caption` is the title; `extraRows` empty bordered rows
  // follow the data; `startRow` (1-based, at least 2) is the first caption row. Returns the
  // number of data rows written. Throws xlsx::XlsxError or vq::fs::FileError naming the file
  // on a failed write, ExportCancelled when the progress callback cancels; the target is then
  // left as it was.
  long long ExportExcel(db::Recordset& data, db::Recordset* captions, const std::string& caption, int extraRows,
                        int startRow);
};

// The merges of a caption block: runs of equal neighbouring cells in a row (empty cells count
// as equal), then, among cells no run covers, runs of equal non-blank cells down a column.
std::vector<CaptionSpan> MergeEqualCaptions(const std::vector<std::vector<std::string>>& captions);

}  // namespace vq
