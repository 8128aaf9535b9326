#pragma once
// The result export `ExportResultToExcel`: a report's result query run again, the size sums the
// builders blank for the screen turned back into numbers, and the rows written as one table of
// a new workbook file below the title and a caption block (one row per size class when the
// result has size columns). Also the sheet column letters `ExcelColumnName`.
#include <string>
#include <vector>

#include "output/workbook_writer.h"

namespace vq {

// Column letters of column n (1 → A, 26 → Z, 27 → AA, 702 → ZZ, 703 → AAA); empty below 1.
std::string ExcelColumnName(int n);

// The query with the screen's size sums (text, zero shown blank) turned back into numbers with
// zero as NULL, by four case-insensitive replacements; the rest of the text is kept as it is.
std::string UndoSizeBlanking(const std::string& query);

// The caption block of a result: without sizes one row of the chosen fields' captions; with
// sizes one row per size class (fewest sizes first), the size columns holding the size names
// of their class and each chosen field's caption in the last row, merged down the block.
// `columns` result columns, the first `chosenFields` of them the chosen fields (captions from
// OutputColumns). Errors of the size-name queries leave their cells empty.
TableLayout ResultLayout(const std::string& title, int columns, int chosenFields, int sizeLineCount,
                         bool withSizeColumns);

// Where a workbook goes: the file, and whether an existing one may be replaced.
struct ExcelTarget {
  std::string path;
  bool overwrite = false;
};

// Runs the query on Conn and writes its rows to `target`. Returns the number of rows written;
// 0 after "没有符合条件的记录!" (titled "提示信息") when there is none, and then no file is
// written. Failures throw (the query's error, xlsx::XlsxError, vq::fs::FileError naming the
// file, ExportCancelled) and leave the target as it was.
long long ExportResultToExcel(const std::string& query, int sizeLineCount, const std::string& title,
                              bool withSizeColumns, const ExcelTarget& target, const ExportOptions& options = {});

}  // namespace vq
