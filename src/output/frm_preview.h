#pragma once
// The preview window `frmPreview` without a screen: its controls under their names, the grid it
// shows, the totals strip of the receipt and delivery reports, the export button's state and the
// caption. The Qt view only mirrors what is here.
#include <functional>
#include <string>

#include "component/controls.h"
#include "output/preview_grid.h"

namespace vq {

// The preview window `frmPreview`: its controls under their names and its state.
class frmPreview {
 public:
  // The window's load: the export button follows AllowToExcel, the totals strip shows only
  // for report types 4 and 11 with its values emptied, the caption is "查询".
  frmPreview();

  Label caption{"frmPreview"};
  PreviewGrid GrdPreview;
  Frame picWareHouseReceiverpt{"picWareHouseReceiverpt"};
  Label Label43{"Label43"}, lblWareHouseReceiverptNum{"lblWareHouseReceiverptNum"};
  Label Label45{"Label45"}, lblWareHouseReceiverptMoney{"lblWareHouseReceiverptMoney"};
  CommandButton cmdtoExcel{"cmdtoExcel"}, cmdClose{"cmdClose"};

  // The result has size columns; passed on to the export.
  bool ShowSize = false;
  // n fixed header rows (n + 1 rows) before the data is bound.
  void setGrdFiexRows(int n) { GrdPreview.setFixedRows(n); }
  // Keeps the query, binds its rows to the grid and runs the totals strip. False, after
  // "没有符合条件的记录！", when there is no row. A failing query is not caught.
  bool setGrdDatasource(const std::string& query);
  const std::string& keptQuery() const { return keptQuery_; }
  // Whether the totals strip found the fields it sums.
  bool totalsFound() const { return totalsFound_; }

  // The export: the kept query, the size-class count, ReportTitle and ShowSize, through the
  // exporter when one is installed; otherwise a message that it is not available yet.
  // Nothing happens while AllowToExcel is false.
  using Exporter = std::function<void(const std::string& query, int classes, const std::string& title, bool showSize)>;
  Exporter exporter;
  void cmdtoExcel_Click();

 private:
  void computeTotals();

  std::string keptQuery_;
  bool totalsFound_ = false;
};

// The message of an output that is not available yet.
inline constexpr const char* kExcelNotAvailable = "转 Excel 功能暂未提供，敬请期待。";
inline constexpr const char* kPrintNotAvailable = "直接打印功能暂未提供，敬请期待。";

}  // namespace vq
