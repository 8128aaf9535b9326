/*
 * Holds the state of the preview window. The constructor sets the captions and shows the totals
 * strip only for report types 4 and 11. setGrdDatasource remembers the query, fills GrdPreview
 * from it and refreshes the totals. cmdtoExcel_Click hands the remembered query to the installed
 * exporter, so a query should already be bound before exporting.
 */
#include "output/frm_preview.h"

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/number_texts.h"
#include "query/report_run.h"

namespace vq {

frmPreview::frmPreview() {
  const QueryState& s = state();
  caption.caption = "查询";
  cmdtoExcel.caption = "转 &Excel";
  cmdClose.caption = "关闭(&C)";
  Label43.caption = "总数:";
  Label45.caption = "总吊牌额:";
  cmdtoExcel.enabled = s.AllowToExcel;
  lblWareHouseReceiverptNum.caption.clear();
  lblWareHouseReceiverptMoney.caption.clear();
  // Only the warehouse receipt and the wholesale delivery reports show their totals.
  picWareHouseReceiverpt.visible = s.ReportType == 4 || s.ReportType == 11;
}

bool frmPreview::setGrdDatasource(const std::string& query) {
  keptQuery_ = query;
  auto rs = state().conn().open(query);
  GrdPreview.bind(*rs);
  rs->close();
  const bool any = GrdPreview.dataRowCount() > 0;
  if (!any) dialogs().message("没有符合条件的记录！", "提示", MessageIcon::Information, MessageButtons::Ok);
  // Totals run even on an empty result, so the strip shows 0 rather than values from an earlier
  // query.
  computeTotals();
  return any;
}

void frmPreview::computeTotals() {
  const int type = state().ReportType;
  // Other report types leave the labels and totalsFound_ as they were.
  if (type != 4 && type != 11) return;
  const int quantity = GrdPreview.fieldIndex("数量");
  const int tagPrice = GrdPreview.fieldIndex("吊牌价");
  double totalQuantity = 0, totalTagAmount = 0;
  for (std::size_t r = 0; r < GrdPreview.dataRowCount(); ++r) {
    if (quantity < 0) break;
    double q = GrdPreview.column(quantity).number(r);
    totalQuantity += q;
    // Each row adds its quantity times its tag price: rows 2 × 50 and 3 × 10 give totals of 5 and
    // 130.
    if (tagPrice >= 0) totalTagAmount += q * GrdPreview.column(tagPrice).number(r);
  }
  totalsFound_ = quantity >= 0;
  Label43.visible = lblWareHouseReceiverptNum.visible = quantity >= 0;
  Label45.visible = lblWareHouseReceiverptMoney.visible = quantity >= 0 && tagPrice >= 0;
  lblWareHouseReceiverptNum.caption = PlainNumberText(totalQuantity);
  lblWareHouseReceiverptMoney.caption = PlainNumberText(totalTagAmount);
}

void frmPreview::cmdtoExcel_Click() {
  const QueryState& s = state();
  if (!s.AllowToExcel) return;
  if (!exporter) {
    dialogs().message(kExcelNotAvailable, "提示", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  // The export's title is the report title alone, without company name or franchise mark.
  exporter(keptQuery_, CountSizeClasses(), s.ReportTitle, ShowSize);
}

}  // namespace vq
