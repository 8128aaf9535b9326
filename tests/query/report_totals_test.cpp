// Every report of the orders, purchasing, warehouse and distribution documents, run end to end
// on the demo database with all offered fields chosen: the statement runs, and the report's
// quantity total equals an independent sum over the document's detail lines.
#include <gtest/gtest.h>

#include <cmath>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using vq::state;

// Builds the quantity expression of a detail table as the sum of its ten size columns, each null
// read as 0; for alias "d" it gives "SUM(IsNull(d.S1,0)+IsNull(d.S2,0)+…+IsNull(d.S10,0))".
// Without the IsNull a single empty size would make the line's whole sum null, and SUM would skip
// that line.
std::string quantityOf(const std::string& alias) {
  std::string s;
  // The "+" is written only before the second and later terms, so the sum starts directly with
  // IsNull.
  for (int i = 1; i <= 10; ++i) s += (i > 1 ? "+" : "") + std::string("IsNull(") + alias + ".S" + std::to_string(i) + ",0)";
  return "SUM(" + s + ")";
}

// Runs the report and adds up its quantity column.
class TotalOutput : public vq::ReportOutput {
 public:
  // The caption is the name the report gives its quantity column; add looks the column up by it,
  // so it must match the report's field caption exactly.
  explicit TotalOutput(std::string caption) : caption_(std::move(caption)) {}
  // Preview, Excel and print all lead to add, so the total is taken whichever output the report
  // run chooses.
  void preview(const vq::ReportRequest& r) override { add(r); }
  void excel(const vq::ReportRequest& r) override { add(r); }
  void print(const vq::ReportRequest& r) override { add(r); }
  // Sum of the quantity column over every row read; rows counts those rows.
  double total = 0;
  long rows = 0;
  // Stays false when the report run never reaches an output; the test asserts it.
  bool ran = false;
  // Copied from the request, so the test can check that the size check box reached the report run.
  bool withSizes = false;

 private:
  // Runs the report's finished statement again on the shared connection and adds up the caption's
  // column row by row.
  void add(const vq::ReportRequest& r) {
    ran = true;
    withSizes = r.withSizes;
    auto rs = state().conn().open(r.query);
    int q = rs->fieldIndex(caption_);
    // On a missing column the assertion returns from add before the loop, leaving total at 0 and
    // printing the statement.
    ASSERT_GE(q, 0) << "no column " << caption_ << " in\n" << r.query;
    // moveNext and the row count advance together; each field is read as a real number before it
    // is added.
    for (; !rs->eof(); rs->moveNext(), ++rows) total += rs->field(q).toReal();
  }
  std::string caption_;
};

// One report type, the caption of its quantity column, and an independent source for the same
// quantity.
struct Case {
  int type;
  const char* quantity;     // the quantity caption of the report
  // A FROM … WHERE tail that the test prefixes with "SELECT " plus the quantity expression of
  // alias "d", so each entry must name its detail table d.
  const char* independent;  // the same quantity summed straight from the detail lines
};

// What each report covers with no condition chosen (edition 1, a user without restrictions).
const Case kCases[] = {
    {1, "数量",
     "FROM OrderDetail d JOIN OrderGoods g ON g.OrderGoodsID=d.OrderGoodsID JOIN Orders h ON h.OrderID=g.OrderID "
     "WHERE h.Type <> '期货'"},
    {2, "数量", "FROM ApplyDetail d JOIN ApplyGoods g ON g.ApplyGoodsID=d.ApplyGoodsID JOIN Apply h ON h.ApplyID=g.ApplyID"},
    {3, "数量",
     "FROM PurchaseDetail d JOIN PurchaseGoods g ON g.PurchaseGoodsID=d.PurchaseGoodsID JOIN Purchase h ON h.Purchase_ID=g.Purchase_ID"},
    {4, "数量",
     "FROM PuReceiptDetail d JOIN PuReceiptGoods g ON g.PuReceiptGoodsID=d.PuReceiptGoodsID JOIN PuReceipt h ON "
     "h.PuReceiptID=g.PuReceiptID WHERE h.Type=1"},
    {6, "数量",
     "FROM ArrivalDetail d JOIN ArrivalGoods g ON g.ArrivalGoodsID=d.ArrivalGoodsID JOIN Arrival h ON h.ArrivalID=g.ArrivalID "
     "WHERE h.Purchase_ID IS NOT NULL"},
    {7, "数量", "FROM ApplyDetail d JOIN ApplyGoods g ON g.ApplyGoodsID=d.ApplyGoodsID JOIN Apply h ON h.ApplyID=g.ApplyID"},
    {19, "数量",
     "FROM PuReturnDetail d JOIN PuReturnGoods g ON g.PuReturnGoodsID=d.PuReturnGoodsID JOIN PuReturn h ON h.PuReturnID=g.PuReturnID"},
    {310, "数量",
     "FROM PurchaseCancelDetail d JOIN PurchaseCancelGoods g ON g.PurchaseCancelGoodsID=d.PurchaseCancelGoodsID JOIN "
     "PurchaseCancel h ON h.PurchaseCancelID=g.PurchaseCancelID WHERE h.Type=0"},
    {320, "数量",
     "FROM PurchaseCancelDetail d JOIN PurchaseCancelGoods g ON g.PurchaseCancelGoodsID=d.PurchaseCancelGoodsID JOIN "
     "PurchaseCancel h ON h.PurchaseCancelID=g.PurchaseCancelID WHERE h.Type=1"},
    {14, "数量",
     "FROM PuReNoticeDetail d JOIN PuReNoticeGoods g ON g.PuReNoticeGoodsID=d.PuReNoticeGoodsID JOIN PuReNotice h ON "
     "h.PuReNoticeID=g.PuReNoticeID"},
    {290, "数量",
     "FROM OrderCancelDetail d JOIN OrderCancelGoods g ON g.OrderCancelGoodsID=d.OrderCancelGoodsID JOIN OrderCancel h ON "
     "h.OrderCancelID=g.OrderCancelID WHERE h.Type=0"},
    {300, "数量",
     "FROM OrderCancelDetail d JOIN OrderCancelGoods g ON g.OrderCancelGoodsID=d.OrderCancelGoodsID JOIN OrderCancel h ON "
     "h.OrderCancelID=g.OrderCancelID WHERE h.Type=1"},
    {400, "数量",
     "FROM ArrivalDetail d JOIN ArrivalGoods g ON g.ArrivalGoodsID=d.ArrivalGoodsID JOIN Arrival h ON h.ArrivalID=g.ArrivalID "
     "WHERE h.Type=2 AND h.Purchase_ID IS NOT NULL"},
    {420, "数量",
     "FROM PuReNoticeDetail d JOIN PuReNoticeGoods g ON g.PuReNoticeGoodsID=d.PuReNoticeGoodsID JOIN PuReNotice h ON "
     "h.PuReNoticeID=g.PuReNoticeID WHERE h.Type=2"},
    {430, "数量",
     "FROM ShopTinDetail d JOIN ShopTinGoods g ON g.ShopTinGoodsID=d.ShopTinGoodsID JOIN ShopTin h ON h.ShopTinID=g.ShopTinID "
     "WHERE h.Type=3"},
    {440, "数量",
     "FROM DealeReturnDetail d JOIN DealeReturnGoods g ON g.DealeReturnGoodsID=d.DealeReturnGoodsID JOIN DealeReturn h ON "
     "h.DealeReturnID=g.DealeReturnID WHERE h.Type=2"},
    {5, "数量", "FROM CartonDetail d JOIN CartonGoods g ON g.CartonGoodsID=d.CartonGoodsID JOIN Carton h ON h.CartonID=g.CartonID"},
    {8, "总计",
     "FROM ApplyOutDetail d JOIN ApplyOutGoods g ON g.ApplyOutGoodsID=d.ApplyOutGoodsID JOIN ApplyOut h ON h.ApplyOutID=g.ApplyOutID"},
    {9, "数量",
     "FROM SortingDetail d JOIN SortingGoods g ON g.SortingGoodsID=d.SortingGoodsID JOIN Sorting h ON h.SortingID=g.SortingID"},
    {10, "数量",
     "FROM DeliveryDetail d JOIN DeliveryGoods g ON g.DeliveryGoodsID=d.DeliveryGoodsID JOIN Delivery h ON h.DeliveryID=g.DeliveryID "
     "WHERE h.Type IN (1, 2)"},
    {11, "数量",
     "FROM DeliveryDetail d JOIN DeliveryGoods g ON g.DeliveryGoodsID=d.DeliveryGoodsID JOIN Delivery h ON h.DeliveryID=g.DeliveryID "
     "WHERE h.Type IN (1, 2)"},
    {12, "数量",
     "FROM DeliveryDetail d JOIN DeliveryGoods g ON g.DeliveryGoodsID=d.DeliveryGoodsID JOIN Delivery h ON h.DeliveryID=g.DeliveryID "
     "WHERE h.Type=3"},
    {13, "数量",
     "FROM PuReceiptDetail d JOIN PuReceiptGoods g ON g.PuReceiptGoodsID=d.PuReceiptGoodsID JOIN PuReceipt h ON "
     "h.PuReceiptID=g.PuReceiptID WHERE h.Type=2"},
    {20, "数量",
     "FROM BalanceDetail d JOIN BalanceGoods g ON g.BalanceGoodsID=d.BalanceGoodsID JOIN Balance h ON h.BalanceID=g.BalanceID "
     "WHERE h.Type=1"},
    {37, "数量", "FROM HStockDetail d JOIN HStock h ON h.StockCode=d.StockCode"},
    {38, "盘点数量",
     "FROM PdStockDetail d JOIN PdStockGoods g ON g.PdStockGoodsID=d.PdStockGoodsID JOIN PdStock h ON h.PdStockID=g.PdStockID "
     "WHERE h.Type=1"},
    {43, "数量",
     "FROM SecDeliveryDetail d JOIN SecDeliveryGoods g ON g.SecDeliveryGoodsID=d.SecDeliveryGoodsID JOIN SecDelivery h ON "
     "h.SecDeliveryID=g.SecDeliveryID WHERE h.Type=1"},
    {44, "数量",
     "FROM SecDeliveryDetail d JOIN SecDeliveryGoods g ON g.SecDeliveryGoodsID=d.SecDeliveryGoodsID JOIN SecDelivery h ON "
     "h.SecDeliveryID=g.SecDeliveryID WHERE h.Type=2"},
    {52, "数量", "FROM BoxDetail d JOIN Boxes h ON h.BoxNo=d.BoxNo"},
    {53, "数量", "FROM PBoxDetail d JOIN PBoxes h ON h.BoxNo=d.BoxNo"},
    {54, "数量", "FROM PBoxDetail d JOIN PStockIn_D i ON i.BoxNo=d.BoxNo JOIN PStockIn h ON h.StockIn_ID=i.StockIn_ID"},
    {55, "数量", "FROM PBoxDetail d JOIN PStockOut_D o ON o.BoxNo=d.BoxNo JOIN PStockOut h ON h.StockOut_ID=o.StockOut_ID"},
    {60, "数量", "FROM BoxDetail d JOIN Boxes h ON h.BoxNo=d.BoxNo"},
    {90, "总计",
     "FROM WareLoadOutCartonDetail d JOIN WareLoadOutCartonGoods g ON g.WareLoadOutCartonGoodsID=d.WareLoadOutCartonGoodsID JOIN "
     "WareLoadOutCarton h ON h.WareLoadOutCartonID=g.WareLoadOutCartonID"},
    {120, "数量",
     "FROM TempSortingDetail d JOIN TempSortingGoods g ON g.SortingGoodsID=d.SortingGoodsID JOIN TempSorting h ON "
     "h.SortingID=g.SortingID"},
};

// Installs recording dialogs, so messages raised by the report run are captured instead of shown.
// TearDown removes them and resets the shared state, so the next test starts without this test's
// tables or settings.
class ReportTotals : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
  }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  vq::RecordingDialogs dialogs_;
};

// Each case runs twice, without and with the size check box, and both runs must give the same
// total as the detail lines.
TEST_F(ReportTotals, QuantityTotalsEqualTheDetailLinesWithAndWithoutSizes) {
  for (const Case& c : kCases) {
    for (bool sizes : {false, true}) {
      SCOPED_TRACE("type " + std::to_string(c.type) + (sizes ? " with sizes" : " without sizes"));
      // State is reset on every pass, so selection tables and settings of the previous type or
      // pass do not carry over.
      vq::resetState();
      vq::cQuery host;
      host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
      host.RptType(c.type);
      // Edition 1 and the unrestricted admin, the setting that the independent sums in kCases
      // describe.
      host.showWindow(1, "admin");
      vq::frmSearch form;
      form.Form_Load();
      // Every offered field, own and goods attributes alike.
      form.ListSelOutPutFileds.setItems(form.ListOutPutFields.items());
      form.ListOutPutFields.clear();
      form.chkSizeFields.value = sizes ? 1 : 0;
      TotalOutput output(c.quantity);
      // The message count before the run: any dialog shown by ConfirmReport means the report was
      // refused or failed, and the assertion prints the last message.
      size_t messages = dialogs_.shown().size();
      vq::ConfirmReport(form, output);
      ASSERT_EQ(dialogs_.shown().size(), messages) << dialogs_.shown().back().text;
      ASSERT_TRUE(output.ran);
      EXPECT_EQ(output.withSizes, sizes);
      // The independent sum goes over the same connection as the report, on the same demo data.
      auto rs = state().conn().open("SELECT " + quantityOf("d") + " AS q " + c.independent);
      double expected = rs->field(0).toReal();
      // A positive expected total keeps the comparison from passing as 0 against 0 when a table
      // has no lines.
      EXPECT_GT(expected, 0);
      // EXPECT_DOUBLE_EQ allows a few units of rounding, since the report's total is summed row by
      // row as doubles.
      EXPECT_DOUBLE_EQ(output.total, expected);
      // The form is unloaded before the next pass.
      form.Form_Unload();
    }
  }
}

}  // namespace
