// Report queries of the orders and purchasing documents, built from a loaded query dialog on the
// demo database: whole statements without conditions, with every condition, with the second audit
// and invoice choices, for a restricted user with and without picks, per edition where the
// documents differ and with size columns. Every statement also runs on the demo database.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/output_catalogue.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "query/builder_engine.h"
#include "query/report_run.h"
#include "query/selection_tables.h"
#include "query/size_columns.h"
#include "search/ctl_list_move.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::state;

std::string blanks(int n) { return std::string(n, ' '); }

// A select list every document table can answer.
const std::string kSelect = "Select Count(*) As [行数],AAAATEST";
const std::string kSelected = "Select Count(*) As [行数]";

// The From texts, as the statements must read.
const std::map<int, std::string>& fromTexts() {
  static const std::map<int, std::string> texts = [] {
    std::map<int, std::string> t;
    t[1] =
        " From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN "
        "[orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN "
        "[Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [orderDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] ";
    t[2] =
        " From [Apply] INNER JOIN [ApplyGoods] ON [Apply].[ApplyID] = [ApplyGoods].[ApplyID] INNER JOIN "
        "[ApplyDetail] ON [ApplyGoods].[ApplyGoodsID]=[ApplyDetail].[ApplyGoodsID] LEFT JOIN "
        "[Goods] ON [ApplyGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [ApplyDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[WareHouse] ON [Apply].[Warehouse_No]=[WareHouse].[Warehouse_No] ";
    t[7] =
        " From [Apply] INNER JOIN [ApplyGoods] ON [Apply].[ApplyID] = [ApplyGoods].[ApplyID] INNER JOIN "
        "[ApplyDetail] ON [ApplyGoods].[ApplyGoodsID]=[ApplyDetail].[ApplyGoodsID] LEFT JOIN "
        "[Goods] ON [ApplyGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [ApplyDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN "
        "[WareHouse] ON [Apply].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN "
        "[OrderGoods] ON [OrderGoods].[ApplyID]=[Apply].[ApplyID] And [OrderGoods].[Goods_No]=[ApplyGoods].[Goods_No] LEFT jOIN "
        "[Orders] ON [Orders].[OrderID]=[Ordergoods].[OrderID]  LEFT JOIN "
        "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_id]";
    const std::string b17 = blanks(17);
    t[3] = " From [Purchase] INNER JOIN [PurchaseGoods] ON [Purchase].[Purchase_ID] = [PurchaseGoods].[Purchase_ID] " +
           b17 +
           "INNER JOIN [PurchaseDetail] ON [PurchaseGoods].[PurchaseGoodsID]=[PurchaseDetail].[PurchaseGoodsID] " +
           b17 + "LEFT  JOIN [Goods] ON [PurchaseGoods].[Goods_no]=[Goods].[Goods_no] " + b17 +
           "LEFT  JOIN [DictColor] ON [PurchaseDetail].[Colorid]=[DictColor].[ColorId] " + b17 +
           "LEFT  JOIN [WareHouse] ON [PurchaseGoods].[Warehouse_No]=[WareHouse].[Warehouse_No] " + b17 +
           "LEFT  JOIN [Supply] ON [Purchase].[Supply_No]=[Supply].[Supply_No] " + b17 +
           "LEFT  JOIN [Company] ON [Purchase].[Company_ID]=[Company].[Company_ID]  " + b17 +
           "LEFT  JOIN [DictCurrency] ON [Purchase].[Currency]=[DictCurrency].[Currency]  ";
    const std::string b18 = blanks(18);
    t[4] =
        " FROM [PuReceipt] INNER JOIN [PuReceiptGoods] ON [PuReceipt].[PureceiptID] = [PuReceiptGoods].[PureceiptID] " +
        b18 +
        "INNER JOIN [PuReceiptDetail] ON [PuReceiptGoods].[PuReceiptGoodsID]=[PuReceiptDetail].[PuReceiptGoodsID] " +
        b18 + "LEFT  JOIN [Goods] ON [PuReceiptGoods].[Goods_no]=[Goods].[Goods_no] " + b18 +
        "LEFT  JOIN [DictColor] ON [PuReceiptDetail].[Colorid]=[DictColor].[ColorId] " + b18 +
        "LEFT  JOIN [WareHouse] ON [PuReceipt].[Warehouse_No]=[WareHouse].[Warehouse_No] " + b18 +
        "LEFT  JOIN [Arrival] ON [PuReceipt].[ArrivalID]=[Arrival].[ArrivalID] " + b18 +
        "LEFT  JOIN [Purchase] ON [PuReceipt].[Purchase_ID]=[Purchase].[Purchase_ID] " + b18 +
        "LEFT  JOIN [Supply] ON [PuReceipt].[Supply_No]=[Supply].[Supply_No] " + b18 +
        "LEFT  JOIN [Company] ON [PuReceipt].[Company_ID]=[Company].[Company_ID] " + b18 +
        "LEFT  JOIN [DictCurrency] ON [PuReceipt].[Currency]=[DictCurrency].[Currency] " +
        " WHERE [PuReceipt].[Type]=1 ";
    t[6] =
        " From [Arrival] INNER JOIN [ArrivalGoods] ON [Arrival].[ArrivalID] = [ArrivalGoods].[ArrivalID] INNER JOIN "
        "[ArrivalDetail] ON [ArrivalGoods].[ArrivalGoodsID]=[ArrivalDetail].[ArrivalGoodsID] LEFT JOIN "
        "[Goods] ON [ArrivalGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [ArrivalDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[WareHouse] ON [Arrival].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN "
        "[Purchase] ON [Purchase].[Purchase_ID]=[Arrival].[Purchase_ID] LEFT JOIN "
        "[Supply] ON [Supply].[Supply_no]=[Purchase].[Supply_no] ";
    const std::string b19 = blanks(19);
    t[14] =
        " From [PuReNotice] INNER JOIN [PuReNoticeGoods] ON [PuReNoticeGoods].[PuReNoticeID]=[PuReNotice].[PuReNoticeID] " +
        b19 +
        "INNER JOIN [PuReNoticeDetail] ON [PuReNoticeDetail].[PuReNoticeGoodsId]=[PuReNoticeGoods].[PuReNoticeGoodsID] " +
        b19 + "LEFT  JOIN [Purchase] ON [PuReNotice].[Purchase_ID]=[Purchase].[Purchase_ID] " + b19 +
        "LEFT  JOIN [Goods] ON [PuReNoticeGoods].[Goods_no]=[Goods].[Goods_no] " + b19 +
        "LEFT  JOIN [DictColor] ON [PuReNoticeDetail].[ColorID]=[DictColor].[ColorID] " + b19 +
        "LEFT  JOIN [WareHouse] ON [PuReNotice].[WareHouse_no]=[WareHouse].[WareHouse_no] " + b19 +
        "LEFT  JOIN [Supply] ON [PuReNotice].[supply_no]=[Supply].[Supply_no] " + b19 +
        "LEFT  JOIN [Company] ON [PuReNotice].[Company_ID]=[Company].[Company_ID]";
    // Type 19 in edition 1; -19 stands for the other editions.
    const std::string returnHead =
        " From [PuReturn] INNER JOIN [PuReturnGoods] ON [PuReturn].[PuReturnID] = [PuReturnGoods].[PuReturnID] " + b17 +
        "INNER JOIN [PuReturnDetail] ON [PuReturnGoods].[PuReturnGoodsID]=[PuReturnDetail].[PuReturnGoodsID]  " + b17 +
        "LEFT JOIN [Goods] ON [PuReturnGoods].[Goods_no]=[Goods].[Goods_no] " + b17 +
        "LEFT JOIN [DictColor] ON [PuReturnDetail].[Colorid]=[DictColor].[ColorId] " + b17 +
        "LEFT JOIN [WareHouse] ON [Warehouse].[Warehouse_no]=[PuReturn].[WareHouse_no] ";
    const std::string returnTail = b17 + "LEFT JOIN [Company] ON [PuReturn].[Company_ID]=[Company].[Company_ID]" + b17 +
                                   "LEFT JOIN [DictCurrency] ON [PuReturn].[Currency]=[DictCurrency].[Currency]";
    t[19] = returnHead + b17 + "LEFT JOIN [Purchase] ON [PuReturn].[Purchase_ID]=[Purchase].[Purchase_ID] " + b17 +
            "LEFT JOIN [Supply] ON [Purchase].[Supply_no]=[Supply].[Supply_no] " + b17 +
            "LEFT JOIN [PurchaseGoods] ON [PurchaseGoods].[Purchase_ID]=[Purchase].[Purchase_ID] And " + blanks(27) +
            "[PurchaseGoods].[Goods_no]=[PuReturnGoods].[Goods_no] " + returnTail;
    t[-19] = returnHead + b17 + "LEFT JOIN [Supply] ON [PuReturn].[Supply_No]=[Supply].[Supply_No] " + returnTail;
    t[290] = t[300] =
        " From [OrderCancel] INNER JOIN "
        "[OrderCancelGoods] ON [OrderCancel].[OrderCancelID] = [OrderCancelGoods].[OrderCancelID] INNER JOIN "
        "[OrderCancelDetail] ON [OrderCancelGoods].[OrderCancelGoodsID]=[OrderCancelDetail].[OrderCancelGoodsID] LEFT JOIN "
        "[Orders] ON [OrderCancel].OrderID=[Orders].OrderID LEFT JOIN "
        "[OrderGoods] ON [OrderCancel].OrderID=[OrderGoods].OrderID And "
        "[OrderCancelGoods].Goods_No=[OrderGoods].Goods_No LEFT JOIN "
        "[Goods] ON [OrderCancelGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [OrderCancelDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] "
        " LEFT JOIN [Purchase] ON OrderGoods.Purchase_ID = Purchase.Purchase_ID "
        " LEFT JOIN Supply ON Purchase.Supply_No = Supply.Supply_No";
    t[310] = t[320] =
        " From [PurchaseCancel] INNER JOIN "
        "[PurchaseCancelGoods] ON [PurchaseCancel].[PurchaseCancelID] = [PurchaseCancelGoods].[PurchaseCancelID] "
        "INNER JOIN [PurchaseCancelDetail] ON "
        "[PurchaseCancelGoods].[PurchaseCancelGoodsID]=[PurchaseCancelDetail].[PurchaseCancelGoodsID] LEFT JOIN "
        "[Goods] ON [PurchaseCancelGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [PurchaseCancelDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[Purchase] ON [Purchase].[Purchase_ID]=[PurchaseCancel].[Purchase_ID] LEFT JOIN "
        "[PurchaseGoods] ON [Purchase].[Purchase_ID]=[PurchaseGoods].[Purchase_ID] And "
        "[PurchaseGoods].[Goods_No]=[PurchaseCancelGoods].[Goods_No] LEFT JOIN "
        "[WareHouse] ON [PurchaseGoods].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN "
        "[Supply] ON [Purchase].[Supply_No]=[Supply].[Supply_No] "
        " LEFT JOIN OrderGoods ON PurchaseCancel.Purchase_ID = OrderGoods.Purchase_ID And "
        "OrderGoods.Goods_No = PurchaseCancelGoods.Goods_No "
        " LEFT JOIN Orders ON Orders.OrderID = OrderGoods.OrderID"
        " LEFT JOIN Customer ON Orders.Customer_ID = Customer.Customer_ID";
    t[400] =
        " From [Arrival] INNER JOIN [ArrivalGoods] ON [Arrival].[ArrivalID] = [ArrivalGoods].[ArrivalID] INNER JOIN "
        "[ArrivalDetail] ON [ArrivalGoods].[ArrivalGoodsID]=[ArrivalDetail].[ArrivalGoodsID] LEFT JOIN "
        "[Goods] ON [ArrivalGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [ArrivalDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
        "[Customer] ON [Arrival].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN "
        "[Purchase] ON [Purchase].[Purchase_ID]=[Arrival].[Purchase_ID] LEFT JOIN "
        "[Supply] ON [Supply].[Supply_no]=[Purchase].[Supply_no] ";
    t[420] =
        " From [PuReNotice] INNER JOIN "
        "[PuReNoticeGoods] ON [PuReNoticeGoods].[PuReNoticeID]=[PuReNotice].[PuReNoticeID] INNER JOIN "
        "[PuReNoticeDetail] ON [PuReNoticeDetail].[PuReNoticeGoodsId]=[PuReNoticeGoods].[PuReNoticeGoodsID] LEFT JOIN "
        "[Purchase] ON [PuReNotice].[Purchase_ID]=[Purchase].[Purchase_ID] LEFT JOIN "
        "[Goods] ON [PuReNoticeGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
        "[DictColor] ON [PuReNoticeDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
        "[Customer] ON [PuReNotice].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN "
        "[Supply] ON [PuReNotice].[supply_no]=[Supply].[Supply_no] ";
    const std::string b6 = blanks(6);
    t[430] = " From [ShopTin] INNER JOIN " + b6 +
             "[ShopTinGoods] ON [ShopTin].[ShopTinID] = [ShopTinGoods].[ShopTinID] INNER JOIN " + b6 +
             "[ShopTinDetail] ON [ShopTinGoods].[ShopTinGoodsID]=[ShopTinDetail].[ShopTinGoodsID] LEFT JOIN " + b6 +
             "[Goods] ON [ShopTinGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN " + b6 +
             "[DictColor] ON [ShopTinDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN " + b6 +
             "[Customer] ON [ShopTin].[TinShop]=[Customer].[Customer_Id] LEFT JOIN " + b6 +
             "[Supply] ON [ShopTin].[Supply_No]=[Supply].[Supply_no] LEFT JOIN " + b6 +
             "[price] ON [ShopTin].[TinShop]=[Price].[CUstomer_ID] And " + b6 +
             "[ShopTinGoods].[Goods_no]=[Price].[Goods_no] LEFT JOIN " + b6 +
             "[Company] ON [ShopTin].[Company_ID]=[Company].[Company_ID] " + " WHERE [ShopTin].Type=3 ";
    t[440] = " From [DealeReturn] INNER JOIN " + b6 +
             "[DealeReturnGoods] ON [DealeReturn].[DealeReturnID] = [DealeReturnGoods].[DealeReturnID] INNER JOIN " +
             b6 +
             "[DealeReturnDetail] ON "
             "[DealeReturnGoods].[DealeReturnGoodsID]=[DealeReturnDetail].[DealeReturnGoodsID]  LEFT JOIN " +
             b6 + "[Goods] ON [DealeReturnGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN " + b6 +
             "[DictColor] ON [DealeReturnDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN " + b6 +
             "[Customer] ON [DealeReturn].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN " + b6 +
             "[Supply] ON [DealeReturn].[Supply_no]=[Supply].[Supply_no] LEFT JOIN " + b6 +
             "[Price] ON [Price].[Customer_ID]=[DealeReturn].[Customer_ID] And " + b6 +
             "[Price].[Goods_no]=[DealeReturnGoods].[Goods_no] LEFT JOIN " + b6 +
             "[Company] ON [Company].[Company_ID]=[DealeReturn].[Company_ID] ";
    t[470] = " From [Pubudget]  ";
    return t;
  }();
  return texts;
}

// The date ranges the tests tick, as the conditions read.
std::string deliverIn(const std::string& c) { return " and " + c + ">='2008-01-01'  and " + c + "<='2008-01-31' "; }
std::string orderedIn(const std::string& c) { return " and " + c + ">='2008-02-01'  and " + c + "<='2008-02-29' "; }
std::string postedIn(const std::string& c) { return " and " + c + ">='2008-03-01'  and " + c + "<='2008-03-31' "; }

// Membership conditions; {cust} … stand for the names of the dialog's selection tables.
const std::string mShops = " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) ";
const std::string mOrderShops = " and [Orders].Customer_ID IN (SELECT Customer_ID FROM {cust} ) ";
const std::string mWare = " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) ";
const std::string mSupply = " and [Supply].Supply_No IN (SELECT Supply_No FROM {supply} ) ";
const std::string mGoods = " and [Goods].Goods_No IN (SELECT Goods_No FROM {goods} ) ";
const std::string mCompany = " and [Company].Company_ID IN (SELECT Company_ID FROM {company} )";

// Rights conditions of the restricted user.
const std::string rShops =
    " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) ";
const std::string rShops8 = " and [Customer].Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk') ";
const std::string rOrderShops =
    " and [Orders].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) ";
const std::string rWare = " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') ";
const std::string rSupply = " and [Supply].Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk') ";
const std::string rBrand = " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') ";
const std::string rCompany =
    " and [Company].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk' ) ";

// The two number prefixes the arrival notices always carry, empty.
const std::string kArrivalPrefixes = " and [Arrival].[ArrivalID] like '%'  and [Arrival].[Purchase_ID] like '%' ";

// The conditions collected, behind the " WHERE " that takes the place of their and-word.
std::string where(const std::string& conditions) { return " WHERE " + conditions.substr(4); }

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Names "##Z1234" + 1, 2, 3 … in the order the tables are made.
void countingNames() {
  auto next = std::make_shared<int>(0);
  vq::SetSelectionNameSource({[next] { return ++*next / 1000.0; }, [] { return std::string("101234"); }});
}

class OrderPurchaseBuilders : public ::testing::Test {
 protected:
  void TearDown() override {
    form_.reset();
    host_.reset();
    vq::SetSelectionNameSource({});
    vq::resetState();
  }

  // The dialog of the report type as the host opens it for the user, loaded.
  vq::frmSearch& open(int type, int edition = 1, const char* user = "admin") {
    form_.reset();
    host_.reset();
    vq::resetState();
    countingNames();
    host_ = std::make_unique<vq::cQuery>();
    host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host_->RptType(type);
    host_->showWindow(static_cast<std::int16_t>(edition), user);
    form_ = std::make_unique<vq::frmSearch>();
    form_->Form_Load();
    type_ = type;
    return *form_;
  }

  // The variant the report run passes with the type.
  static int variantOf(int type) { return type == 300 || type == 320 ? 1 : 0; }

  std::string build(bool withSizes = false) {
    return vq::RunBuilder(*vq::findBuilder(type_), *form_, withSizes, kSelect, variantOf(type_));
  }

  // The expected statement with the dialog's selection-table names in place of {cust} ….
  static std::string named(std::string s) {
    const auto& q = state();
    s = replaced(s, "{cust}", q.SelCustTable);
    s = replaced(s, "{ware}", q.SelWareTable);
    s = replaced(s, "{supply}", q.SelSupplyTable);
    s = replaced(s, "{goods}", q.SelGoodsTable);
    return replaced(s, "{company}", q.SelCompanyTable);
  }

  // The statement runs on the demo database.
  static void expectRuns(const std::string& sql) { EXPECT_NO_THROW(query(state().conn(), sql)) << sql; }

  // The supplier page is shown on a dialog whose layout hides it (its table made as the page's).
  void offerSupplierPage() {
    form_->TabSel.pages[vq::kPageSupplier].visible = true;
    vq::PrepareSelectionTables(*form_);
  }

  // One pick in every list of a visible page; shops SH0001 and SH0002, warehouse HD01, supplier
  // GYS001, company C01 and one goods number.
  void pickInEveryList() {
    vq::frmSearch& f = *form_;
    if (f.pageVisible(vq::kPageCustomer)) {
      f.listSelCust.addItem(vq::PadRightBytes("SH0001", 12) + "上海店");
      f.listSelCust.addItem(vq::PadRightBytes("SH0002", 12) + "杭州店");
    }
    if (f.pageVisible(vq::kPageWarehouse)) f.ListSelWareHouse.addItem(vq::PadRightBytes("HD01", 10) + "华东配送中心");
    if (f.pageVisible(vq::kPageSupplier)) f.ListSelSupply.addItem(vq::PadRightBytes("GYS001", 12) + "宁波织造");
    if (f.pageVisible(vq::kPageCompany)) pickCompany("C01");
    if (f.pageVisible(vq::kPageGoods)) f.ListSelProduct.addItem(vq::PadRightBytes("25S-TX-0001", 16) + "T恤");
  }

  void pickCompany(const std::string& code) {
    vq::ctlListMove& mover = *form_->ctlCompany;
    int at = mover.lstAll.findString(vq::PadRightBytes(code, 20));
    ASSERT_GE(at, 1) << code;
    mover.lstAll.setListIndex(at);
    mover.cmdRightOne_Click();
  }

  // Every other condition of the conditions page: the three ranges, the texts (an apostrophe in the
  // auditor's name), order type 补货, and the first choices "已审核" and "已完成".
  void setEveryCondition() {
    vq::frmSearch& f = *form_;
    f.chk_DeliverDate.value = f.chk_OrderDate.value = f.chk_PostDate.value = 1;
    f.DTDeliver[0].setValue({2008, 1, 1});
    f.DTDeliver[1].setValue({2008, 1, 31});
    f.DTOrderDate[0].setValue({2008, 2, 1});
    f.DTOrderDate[1].setValue({2008, 2, 29});
    f.DTPostDate[0].setValue({2008, 3, 1});
    f.DTPostDate[1].setValue({2008, 3, 31});
    f.cmbAuditer.setText(" O'Neil ");
    f.cboSaleMan.setText("张三");
    f.txtOther1.text = "RK01";
    f.txtOther2.text = "CG02";
    f.TxtPurchaseID.text = "CG01 ";
    if (type_ == 1) f.cboOrderType.setText("补货");
    choose(1);
  }

  // Audit state and invoice kind: 0 all, 1 the first, 2 the second choice.
  void choose(int option) {
    for (int i = 0; i < 3; ++i) form_->OptAuditflag[i].value = i == option;
    for (int i = 0; i < 4; ++i) form_->OptInvType[i].value = i == option;
  }

  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
  int type_ = 0;
};

struct Case {
  int type;
  std::string conditions;  // what follows the From text
};

TEST_F(OrderPurchaseBuilders, WithoutConditionsOnlyTheFixedAndAlwaysConditionsFollowTheFromText) {
  const Case cases[] = {
      {1, where(" and [Orders].[Type] <> '期货'")},  // edition 1 leaves futures orders out
      {2, ""},
      {3, ""},
      {4, ""},  // its From text ends in the receipt type
      {6, where(kArrivalPrefixes)},
      {7, ""},
      {14, ""},
      {19, ""},
      {290, where(" and OrderCancel.Type=0")},
      {300, where(" and OrderCancel.Type=1")},
      {310, where(" and PurchaseCancel.Type=0")},
      {320, where(" and PurchaseCancel.Type=1")},
      {400, " WHERE [Arrival].[Type]=2 " + kArrivalPrefixes},
      {420, " WHERE [PuReNotice].[Type]=2 "},
      {430, ""},
      {440, " WHERE [DealeReturn].[Type]=2 "},
      {470, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    std::string sql = build();
    EXPECT_EQ(sql, kSelected + fromTexts().at(c.type) + c.conditions);
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, EveryConditionInTheDocumentsOrder) {
  const std::string auditor = "='O''Neil' ";
  const Case cases[] = {
      {1,
       where(mOrderShops + " and [OrderGoods].Goods_No IN (SELECT Goods_No FROM {goods} ) " +
             deliverIn("[OrderGoods].[deliver_date]") + orderedIn("[Orders].[Order_date]") +
             postedIn("[Orders].[PostedDate]") + " and [Orders].[Type] = '补货' " + " And [Orders].[PostUser]" +
             auditor + " And [Orders].[Flag]=1 " + " And [Orders].[operator]='张三' " + " And [Orders].[Posted]=1 ")},
      {2, where(mWare + mGoods + deliverIn("[ApplyGoods].[deliverdate]") + orderedIn("[Apply].[ApplyDate]") +
                postedIn("[Apply].[PostedDate]") + " And [Apply].[PostUser]" + auditor +
                " And [Apply].[operator]='张三' " + " And [Apply].[Posted]=1 ")},
      {7, where(mOrderShops + mWare + mGoods + deliverIn("[ApplyGoods].[deliverdate]") +
                orderedIn("[Apply].[ApplyDate]") + postedIn("[Apply].[PostedDate]") + " And [Apply].[PostUser]" +
                auditor + " And [Apply].[operator]='张三' " + " And [Apply].[Posted]=1 ")},
      {3, where(mSupply + mCompany + mGoods + deliverIn("[PurchaseGoods].[Deliver_Date]") +
                orderedIn("[Purchase].[Purch_Date]") + postedIn("[Purchase].[PostedDate]") +
                " and [Purchase].[Purchase_ID] like 'CG01%' " + " And [Purchase].[PostUser]" + auditor +
                " And [Purchase].[Kind]='张三' " + " And [Purchase].[Flag]=1 " + " And [Purchase].[Posted]=1 ")},
      {4, mWare + mCompany + mGoods + mSupply + deliverIn("[PuReceipt].[Receipt_Date]") +
              orderedIn("[Purchase].[Purch_Date]") + postedIn("[PuReceipt].[PostedDate]") +
              " And [PuReceipt].[PostUser]" + auditor + " And [PuReceipt].[operator]='张三' " +
              " and [PuReceipt].[PureceiptID] like 'RK01%' " + " and [Purchase].[Purchase_ID] like 'CG02%' " +
              " And [PuReceipt].[Posted]=1 "},
      {6, where(mSupply + mWare + mGoods + deliverIn("[Arrival].[esti_Date]") + orderedIn("[Purchase].[Purch_Date]") +
                postedIn("[Arrival].[PostedDate]") + " and [Arrival].[ArrivalID] like 'RK01%' " +
                " and [Arrival].[Purchase_ID] like 'CG01%' " + " and [Arrival].[PostUser] like 'O''Neil%' " +
                " and [Arrival].[Operator] like '张三%' " + " And [Arrival].[Posted]=1 ")},
      {14, where(mSupply + mWare + mCompany + mGoods + deliverIn("[PuReNotice].[Esti_Date]") +
                 orderedIn("[Purchase].[PostedDate]") + " and [Purchase].[Purchase_ID] like 'CG01%' " +
                 " And [PuReNotice].[PostUser]" + auditor + " And [PuReNotice].[operator]='张三' " +
                 " And [PuReNotice].[Posted]=1 ")},
      {19, where(mGoods + mWare + mCompany + mSupply + deliverIn("[PuReturn].[Receipt_date]") +
                 orderedIn("[PuReturn].[Modi_Date]") + postedIn("[PuReturn].[PostedDate]") +
                 " And [PuReturn].[PostUser]" + auditor + " And [PuReturn].[operator]='张三' " +
                 " and [PuReturn].[PuRenoticeID]='RK01' " + " And [PuReturn].[Posted]=1 ")},
      {290, where(mOrderShops + " and [OrderCancelGoods].Goods_No IN (SELECT Goods_No FROM {goods} ) " +
                  orderedIn("[OrderCancel].[Cancel_date]") + postedIn("[OrderCancel].[PostedDate]") +
                  " And [OrderCancel].[PostUser]" + auditor + " And [OrderCancel].[operator]='张三' " +
                  " And [OrderCancel].[Posted]=1 " + " and OrderCancel.Type=0")},
      {320, where(mSupply + mGoods + orderedIn("[PurchaseCancel].[Cancel_Date]") +
                  postedIn("[PurchaseCancel].[PostedDate]") + " and [PurchaseCancel].[Purchase_ID] like 'CG01%' " +
                  " And [PurchaseCancel].[PostUser]" + auditor + " And [PurchaseCancel].[Posted]=1 " +
                  " and PurchaseCancel.Type=1")},
      {400, " WHERE [Arrival].[Type]=2 " + mSupply + mShops + mGoods + deliverIn("[Arrival].[esti_Date]") +
                orderedIn("[Purchase].[Purch_Date]") + postedIn("[Arrival].[PostedDate]") +
                " and [Arrival].[ArrivalID] like 'RK01%' " + " and [Arrival].[Purchase_ID] like 'CG01%' " +
                " and [Arrival].[PostUser] like 'O''Neil%' " + " and [Arrival].[Operator] like '张三%' " +
                " And [Arrival].[Posted]=1 "},
      {420, " WHERE [PuReNotice].[Type]=2 " + mSupply + mShops + mGoods + deliverIn("[PuReNotice].[Esti_Date]") +
                orderedIn("[Purchase].[PostedDate]") + " and [Purchase].[Purchase_ID] like 'CG01%' " +
                " And [PuReNotice].[PostUser]" + auditor + " And [PuReNotice].[operator]='张三' " +
                " And [PuReNotice].[Posted]=1 "},
      {430, mGoods + mCompany + mSupply + " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )" +
                deliverIn("[ShopTin].[Tin_date]") + orderedIn("[ShopTin].[PostedDate]") + " And [ShopTin].[PostUser]" +
                auditor + " And [ShopTin].[operator]='张三' " + " And [ShopTin].[Posted]=1 "},
      {440, " WHERE [DealeReturn].[Type]=2 " + mGoods + mCompany + mSupply +
                " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )" +
                deliverIn("[DealeReturn].[Return_date]") + orderedIn("[DealeReturn].[Modi_Date]") +
                postedIn("[DealeReturn].[PostedDate]") + " And [DealeReturn].[PostUser]" + auditor +
                " And [DealeReturn].[operator]='张三' " + " and [DealeReturn].[PuDealeReturnID]='RK01' " +
                " And [DealeReturn].[Posted]=1 "},
      {470, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    // The shop documents read the supplier list, which their layout leaves hidden.
    if (c.type >= 400 && c.type <= 440) offerSupplierPage();
    pickInEveryList();
    setEveryCondition();
    std::string sql = build();
    EXPECT_EQ(sql, named(kSelected + fromTexts().at(c.type) + c.conditions));
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, TheSecondAuditAndInvoiceChoicesKeepTheirOwnSpacing) {
  // "未审核" is stored without its trailing blank by most purchasing documents; "未完成" exists on orders
  // and purchases only.
  const Case cases[] = {
      {1, where(" and [Orders].[Type] <> '期货' And [Orders].[Flag]=0  and [Orders].[Posted]=0 ")},
      {2, where(" and [Apply].[Posted]=0 ")},
      {3, where(" And [Purchase].[Flag]=0  and [Purchase].[Posted]=0")},
      {4, " and [PuReceipt].[Posted]=0"},
      {6, where(kArrivalPrefixes + " and [Arrival].[Posted]=0")},
      {7, where(" and [Apply].[Posted]=0 ")},
      {14, where(" and [PuReNotice].[Posted]=0")},
      {19, where(" and [PuReturn].[Posted]=0 ")},
      {290, where(" and [OrderCancel].[Posted]=0  and OrderCancel.Type=0")},
      {310, where(" and [PurchaseCancel].[Posted]=0 and PurchaseCancel.Type=0")},
      {400, " WHERE [Arrival].[Type]=2 " + kArrivalPrefixes + " and [Arrival].[Posted]=0"},
      {420, " WHERE [PuReNotice].[Type]=2  and [PuReNotice].[Posted]=0"},
      {430, " and [ShopTin].[Posted]=0 "},
      {440, " WHERE [DealeReturn].[Type]=2  and [DealeReturn].[Posted]=0 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    choose(2);
    std::string sql = build();
    EXPECT_EQ(sql, kSelected + fromTexts().at(c.type) + c.conditions);
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, ARestrictedUserWithoutPicksIsHeldToHisRights) {
  const Case cases[] = {
      {1, where(rOrderShops + rBrand + " and [Orders].[Type] <> '期货'")},
      {2, where(rWare + rBrand)},
      {3, where(rSupply + rCompany + rBrand)},
      {4, rWare + rCompany + rBrand + rSupply},
      {6, where(rSupply + rWare + rBrand + kArrivalPrefixes)},
      {7, where(rOrderShops + rWare + rBrand)},
      {14, where(rSupply + rWare + rCompany + rBrand)},
      {19, where(rBrand + rWare + rCompany + rSupply)},
      {300, where(rOrderShops + rBrand + " and OrderCancel.Type=1")},
      {310, where(rSupply + rBrand + " and PurchaseCancel.Type=0")},
      // The shop-side supplier documents have no supplier rights, and their own shop rights.
      {400, " WHERE [Arrival].[Type]=2 " + rShops8 + rBrand + kArrivalPrefixes},
      {420, " WHERE [PuReNotice].[Type]=2 " + rShops8 + rBrand},
      {430, rBrand + rCompany + rSupply + rShops},
      {440, std::string(" WHERE [DealeReturn].[Type]=2 ") +
                " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk' ) " + rCompany + rSupply +
                rShops},
      {470, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type, 1, "clerk");
    std::string sql = build();
    EXPECT_EQ(sql, kSelected + fromTexts().at(c.type) + c.conditions);
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, PicksOfARestrictedUserReplaceHisRights) {
  const Case cases[] = {
      {1, where(mOrderShops + " and [OrderGoods].Goods_No IN (SELECT Goods_No FROM {goods} ) " +
                " and [Orders].[Type] <> '期货'")},
      {4, mWare + mCompany + mGoods + mSupply},
      {440, " WHERE [DealeReturn].[Type]=2 " + mGoods + mCompany + mSupply +
                " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type, 1, "clerk");
    if (c.type == 440) offerSupplierPage();
    pickInEveryList();
    std::string sql = build();
    EXPECT_EQ(sql, named(kSelected + fromTexts().at(c.type) + c.conditions));
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, PurchasesWithoutTheCompanyPageHaveNoCompanyCondition) {
  open(3, 1, "clerk");
  ASSERT_TRUE(state().RightCompanyOn);
  form_->TabSel.pages[vq::kPageCompany].visible = false;
  EXPECT_EQ(build(), kSelected + fromTexts().at(3) + where(rSupply + rBrand));
}

TEST_F(OrderPurchaseBuilders, ShopAndSupplierKeysAreReadAtTheWidthOfTheDocument) {
  // Shop-side documents read supplier codes 8 bytes wide, the arrival notices also shop codes.
  struct WidthCase {
    int type;
    const char* supplier;
    const char* shop;
  };
  const WidthCase cases[] = {
      {3, "GYS000009", nullptr},
      {400, "GYS000009", "DLSH00001"},
      {430, "GYS00000", "DLSH00001"},
      {440, "GYS00000", "DLSH00001"},
  };
  for (const WidthCase& c : cases) {
    SCOPED_TRACE(c.type);
    open(c.type);
    if (!form_->pageVisible(vq::kPageSupplier)) offerSupplierPage();
    form_->ListSelSupply.addItem(vq::PadRightBytes("GYS000009", 12) + "石家庄帽业");
    if (c.shop) form_->listSelCust.addItem(vq::PadRightBytes("DLSH00001", 12) + "上海区域代理");
    expectRuns(build());
    EXPECT_EQ(query(state().conn(), "SELECT * FROM " + state().SelSupplyTable),
              std::string("Supply_No\n") + c.supplier + "\n");
    if (c.shop) {
      std::string shop = c.type == 400 ? "DLSH0000" : c.shop;
      EXPECT_EQ(query(state().conn(), "SELECT * FROM " + state().SelCustTable), "Customer_ID\n" + shop + "\n");
    }
  }
}

TEST_F(OrderPurchaseBuilders, EditionsDecideTheOrderTypeTheReceiptDatesAndTheReturnJoins) {
  struct EditionCase {
    const char* what;
    int type;
    int edition;
    std::function<void(vq::frmSearch&)> set;
    std::string statement;
  };
  auto orderRangeAndPurchaseNumber = [](vq::frmSearch& f) {
    f.chk_OrderDate.value = 1;
    f.DTOrderDate[0].setValue({2008, 2, 1});
    f.DTOrderDate[1].setValue({2008, 2, 29});
    f.txtOther2.text = "CG02";
  };
  const std::string receipts = kSelected + fromTexts().at(4);
  const EditionCase cases[] = {
      {"edition 0 offers futures orders only", 1, 0, [](vq::frmSearch&) {},
       kSelected + fromTexts().at(1) + where(" and [Orders].[Type] = '期货' ")},
      {"edition 0 without an order type", 1, 0, [](vq::frmSearch& f) { f.cboOrderType.setText(""); },
       kSelected + fromTexts().at(1)},
      {"a chosen order type no longer leaves futures out", 1, 1,
       [](vq::frmSearch& f) { f.cboOrderType.setText("补货"); },
       kSelected + fromTexts().at(1) + where(" and [Orders].[Type] = '补货' ")},
      {"edition 1 receipts: purchase date and number", 4, 1, orderRangeAndPurchaseNumber,
       receipts + orderedIn("[Purchase].[Purch_Date]") + " and [Purchase].[Purchase_ID] like 'CG02%' "},
      {"edition 0 receipts: the date last changed", 4, 0, orderRangeAndPurchaseNumber,
       receipts + orderedIn("[PuReceipt].[Modi_Date]")},
      {"edition 2 receipts: neither", 4, 2, orderRangeAndPurchaseNumber, receipts},
      {"edition 1 returns join the purchase", 19, 1, [](vq::frmSearch&) {}, kSelected + fromTexts().at(19)},
      {"edition 0 returns name their supplier", 19, 0, [](vq::frmSearch&) {}, kSelected + fromTexts().at(-19)},
      {"edition 2 returns name their supplier", 19, 2, [](vq::frmSearch&) {}, kSelected + fromTexts().at(-19)},
  };
  for (const EditionCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(open(c.type, c.edition));
    std::string sql = build();
    EXPECT_EQ(sql, c.statement);
    expectRuns(sql);
  }
}

TEST_F(OrderPurchaseBuilders, SizeColumnsOfTheDocumentsDetailTableTakeThePlaceholder) {
  const std::pair<int, const char*> cases[] = {
      {1, "[orderdetail]"},         {2, "[Applydetail]"},
      {3, "[Purchasedetail]"},      {4, "[pureceiptdetail]"},
      {6, "[ArrivalDetail]"},       {7, "[Applydetail]"},
      {14, "[PuReNoticedetail]"},   {19, "[PuReturndetail]"},
      {300, "[OrderCancelDetail]"}, {310, "[PurchaseCancelDetail]"},
      {400, "[ArrivalDetail]"},     {420, "[PuReNoticedetail]"},
      {430, "[ShopTindetail]"},     {440, "[DealeReturnDetail]"},
  };
  for (const auto& [type, table] : cases) {
    SCOPED_TRACE(type);
    open(type);
    std::string sizes = vq::SizeColumnList(table, vq::SizeListMode::Display);
    ASSERT_GT(sizes.size(), 1u);
    std::string withSizes = build(true);
    std::string without = build(false);
    EXPECT_EQ(withSizes, "Select Count(*) As [行数]," + sizes.substr(1) + without.substr(kSelected.size()));
    EXPECT_EQ(without.substr(0, kSelected.size() + fromTexts().at(type).size()), kSelected + fromTexts().at(type));
    expectRuns(withSizes);
  }
  open(470);
  EXPECT_EQ(build(true), kSelected + fromTexts().at(470));  // the budget has no sizes
}

TEST_F(OrderPurchaseBuilders, TheOrderReportOfTwoShopsInJanuary) {
  vq::resetState();
  auto draws = std::make_shared<std::vector<double>>(std::vector<double>{0.417, 0.501, 0.502, 0.503, 0.504});
  vq::SetSelectionNameSource({[draws] {
                                if (draws->empty()) return 0.9;
                                double d = draws->front();
                                draws->erase(draws->begin());
                                return d;
                              },
                              [] { return std::string("142538"); }});
  host_ = std::make_unique<vq::cQuery>();
  host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
  host_->RptType(1);
  host_->showWindow(1, "admin");
  form_ = std::make_unique<vq::frmSearch>();
  vq::frmSearch& f = *form_;
  f.Form_Load();
  ASSERT_EQ(state().SelCustTable, "##Z2538417");

  f.ListSelOutPutFileds.setItems({"店铺编号", "数量"});
  state().FieldList = vq::BuildFieldList(f.ListSelOutPutFileds.items(), state().OutPutFields);
  f.chkSizeFields.value = 0;
  f.listSelCust.addItem(vq::PadRightBytes("001", 12) + "一号店");
  f.listSelCust.addItem(vq::PadRightBytes("002", 12) + "二号店");
  f.chk_OrderDate.value = 1;
  f.DTOrderDate[0].setValue({2008, 1, 1});
  f.DTOrderDate[1].setValue({2008, 1, 31});
  f.OptAuditflag[0].value = false;
  f.OptAuditflag[1].value = true;

  const std::string fields = state().FieldList;
  ASSERT_EQ(fields.substr(fields.size() - 9), ",AAAATEST");
  std::string sql = vq::RunBuilder(*vq::findBuilder(1), f, false, "Select " + fields);
  EXPECT_EQ(sql, "Select " + fields.substr(0, fields.size() - 9) +
                     " From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN "
                     "[orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN "
                     "[Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
                     "[DictColor] ON [orderDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
                     "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] "
                     " WHERE  [Orders].Customer_ID IN (SELECT Customer_ID FROM ##Z2538417 ) "
                     " and [Orders].[Order_date]>='2008-01-01'  and [Orders].[Order_date]<='2008-01-31' "
                     " and [Orders].[Type] <> '期货' And [Orders].[Posted]=1 ");
  EXPECT_EQ(query(state().conn(), "SELECT * FROM ##Z2538417"), "Customer_ID\n001\n002\n");

  // The report run completes the same statement and the database answers it.
  vq::ReportRequest request;
  ASSERT_TRUE(vq::PrepareReport(f, request));
  EXPECT_NE(request.query.find("SELECT Customer_ID FROM ##Z2538417 )  and [Orders].[Order_date]>='2008-01-01'"),
            std::string::npos)
      << request.query;
  EXPECT_EQ(query(state().conn(), request.query), "店铺编号\t数量\n");  // the demo has no shops 001 and 002
}

TEST_F(OrderPurchaseBuilders, EveryTypeRunsThroughTheReportRunWithItsFirstFields) {
  for (int type : {1, 2, 3, 4, 6, 7, 14, 19, 290, 300, 310, 320, 400, 420, 430, 440, 470}) {
    SCOPED_TRACE(type);
    vq::frmSearch& f = open(type);
    std::vector<std::string> chosen;
    for (int i = 0; i < f.ListOutPutFields.listCount() && chosen.size() < 4; ++i)
      chosen.push_back(f.ListOutPutFields.list(i));
    ASSERT_FALSE(chosen.empty());
    f.ListSelOutPutFileds.setItems(chosen);
    state().FieldList = vq::BuildFieldList(chosen, state().OutPutFields);
    f.chkSizeFields.value = 0;
    vq::ReportRequest request;
    ASSERT_TRUE(vq::PrepareReport(f, request));
    std::string rows = query(state().conn(), request.query);
    EXPECT_EQ(rows.substr(0, rows.find('\t')), chosen.front()) << request.query;
  }
}

}  // namespace
