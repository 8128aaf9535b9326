/*
 * Exports a recordset as one workbook table. ExportExcel turns the title, start row and caption
 * rows (from the caption recordset, or else the data's field names) into a TableLayout. It adds
 * the merge spans from MergeEqualCaptions and marks money columns. A WorkbookWriter writes into
 * the AtomicFile's temporary path, ProcessOther or empty bordered rows finish the sheet, and the
 * target is replaced only by the final commit.
 */
#include "output/cls_excel.h"

#include <algorithm>
#include <stdexcept>

#include "component/database_routines.h"
#include "platform/fs/atomic_file.h"

namespace vq {

// Row runs come first and mark their cells covered; the column pass then only merges uncovered
// cells. For example, rows {A,A,B} and {C,D,B} give (0,0)-(0,1) and then (0,2)-(1,2).
std::vector<CaptionSpan> MergeEqualCaptions(const std::vector<std::vector<std::string>>& captions) {
  std::vector<CaptionSpan> spans;
  const int rows = static_cast<int>(captions.size());
  std::vector<std::vector<bool>> covered(rows);
  for (int r = 0; r < rows; ++r) {
    const auto& row = captions[r];
    const int columns = static_cast<int>(row.size());
    covered[r].assign(columns, false);
    for (int k = 0; k < columns;) {
      int j = k;
      while (j + 1 < columns && row[j + 1] == row[k]) ++j;
      if (j > k) {
        spans.push_back(CaptionSpan{r, k, r, j});
        std::fill(covered[r].begin() + k, covered[r].begin() + j + 1, true);
      }
      k = j + 1;
    }
  }
  // Cells past a row's end count as covered, so short rows stop a column run. The column count
  // comes from the first row.
  auto free = [&](int r, int c) { return c < static_cast<int>(covered[r].size()) && !covered[r][c]; };
  const int columns = rows == 0 ? 0 : static_cast<int>(captions[0].size());
  for (int c = 0; c < columns; ++c) {
    for (int l = 0; l < rows;) {
      int i = l;
      // A covered or blank cell starts no column run and is passed over alone.
      if (free(l, c) && !trimmed(captions[l][c]).empty())
        while (i + 1 < rows && free(i + 1, c) && captions[i + 1][c] == captions[l][c]) ++i;
      if (i > l) spans.push_back(CaptionSpan{l, c, i, c});
      l = i + 1;
    }
  }
  return spans;
}

long long clsExcel::ExportExcel(db::Recordset& data, db::Recordset* captions, const std::string& caption,
                                int extraRows, int startRow) {
  // Row 1 holds the title, so startRow − 2 empty rows follow it. For example, startRow 4 leaves
  // rows 2 and 3 empty.
  if (startRow < 2) throw std::invalid_argument("the caption block starts below the title row (start row 2 or more)");
  const int columns = data.fieldCount();
  TableLayout layout;
  layout.title = caption;
  layout.titleFont = "楷体";
  layout.gapRows = startRow - 2;
  if (captions) {
    for (; captions->isOpen() && !captions->eof(); captions->moveNext()) {
      std::vector<std::string> row(columns);
      // Caption fields beyond the data's columns are ignored, and missing ones stay empty.
      for (int c = 0; c < columns && c < captions->fieldCount(); ++c) row[c] = captions->field(c).toText();
      layout.captions.push_back(std::move(row));
    }
  } else {
    std::vector<std::string> row(columns);
    for (int c = 0; c < columns; ++c) row[c] = data.fieldName(c);
    layout.captions.push_back(std::move(row));
  }
  layout.captionRows = static_cast<int>(layout.captions.size());
  layout.captionSpans = MergeEqualCaptions(layout.captions);
  layout.moneyColumns.assign(columns, false);
  if (!layout.captions.empty())
    for (int c = 0; c < columns; ++c) {
      const std::string& text = layout.captions.back()[c];
      // Only the last caption row decides: a caption containing "价" or "额" marks its column as
      // money.
      layout.moneyColumns[c] = text.find("价") != std::string::npos || text.find("额") != std::string::npos;
    }

  fs::AtomicFile file(FileName, Overwrite ? fs::AtomicFile::Overwrite::Allowed : fs::AtomicFile::Overwrite::Refused);
  long long written = 0;
  {
    // The writer's scope ends before commit, so the file is finished before it replaces the
    // target.
    WorkbookWriter writer(file.tempPath(), layout, columns, Options);
    for (; data.isOpen() && !data.eof(); data.moveNext()) writer.writeRow(data);
    writer.endData();
    // For example, startRow 3 with 2 caption rows puts the first data row at 5. The handler's
    // endRow is the row after the writer's last one.
    const int firstDataRow = startRow + layout.captionRows;
    if (ProcessOther) {
      ProcessOther(writer, columns, startRow, firstDataRow, static_cast<int>(writer.endRow()) + 1);
    } else {
      writer.writeBorderedRows(extraRows);
    }
    writer.close();
    written = writer.rowsWritten();
  }
  file.commit();
  return written;
}

}  // namespace vq
