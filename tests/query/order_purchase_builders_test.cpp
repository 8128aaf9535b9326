// Report queries of the orders and purchasing documents, built from a loaded query dialog on the
// demo database: whole statements without conditions, with every condition, with the second audit
// and invoice choices, for a restricted user with and without picks, per edition where the
// documents differ and with size columns. Each statement is written out whole in
// tests/golden/builders/orders/ and compared whole; every statement also runs on the demo database.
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
#include "search/ctl_list_move.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/query_dialog.h"
#include "support/golden.h"

namespace {

using testing_support::query;
using vq::state;

// A select list every document table can answer.
const std::string kSelect = "Select Count(*) As [行数],AAAATEST";

// Names "##Z1234" + 1, 2, 3 … in the order the tables are made.
class OrderPurchaseBuilders : public testing_support::QueryDialogTest {
 protected:
  // The dialog of the report type as the host opens it for the user, loaded.
  vq::frmSearch& open(int type, int edition = 1, const char* user = "admin") {
    form_.reset();
    host_.reset();
    vq::resetState();
    testing_support::countSelectionNames();
    type_ = type;
    return openDialog(type, edition, user);
  }

  // The variant the report run passes with the type.
  static int variantOf(int type) { return type == 300 || type == 320 ? 1 : 0; }

  std::string build(bool withSizes = false) {
    return vq::RunBuilder(*vq::findBuilder(type_), *form_, withSizes, kSelect, variantOf(type_));
  }

  // The statement runs on the demo database.
  static void expectRuns(const std::string& sql) { EXPECT_NO_THROW(query(state().conn(), sql)) << sql; }

  // The statement is the one written out in tests/golden/builders/orders/<name>.sql, and the
  // demo database runs it.
  static void expectGolden(const std::string& name, const std::string& sql) {
    EXPECT_EQ(sql, testing_support::golden("builders/orders/" + name + ".sql")) << name;
    expectRuns(sql);
  }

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

  int type_ = 0;
};

std::string name(const char* kind, int type) { return std::string(kind) + "-" + std::to_string(type); }

// Nothing set: the From text alone, or followed by what a document always carries: edition 1
// leaves futures orders out (1), receipts end in their receipt type (4, 430), the arrival
// notices always carry their two number prefixes (6, 400), the cancellations their kind (290 …
// 320), the shop documents their document type (400, 420, 440).
TEST_F(OrderPurchaseBuilders, WithoutConditionsOnlyTheFixedAndAlwaysConditionsFollowTheFromText) {
  for (int type : {1, 2, 3, 4, 6, 7, 14, 19, 290, 300, 310, 320, 400, 420, 430, 440, 470}) {
    SCOPED_TRACE(type);
    open(type);
    expectGolden(name("plain", type), build());
  }
}

// One pick in every list of a visible page and every other condition: the conditions in the
// document's order, the auditor's apostrophe doubled, the purchase number trimmed.
TEST_F(OrderPurchaseBuilders, EveryConditionInTheDocumentsOrder) {
  for (int type : {1, 2, 7, 3, 4, 6, 14, 19, 290, 320, 400, 420, 430, 440, 470}) {
    SCOPED_TRACE(type);
    open(type);
    // The shop documents read the supplier list, which their layout leaves hidden.
    if (type >= 400 && type <= 440) offerSupplierPage();
    pickInEveryList();
    setEveryCondition();
    expectGolden(name("every-condition", type), build());
  }
}

// "未审核" is stored without its trailing blank by most purchasing documents; "未完成" exists on
// orders and purchases only.
TEST_F(OrderPurchaseBuilders, TheSecondAuditAndInvoiceChoicesKeepTheirOwnSpacing) {
  for (int type : {1, 2, 3, 4, 6, 7, 14, 19, 290, 310, 400, 420, 430, 440}) {
    SCOPED_TRACE(type);
    open(type);
    choose(2);
    expectGolden(name("second-choices", type), build());
  }
}

// The clerk picks nothing: every key with a rights flag is held to his rights, in the form of
// its document: the shop-side documents their own shop rights, the budget its brands, the
// cancelled purchases the shop of their order (purchases of no order pass), the returns of
// edition 1 the return's own supplier besides the purchase's.
TEST_F(OrderPurchaseBuilders, ARestrictedUserWithoutPicksIsHeldToHisRights) {
  for (int type : {1, 2, 3, 4, 6, 7, 14, 19, 300, 310, 400, 420, 430, 440, 470}) {
    SCOPED_TRACE(type);
    open(type, 1, "clerk");
    expectGolden(name("clerk", type), build());
  }
}

TEST_F(OrderPurchaseBuilders, PicksOfARestrictedUserReplaceHisRights) {
  for (int type : {1, 4, 440}) {
    SCOPED_TRACE(type);
    open(type, 1, "clerk");
    if (type == 440) offerSupplierPage();
    pickInEveryList();
    expectGolden(name("clerk-picks", type), build());
  }
}

TEST_F(OrderPurchaseBuilders, PurchasesWithoutTheCompanyPageHaveNoCompanyCondition) {
  open(3, 1, "clerk");
  ASSERT_TRUE(state().RightCompanyOn);
  form_->TabSel.pages[vq::kPageCompany].visible = false;
  expectGolden("clerk-3-without-company-page", build());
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
    const char* golden;
    const char* what;
    int type;
    int edition;
    std::function<void(vq::frmSearch&)> set;
  };
  auto orderRangeAndPurchaseNumber = [](vq::frmSearch& f) {
    f.chk_OrderDate.value = 1;
    f.DTOrderDate[0].setValue({2008, 2, 1});
    f.DTOrderDate[1].setValue({2008, 2, 29});
    f.txtOther2.text = "CG02";
  };
  auto nothing = [](vq::frmSearch&) {};
  const EditionCase cases[] = {
      {"order-type-edition0", "edition 0 offers futures orders only", 1, 0, nothing},
      {"order-type-edition0-blank", "edition 0 without an order type", 1, 0,
       [](vq::frmSearch& f) { f.cboOrderType.setText(""); }},
      {"order-type-chosen", "a chosen order type no longer leaves futures out", 1, 1,
       [](vq::frmSearch& f) { f.cboOrderType.setText("补货"); }},
      {"receipts-edition1", "edition 1 receipts: purchase date and number", 4, 1, orderRangeAndPurchaseNumber},
      {"receipts-edition0", "edition 0 receipts: the date last changed", 4, 0, orderRangeAndPurchaseNumber},
      {"receipts-edition2", "edition 2 receipts: neither", 4, 2, orderRangeAndPurchaseNumber},
      {"returns-edition1", "edition 1 returns join the purchase", 19, 1, nothing},
      {"returns-edition0", "edition 0 returns name their supplier", 19, 0, nothing},
      {"returns-edition2", "edition 2 returns name their supplier", 19, 2, nothing},
  };
  for (const EditionCase& c : cases) {
    SCOPED_TRACE(c.what);
    c.set(open(c.type, c.edition));
    expectGolden(c.golden, build());
  }
}

// With sizes the size columns of the document's detail table (S1 … S10 on the demo database)
// take the placeholder's place after the chosen fields.
TEST_F(OrderPurchaseBuilders, SizeColumnsOfTheDocumentsDetailTableTakeThePlaceholder) {
  for (int type : {1, 2, 3, 4, 6, 7, 14, 19, 300, 310, 400, 420, 430, 440}) {
    SCOPED_TRACE(type);
    open(type);
    expectGolden(name("sizes", type), build(true));
  }
  open(470);
  expectGolden("plain-470", build(true));  // the budget has no sizes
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
