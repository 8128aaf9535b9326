/*
 * Exports a report result to a workbook. ExportResultToExcel runs the query again after
 * UndoSizeBlanking has turned the text size sums back into numbers. It then builds the title and
 * caption block with ResultLayout and streams every row through a WorkbookWriter into the
 * temporary file of an AtomicFile, which replaces the target only on commit. ResultLayout reads
 * the output captions from the shared query state and, when there are size columns, asks dictsize
 * for the size classes and for the size names of each class.
 */
#include "output/excel_export.h"

#include <exception>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/fs/atomic_file.h"
#include "platform/text/ascii.h"

namespace vq {
namespace {

// Every occurrence of `what`, found without regard to case, replaced by `with`.
std::string replaceIgnoringCase(const std::string& textIn, std::string_view what, std::string_view with) {
  // Lowering is ASCII-only and keeps the length, so positions found in the lowered copy index the
  // same bytes of textIn, whose own case is kept outside the matches.
  const std::string lowered = text::lowerAscii(textIn);
  const std::string key = text::lowerAscii(what);
  std::string out;
  std::size_t from = 0;
  // Each search resumes after the previous match, so matches never overlap: in 'aaa', replacing
  // 'aa' with 'x' gives 'xa'.
  for (std::size_t at = lowered.find(key); at != std::string::npos; at = lowered.find(key, from)) {
    out.append(textIn, from, at - from);
    out.append(with);
    from = at + key.size();
  }
  out.append(textIn, from, std::string::npos);
  return out;
}

bool isMoneyCaption(const std::string& caption) {
  return caption.find("价") != std::string::npos || caption.find("额") != std::string::npos;
}

// The size classes of the report's goods, fewest sizes first.
std::vector<std::string> sizeClasses(db::Connection& conn) {
  const std::string& goods = state().SizeGoodsSql;
  // Without a goods query every class in dictsize is listed; otherwise only classes of goods whose
  // Goods_No appears in that query's rows. COUNT(fieldname) orders them by how many sizes they
  // define.
  const std::string sql =
      goods.empty()
          ? "SELECT DISTINCT Size_Class, COUNT(fieldname) FROM dictsize GROUP BY size_Class ORDER BY COUNT(fieldname) "
          : "SELECT DISTINCT Size_Class, COUNT(fieldname) FROM dictsize WHERE Size_Class IN (SELECT A.Size_Class FROM "
            "Goods A INNER JOIN (" + goods + ") B ON A.Goods_No=B.Goods_No ) GROUP BY size_Class ORDER BY "
            "COUNT(fieldname) ";
  std::vector<std::string> classes;
  for (auto rs = conn.open(sql); rs->isOpen() && !rs->eof(); rs->moveNext()) classes.push_back(rs->field(0).toText());
  return classes;
}

std::string sizeName(db::Connection& conn, int position, const std::string& sizeClass) {
  // Size n of a class is the dictsize row whose FieldName is 'S' followed by n, so position 3
  // reads 'S3'.
  auto rs = conn.open("SELECT size FROM dictsize WHERE FieldName='S" + std::to_string(position) +
                      "' and Size_Class='" + quoted(sizeClass) + "'");
  if (!rs->isOpen() || rs->eof()) return {};
  return rs->field(0).toText();
}

}  // namespace

std::string ExcelColumnName(int n) {
  std::string letters;
  // Bijective base 26: subtracting 1 before each digit makes 26 give Z instead of carrying. For
  // 28, (27 % 26) = 1 gives B, then n = 1 gives A, so AB.
  for (; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  return letters;
}

std::string UndoSizeBlanking(const std::string& query) {
  // The order matters because this pattern contains the Convert prefix that the third replacement
  // removes; running that one first would leave this one nothing to match.
  std::string q = replaceIgnoringCase(query, "Ltrim(Rtrim(Convert(varchar(8),", "");
  q = replaceIgnoringCase(q, ")))='0' THEN ' ' ", "=0 THEN NULL ");
  // With the next step, Convert(varchar(8),SUM(IsNull(S1,0))) END becomes SUM(IsNull(S1,0)) END, a
  // numeric sum.
  q = replaceIgnoringCase(q, "Convert(varchar(8),SUM(IsNull(", "SUM(IsNull(");
  return replaceIgnoringCase(q, ",0))) END", ",0)) END ");
}

TableLayout ResultLayout(const std::string& title, int columns, int chosenFields, int sizeLineCount,
                         bool withSizeColumns) {
  TableLayout layout;
  layout.title = title;
  // With sizes the block has room for one row per size line, and a negative count gives none.
  layout.captionRows = withSizeColumns ? sizeLineCount : 1;
  if (layout.captionRows < 0) layout.captionRows = 0;
  const OutPutFieldTable& fields = state().OutputColumns;
  std::vector<std::string> captions(columns);
  for (int c = 0; c < columns && c < static_cast<int>(fields.size()); ++c) captions[c] = trimmed(fields[c].caption);
  layout.moneyColumns.assign(columns, false);
  // Only chosen fields can be money columns; size columns are never flagged.
  for (int c = 0; c < chosenFields && c < columns; ++c) layout.moneyColumns[c] = isMoneyCaption(captions[c]);
  if (!withSizeColumns) {
    captions.resize(columns);
    layout.captions.push_back(captions);
    return layout;
  }
  std::vector<std::string> classes;
  try {
    classes = sizeClasses(state().conn());
  } catch (const std::exception&) {
    // Without the classes the caption block stays empty; the data still follows it.
  }
  // Classes beyond the caption rows are dropped, keeping those with the fewest sizes.
  if (static_cast<int>(classes.size()) > layout.captionRows) classes.resize(layout.captionRows);
  db::Connection& conn = state().conn();
  for (std::size_t r = 0; r < classes.size(); ++r) {
    std::vector<std::string> row(columns);
    for (int c = chosenFields; c < columns; ++c) {
      try {
        // Size columns are numbered from 1 after the chosen fields: with 2 chosen fields, column 2
        // shows size S1 of the class and column 3 shows S2.
        row[c] = sizeName(conn, c - chosenFields + 1, classes[r]);
      } catch (const std::exception&) {
      }
    }
    if (r + 1 == classes.size())
      for (int c = 0; c < chosenFields && c < columns; ++c) row[c] = captions[c];
    layout.captions.push_back(std::move(row));
  }
  // Each chosen field's caption spans the whole block, written in its last row.
  const int last = static_cast<int>(layout.captions.size()) - 1;
  // With zero or one class row nothing is moved or merged. Otherwise the caption goes to row 0,
  // the top-left cell whose text a merged range shows.
  if (last > 0)
    for (int c = 0; c < chosenFields && c < columns; ++c) {
      layout.captions[0][c] = layout.captions[last][c];
      layout.captions[last][c].clear();
      layout.captionSpans.push_back(CaptionSpan{0, c, last, c});
    }
  return layout;
}

long long ExportResultToExcel(const std::string& query, int sizeLineCount, const std::string& title,
                              bool withSizeColumns, const ExcelTarget& target, const ExportOptions& options) {
  // If the query fails to open or returns no rows, the notice appears and the function returns
  // before the target file is touched.
  auto rs = state().conn().open(UndoSizeBlanking(query));
  if (!rs->isOpen() || rs->eof()) {
    dialogs().message("没有符合条件的记录!", "提示信息", MessageIcon::Information, MessageButtons::Ok);
    return 0;
  }
  const int columns = rs->fieldCount();
  // Result columns past the configured output list are treated as size columns.
  const int chosen = std::min(columns, static_cast<int>(state().OutputColumns.size()));
  const TableLayout layout = ResultLayout(title, columns, chosen, sizeLineCount, withSizeColumns);
  fs::AtomicFile file(target.path, target.overwrite ? fs::AtomicFile::Overwrite::Allowed
                                                    : fs::AtomicFile::Overwrite::Refused);
  long long written = 0;
  {
    // The inner scope closes and destroys the writer before commit moves the temporary file into
    // place; an exception before commit leaves the target untouched.
    WorkbookWriter writer(file.tempPath(), layout, columns, options);
    for (; !rs->eof(); rs->moveNext()) writer.writeRow(*rs);
    writer.close();
    written = writer.rowsWritten();
  }
  rs->close();
  file.commit();
  return written;
}

}  // namespace vq
