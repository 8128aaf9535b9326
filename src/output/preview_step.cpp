#include "output/preview_step.h"

#include <exception>
#include <string>
#include <vector>

#include "component/database_routines.h"
#include "component/query_state.h"
#include "query/report_run.h"

namespace vq {
namespace {

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The size name of a position in a class: the Size of its DictSize row, or empty text.
std::string sizeName(db::Connection& conn, const std::string& fieldName, const std::string& sizeClass) {
  auto rs = conn.open("SELECT size FROM dictsize WHERE FieldName='" + quoted(fieldName) + "' and Size_Class='" +
                      quoted(sizeClass) + "'");
  if (!rs->isOpen() || rs->eof()) return {};
  return rs->field(0).toText();
}

// Runs one formatting step; the grid's errors (a missing row or column, a failing query)
// leave the step undone and the next one runs.
template <class Step>
void ignoringErrors(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

void FormatPreviewGrid(PreviewGrid& grid, int sizes, bool withSizes, int chosenFields) {
  int classesRead = 0;
  if (withSizes) {
    ignoringErrors([&] { grid.setMergeHeaderCells(true); });
    // Every column shows its caption in all header rows, merged into one cell.
    for (int r = 1; r < grid.headerRowCount(); ++r) {
      for (int c = 0; c < grid.columnCount(); ++c) {
        ignoringErrors([&] { grid.setHeaderText(r, c, grid.headerText(0, c)); });
        ignoringErrors([&] { grid.setMergeColumn(c, true); });
      }
    }
    // One header row per size class of the report's goods, holding the size names.
    ignoringErrors([&] {
      const std::string& goods = state().SizeGoodsSql;
      std::string sql = goods.empty()
                            ? "SELECT DISTINCT Size_Class FROM DictSize ORDER BY Size_Class "
                            : "SELECT DISTINCT Size_Class FROM DictSize WHERE Size_Class IN (SELECT A.Size_Class FROM "
                              "Goods A INNER JOIN (" + goods + ") B ON A.Goods_No=B.Goods_No) ORDER BY Size_Class ";
      db::Connection& conn = state().conn();
      std::vector<std::string> classes;
      for (auto rs = conn.open(sql); rs->isOpen() && !rs->eof(); rs->moveNext()) classes.push_back(rs->field(0).toText());
      for (int r = 0; r < static_cast<int>(classes.size()); ++r) {
        for (int i = 1; i <= sizes; ++i) {
          const int c = chosenFields + i - 1;
          ignoringErrors([&] { grid.setColumnAlignment(c, ColumnAlignment::Right); });
          ignoringErrors([&] { grid.setColumnWidthTwips(c, PreviewGrid::kSizeColumnTwips); });
          ignoringErrors([&] { grid.setHeaderText(r, c, sizeName(conn, "S" + std::to_string(i), classes[r])); });
        }
        classesRead = r + 1;
      }
    });
  }
  // The caption of a chosen field: from the last size-class row with sizes, else the first
  // row; where that row does not exist, the field's name, which every header row repeats.
  const int captionRow = withSizes ? classesRead - 1 : 0;
  for (int c = 0; c < chosenFields && c < grid.columnCount(); ++c) {
    std::string caption = captionRow >= 0 && captionRow < grid.headerRowCount() ? grid.headerText(captionRow, c)
                                                                                 : grid.column(c).name();
    caption = trimmed(caption);
    if (contains(caption, "价") || contains(caption, "额")) {
      grid.setColumnFormat(c, ColumnFormat::Currency);
      grid.setColumnAlignment(c, ColumnAlignment::Right);
    }
    // The size columns get no total: their values are text.
    if (contains(caption, "数量")) grid.addTotal(c, TotalFormat::Quantity);
    else if (contains(caption, "额")) grid.addTotal(c, TotalFormat::Currency);
    grid.setAutoSize(c);
  }
}

bool PreparePreview(frmPreview& form, const ReportRequest& request, int chosenFields) {
  form.ShowSize = request.withSizes;
  form.setGrdFiexRows(request.withSizes ? request.classes : 1);
  if (!form.setGrdDatasource(request.query)) return false;
  FormatPreviewGrid(form.GrdPreview, request.sizes, request.withSizes, chosenFields);
  form.caption.caption = request.title;
  return true;
}

}  // namespace vq
