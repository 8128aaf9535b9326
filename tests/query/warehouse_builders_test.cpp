// Report queries of the warehouse and distribution documents: whole statements per report type,
// built from the query dialog as the host opens it on the demo database, and run there.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

#include "component/cquery.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/selection_tables.h"
#include "query/size_columns.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::QueryState;
using vq::state;

constexpr const char* kSelect = "Select Count(*) As N,AAAATEST";
constexpr const char* kSelected = "Select Count(*) As N";

// The From texts, each with the fixed condition it ends in.
const std::string kFrom5 =
    " From [Carton] INNER JOIN "
    "[CartonGoods] ON [Carton].[CartonID] = [CartonGoods].[CartonID] INNER JOIN "
    "[CartonDetail] ON [CartonGoods].[CartonGoodsID]=[CartonDetail].[CartonGoodsID] LEFT JOIN "
    "[Sorting] ON [Carton].[SortingID]=[Sorting].[SortingID] LEFT JOIN "
    "[Orders] ON [Orders].[OrderID]=[Sorting].[OrderID] LEFT JOIN "
    "[Goods] ON [CartonGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [CartonDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
    "[WareHouse] ON [Carton].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN "
    "[Customer] ON [Carton].[Customer_ID]=[Customer].[Customer_ID] "
    ;
const std::string kFrom8 =
    " From [ApplyOut] INNER JOIN "
    "[ApplyOutGoods] ON [ApplyOut].[ApplyOutID] = [ApplyOutGoods].[ApplyOutID] INNER JOIN "
    "[ApplyOutDetail] ON [ApplyOutGoods].[ApplyOutGoodsID]=[ApplyoutDetail].[ApplyOutGoodsID] LEFT JOIN "
    "[Goods] ON [ApplyOutGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [ApplyOutDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
    "[WareHouse] a ON [ApplyOut].[ToutWarehouse_no]=a.[Warehouse_No] LEFT JOIN "
    "[WareHouse] b ON [ApplyOut].[TinWarehouse_no]=b.[WareHouse_No] "
    ;
const std::string kFrom9 =
    " From [Sorting] INNER JOIN "
    "[SortingGoods] ON [Sorting].[SortingID] = [SortingGoods].[SortingID] INNER JOIN "
    "[SortingDetail] ON [SortingGoods].[SortingGoodsID]=[SortingDetail].[SortingGoodsID] LEFT JOIN "
    "[Goods] ON [SortingGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [SortingDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN "
    "[WareHouse] ON [Sorting].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN "
    "[Customer] ON [Sorting].[Customer_Id]=[Customer].[Customer_id] LEFT JOIN "
    "[Orders] ON [Sorting].[OrderID] = [Orders].[OrderID]"
    ;
const std::string kFrom10 =
    " From [Delivery] INNER JOIN "
    "[DeliveryGoods] ON [DeliveryGoods].[DeliveryID]=[Delivery].[DeliveryID] INNER JOIN "
    "[DeliveryDetail] ON [DeliveryDetail].[DeliveryGoodsId]=[DeliveryGoods].[DeliveryGoodsID] LEFT jOIN "
    "[Carton] ON [Delivery].[CartonID] = [Carton].[CartonID] LEFT JOIN "
    "[Sorting] ON [Carton].[SortingID]=[Sorting].[Sortingid] LEFT JOIN "
    "[Orders] ON [Delivery].[OrderId]=[Orders].[OrderID] LEFT JOIN "
    "[Goods] ON [DeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [DeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] ON [Delivery].[WareHouse_no]=[WareHouse].[WareHouse_no] LEFT JOIN "
    "[Customer]  ON [Delivery].[Customer_id]=[Customer].[Customer_id] LEFT JOIN "
    "[Price]     ON [Delivery].[Customer_ID]=[Price].[Customer_ID] "
    " AND [DeliveryGoods].[Goods_No]=[Price].[Goods_No] LEFT JOIN "
    "[CustomerAddress] ON [Delivery].[Customer_ID] = [CustomerAddress].[Customer_ID] "
    " AND [Delivery].[AddressID] = [CustomerAddress].[AddressID]"
    ;
const std::string kFrom12Notice =
    " From [Delivery] INNER JOIN "
    "[DeliveryGoods] ON [DeliveryGoods].[DeliveryID]=[Delivery].[DeliveryID] INNER JOIN "
    "[DeliveryDetail] ON [DeliveryDetail].[DeliveryGoodsId]=[DeliveryGoods].[DeliveryGoodsID] LEFT JOIN "
    "[Applyout] ON [Delivery].[ApplyoutID]=[Applyout].[ApplyoutID] LEFT JOIN "
    "[Goods] ON [DeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [DeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] wa ON [ApplyOut].[ToutWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN "
    "[WareHouse] wb ON [ApplyOut].[TinWareHouse_no]=Wb.[WareHouse_no] "
    " WHERE [Delivery].[Type]=3 "
    ;
const std::string kFrom12 =
    " From [Delivery] INNER JOIN "
    "[DeliveryGoods] ON [DeliveryGoods].[DeliveryID]=[Delivery].[DeliveryID] INNER JOIN "
    "[DeliveryDetail] ON [DeliveryDetail].[DeliveryGoodsId]=[DeliveryGoods].[DeliveryGoodsID] LEFT JOIN "
    "[Goods] ON [DeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [DeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] wa ON [Delivery].[ToWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN "
    "[WareHouse] wb ON [Delivery].[WareHouse_no]=Wb.[WareHouse_no] "
    " WHERE [Delivery].[Type]=3 "
    ;
const std::string kFrom13 =
    " From [PuReceipt] INNER JOIN "
    "[PuReceiptGoods] ON [PuReceiptGoods].[PureceiptID]=[PuReceipt].[PureceiptID] INNER JOIN "
    "[PuReceiptDetail] ON [PuReceiptDetail].[PuReceiptGoodsId]=[PuReceiptGoods].[PuReceiptGoodsID] LEFT JOIN "
    "[Delivery] ON [PuReceipt].[DeliveryID]=[Delivery].[DeliveryID] LEFT JOIN "
    "[Goods] ON [PuReceiptGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [PuReceiptDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] wa ON [PuReceipt].[FmWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN "
    "[WareHouse] wb ON [PuReceipt].[WareHouse_no]=Wb.[WareHouse_no] "
    " WHERE [PuReceipt].[Type]=2 "
    ;
const std::string kFrom20 =
    " From [Balance] INNER JOIN "
    "[BalanceGoods] ON [Balance].[BalanceID] = [BalanceGoods].[BalanceID] INNER JOIN "
    "[BalanceDetail] ON [BalanceGoods].[BalanceGoodsID]=[BalanceDetail].[BalanceGoodsID] LEFT JOIN "
    "[Goods] ON [BalanceGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [BalanceDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
    "[WareHouse] ON [Warehouse].[Warehouse_no]=[Balance].[WareHouse_no] "
    " WHERE Type=1 "
    ;
const std::string kFrom22 =
    " From [Balance] INNER JOIN "
    "[BalanceGoods] ON [Balance].[BalanceID] = [BalanceGoods].[BalanceID] INNER JOIN "
    "[BalanceDetail] ON [BalanceGoods].[BalanceGoodsID]=[BalanceDetail].[BalanceGoodsID] LEFT JOIN "
    "[Goods] ON [BalanceGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [BalanceDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
    "[Customer] ON [Balance].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN "
    "[Price] ON [Balance].[Customer_ID]=[Price].[Customer_ID] And "
    " [BalanceGoods].[Goods_no]=[Price].[Goods_no] "
    " WHERE Type=2 "
    ;
const std::string kFrom37 =
    " From [HStock] INNER JOIN "
    "[HStockDetail] ON [HStock].[StockCode] = [HStockDetail].[StockCode] LEFT JOIN "
    "[Goods] ON [HStock].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [HStockDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
    "[WareHouse] ON [HStock].[WareHouse_No]=[WareHouse].[WareHouse_No] "
    ;
const std::string kFrom38 =
    " From [PdStock] INNER JOIN "
    "[PdStockGoods] ON [PdStock].[PdStockID] = [PdStockGoods].[PdStockID] INNER JOIN "
    "[PdStockDetail] ON [PdStockGoods].[PdStockGoodsID]=[PdStockDetail].[PdStockGoodsID] LEFT JOIN "
    "[Goods] ON [PdStockGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [PdStockDetail].[ColorID]=[DictColor].[ColorId] LEFT JOIN "
    "[WareHouse] ON [Warehouse].[Warehouse_no]=[PdStock].[WareHouse_no] "
    " WHERE Type=1 "
    ;
const std::string kFrom43 =
    " From [SecDelivery] INNER JOIN "
    "[SecDeliveryGoods] ON [SecDeliveryGoods].[SecDeliveryID]=[SecDelivery].[SecDeliveryID] INNER JOIN "
    "[SecDeliveryDetail] ON [SecDeliveryDetail].[SecDeliveryGoodsId]=[SecDeliveryGoods].[SecDeliveryGoodsID] LEFT JOIN "
    "[Goods] ON [SecDeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [SecDeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[SecCustomer] ON [SecDelivery].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN "
    "[Customer] ON [SecDelivery].[Customer_ID]=[Customer].[Customer_ID]  "
    " WHERE [SecDelivery].[Type]="
    ;
const std::string kFrom52 =
    " From [Boxes] LEFT JOIN "
    "[BoxDetail] ON [Boxes].[BoxNo]=[BoxDetail].[BoxNo] LEFT JOIN "
    "[Purchase] ON [Boxes].[Purchase_ID]=[Purchase].[Purchase_ID] LEFT JOIN "
    "[Orders] ON [Boxes].[OrderID]=[Orders].[OrderID] LEFT JOIN "
    "[Goods] ON [BoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [BoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] ON [Boxes].[WareHouse_no]=[Warehouse].[WareHouse_no] LEFT JOIN "
    "[Customer]  ON [Orders].[Customer_ID]=[Customer].[Customer_ID] "
    ;
const std::string kFrom53 =
    " From [PBoxes] LEFT JOIN "
    "[PBoxDetail] ON [PBoxes].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN "
    "[Prod] ON [PBoxes].[Prod_No]=[Prod].[Prod_No] LEFT JOIN "
    "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] ON [PBoxes].[WareHouse_no]=[Warehouse].[WareHouse_no]  "
    ;
const std::string kFrom54 =
    " From [PStockIn] INNER JOIN "
    "[PStockIn_D] ON [PStockIn].[StockIn_ID]=[PStockIn_D].[StockIn_ID] INNER JOIN "
    "[PBoxDetail] ON [PStockIn_D].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN "
    "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] ON [PStockIn].[WareHouse_no]=[Warehouse].[WareHouse_no]  "
    ;
const std::string kFrom55 =
    " From [PStockOut] INNER JOIN "
    "[PStockOut_D] ON [PStockOut].[StockOut_ID]=[PStockOut_D].[StockOut_ID] INNER JOIN "
    "[PBoxDetail] ON [PStockOut_D].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN "
    "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] ON [PStockOut].[WareHouse_no]=[Warehouse].[WareHouse_no]  "
    ;
const std::string kFrom60 =
    " From [Boxes] LEFT JOIN "
    "[BoxDetail] ON [Boxes].[BoxNo]=[BoxDetail].[BoxNo] LEFT JOIN "
    "[Warehouse] ON [Boxes].Warehouse_No = [Warehouse].Warehouse_No LEFT JOIN"
    "[Supply] ON [Boxes].Supply_No = [Supply].Supply_No LEFT JOIN"
    "[Customer] ON [Boxes].Customer_ID = [Customer].Customer_id LEFT JOIN"
    "[Goods] ON [BoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [BoxDetail].[ColorID]=[DictColor].[ColorID] "
    ;
const std::string kFrom90 =
    " From [WareLoadOutCarton] INNER JOIN "
    "[WareLoadOutCartonGoods] ON [WareLoadOutCartonGoods].[WareLoadOutCartonID]=[WareLoadOutCarton].[WareLoadOutCartonID] INNER JOIN "
    "[WareLoadOutCartonDetail] ON [WareLoadOutCartonDetail].[WareLoadOutCartonGoodsId]=[WareLoadOutCartonGoods].[WareLoadOutCartonGoodsID] LEFT JOIN "
    "[Applyout] ON [WareLoadOutCarton].[ApplyoutID]=[Applyout].[ApplyoutID] LEFT JOIN "
    "[Goods] ON [WareLoadOutCartonGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [WareLoadOutCartonDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN "
    "[WareHouse] a ON [WareLoadOutCarton].[ToutWareHouse_no]=a.[WareHouse_no] LEFT JOIN "
    "[WareHouse] b ON [WareLoadOutCarton].[TinWareHouse_no]=b.[WareHouse_no] "
    " WHERE 1=1 "
    ;
const std::string kFrom120 =
    " From [TempSorting] INNER JOIN "
    "[TempSortingGoods] ON [TempSorting].[SortingID] = [TempSortingGoods].[SortingID] INNER JOIN "
    "[TempSortingDetail] ON [TempSortingGoods].[SortingGoodsID]=[TempSortingDetail].[SortingGoodsID] LEFT JOIN "
    "[Goods] ON [TempSortingGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
    "[DictColor] ON [TempSortingDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN "
    "[WareHouse] ON [TempSorting].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN "
    "[Customer] ON [TempSorting].[Customer_Id]=[Customer].[Customer_id] "
    ;
const std::string kFrom130 =
    " FROM  [Location] LEFT JOIN "
    "[Warehouse] ON [Location].[Warehouse_No]=[Warehouse].[Warehouse_No] LEFT JOIN "
    "[Goods] ON [Location].[Goods_No]=[Goods].[Goods_No] "
    ;
const std::string kFrom280 =
    " FROM BoxExchange LEFT OUTER JOIN Customer Customer_1 ON  BoxExchange.Customer_ID1 = Customer_1.Customer_id "
    "      LEFT OUTER JOIN Customer Customer_2 ON BoxExchange.Customer_ID2 = Customer_2.Customer_id"
    ;

// The date ranges the dialog is given below.
#define DELIVER(c) " and " c ">='2024-01-01'  and " c "<='2024-01-31' "
#define ORDERED(c) " and " c ">='2024-02-01'  and " c "<='2024-02-29' "

// The picks and rights conditions that recur. {cust}, {ware}, {ware2} and {goods} stand for
// the selection tables the dialog created.
#define K_PICKS " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) "
#define W_PICKS " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) "
#define G_PICKS " and [Goods].Goods_No IN (SELECT Goods_No FROM {goods} ) "
#define K_RIGHTS " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "
#define W_RIGHTS " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
#define G_RIGHTS " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') "

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// An expected statement with the selection tables' names put in.
std::string withTables(std::string s) {
  const std::pair<const char*, std::string QueryState::*> tables[] = {{"{cust}", &QueryState::SelCustTable},
                                                                     {"{ware}", &QueryState::SelWareTable},
                                                                     {"{ware2}", &QueryState::SelWareTable2},
                                                                     {"{goods}", &QueryState::SelGoodsTable}};
  for (const auto& [token, table] : tables) s = replaced(s, token, state().*table);
  return s;
}

template <size_t N>
void choose(std::array<vq::OptionButton, N>& options, int chosen) {
  for (size_t i = 0; i < N; ++i) options[i].value = static_cast<int>(i) == chosen;
}

void tick(vq::CheckBox& box, std::array<vq::DatePicker, 2>& pickers, vq::Date from, vq::Date to) {
  box.value = 1;
  pickers[0].setValue(from);
  pickers[1].setValue(to);
}

// Every control a warehouse builder reads, set; each builder takes what it knows.
void fillEveryControl(vq::frmSearch& f) {
  f.listSelCust.addItem("SH0001    上海南京路店");
  f.ListSelWareHouse.addItem("HD01    华东配送中心");
  f.ListTout.addItem("ZC01    总仓");
  f.ListTin.addItem("HD01    华东配送中心");
  f.ListSelProduct.addItem("25S-TX-0001    T恤");
  tick(f.chk_DeliverDate, f.DTDeliver, {2024, 1, 1}, {2024, 1, 31});
  tick(f.chk_OrderDate, f.DTOrderDate, {2024, 2, 1}, {2024, 2, 29});
  tick(f.chk_PostDate, f.DTPostDate, {2024, 3, 1}, {2024, 3, 31});
  f.cmbAuditer.setText(" O'Hara ");
  f.cboSaleMan.setText("B02");
  f.txtOther1.text = "T1";
  f.txtOther2.text = "T2";
  choose(f.OptAuditflag, 2);
  choose(f.OptInvType, 1);
  if (f.cboOrderType.listCount() > 2) f.cboOrderType.setListIndex(2);
}

class WarehouseBuilders : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    auto next = std::make_shared<int>(0);
    vq::SetSelectionNameSource({[next] { return ++*next / 1000.0; }, [] { return std::string("101234"); }});
  }
  void TearDown() override {
    form_.reset();
    host_.reset();
    vq::SetSelectionNameSource({});
    vq::resetState();
  }

  // The query dialog of the report type, as the host opens it.
  vq::frmSearch& open(int type, int edition = 1, const char* user = "admin") {
    host_ = std::make_unique<vq::cQuery>();
    host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host_->RptType(type);
    host_->showWindow(static_cast<std::int16_t>(edition), user);
    form_ = std::make_unique<vq::frmSearch>();
    form_->Form_Load();
    return *form_;
  }

  std::string build(int type, bool sizes = false, int variant = 0) {
    return vq::RunBuilder(*vq::findBuilder(type), *form_, sizes, kSelect, variant);
  }

  // The statement is the expected one, and the database runs it.
  static void expectStatement(const std::string& sql, const std::string& expected, const std::string& label) {
    EXPECT_EQ(sql, withTables(expected)) << label;
    try {
      std::string rows = query(state().conn(), sql);
      EXPECT_TRUE(rows.starts_with("N\n") || rows.starts_with("N\t")) << label << ": " << rows.substr(0, 80);
    } catch (const std::exception& e) {
      ADD_FAILURE() << label << ": " << e.what() << "\n" << sql;
    }
  }

  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
};

// Nothing chosen: the select text and the From text, which may end in a fixed condition; with
// sizes the size columns of the type's detail table follow the chosen fields.
TEST_F(WarehouseBuilders, NothingChosenWithAndWithoutSizes) {
  struct Case {
    int type;
    int variant;
    const char* sizeTable;
    std::string from;
  };
  const Case cases[] = {
      {5, 0, "[CartonDetail]", kFrom5},
      {8, 0, "[ApplyOutdetail]", kFrom8},
      {9, 0, "[Sortingdetail]", kFrom9},
      {10, 0, "[Deliverydetail]", kFrom10 + " WHERE [Delivery].[Type] IN ('1','2') "},
      {11, 0, "[Deliverydetail]", kFrom10 + " WHERE [Delivery].[Type] IN ('1','2') "},
      {12, 0, "[Deliverydetail]", kFrom12Notice},
      {13, 0, "[PuReceiptdetail]", kFrom13},
      {20, 0, "[BalanceDetail]", kFrom20},
      {22, 0, "[BalanceDetail]", kFrom22},
      {37, 0, "[HStockDetail]", kFrom37},
      {38, 0, "[PdStockDetail]", kFrom38},
      {43, 1, "[SecDeliverydetail]", kFrom43 + "1 "},
      {44, 2, "[SecDeliverydetail]", kFrom43 + "2 "},
      {52, 0, "[BoxDetail]", kFrom52},
      {53, 0, "[PBoxDetail]", kFrom53},
      {54, 0, "[PBoxDetail]", kFrom54},
      {55, 0, "[PBoxDetail]", kFrom55},
      {60, 0, "[BoxDetail]", kFrom60},
      {90, 0, "[WareLoadOutCartonDetail]", kFrom90},
      {120, 0, "[TempSortingdetail]", kFrom120},
      {130, 0, "", kFrom130},
      {280, 0, "", kFrom280},
  };
  for (const Case& c : cases) {
    open(c.type);
    std::string label = "type " + std::to_string(c.type);
    expectStatement(build(c.type, false, c.variant), kSelected + c.from, label);
    std::string sizes = *c.sizeTable ? "," + vq::SizeColumnList(c.sizeTable, vq::SizeListMode::Display).substr(1) : "";
    ASSERT_TRUE(sizes.empty() == !*c.sizeTable) << "the demo database has size columns";
    expectStatement(build(c.type, true, c.variant), kSelected + sizes + c.from, label + " with sizes");
  }
}

// Every control set: the conditions of each type in its order, texts trimmed with their
// apostrophes doubled, "未审核" without the trailing blank where the type stores it so.
TEST_F(WarehouseBuilders, EveryCriterion) {
  struct Case {
    int type;
    int variant;
    std::string statement;
  };
  const Case cases[] = {
      {5, 0,
       kFrom5 + " WHERE  [Carton].Customer_ID IN (SELECT Customer_ID FROM {cust} ) " W_PICKS G_PICKS DELIVER(
                    "[Carton].[CartonDate]") ORDERED("[Carton].[PostedDate]") " and [Carton].[Type] = 2 "
                    " and [Carton].[PostUser] like 'O''Hara%'  and [Carton].[Operator] like 'B02%' "
                    " and [Carton].[Posted]=0"},
      {8, 0,
       kFrom8 + " WHERE  a.Warehouse_No IN (SELECT Warehouse_No FROM {ware}) "
                " and b.Warehouse_No IN (SELECT Warehouse_No FROM {ware2}) " G_PICKS DELIVER("[ApplyOut].[Esti_Date]")
                    ORDERED("[ApplyOut].[Posteddate]") " and [Applyout].[PostUser] like 'O''Hara%' "
                " and [ApplyOut].[Operator] like 'B02%'  and [ApplyOut].[Posted]=0"},
      {9, 0,
       kFrom9 + " WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) " W_PICKS G_PICKS DELIVER(
                    "[Sorting].[Sorting_Date]") ORDERED("[Sorting].[PostedDate]") " And [Sorting].[PostUser]='O''Hara' "
                " And [Sorting].[operator]='B02'  and [Sorting].[OrderID]='T1'  And [Sorting].[Flag]=1 "
                " and [Sorting].[Posted]=0  and [Sorting].[Type] = '补货' "},
      {10, 0,
       kFrom10 + " WHERE [Delivery].[Type] IN ('1') " K_PICKS W_PICKS G_PICKS DELIVER("[Delivery].[Delivery_Date]")
           ORDERED("[Delivery].[PostedDate]") " And [Delivery].[PostUser]='O''Hara'  And [Delivery].[Mode]='B02' "
           " and [Orders].[OrderID]='T1'  and [Delivery].[Posted]=0 "},
      {12, 0,
       kFrom12Notice + " and [Delivery].Warehouse_No IN (SELECT Warehouse_No FROM {ware2} ) "
                       " and [Delivery].ToWarehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS DELIVER(
                           "[Delivery].[Delivery_Date]") ORDERED("[Delivery].[PostedDate]")
                       " And [Delivery].[PostUser]='O''Hara'  And [Delivery].[operator]='B02' "
                       " and [Applyout].[ApplyOutID]='T1'  and [Delivery].[Posted]=0 "},
      {13, 0,
       kFrom13 + " and [PuReceipt].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) "
                 " and [PuReceipt].FmWarehouse_No IN (SELECT Warehouse_No FROM {ware2} ) " G_PICKS
                 " and [PuReceipt].[Receipt_date]>='2024-01-01'  and [PuReceipt].[Receipt_Date]<='2024-01-31' "
                     ORDERED("[PuReceipt].[PostedDate]") " And [PuReceipt].[PostUser]='O''Hara' "
                 " And [PuReceipt].[operator]='B02'  and [Delivery].[DeliveryID]='T1' "
                 " and [Delivery].[ApplyOutID]='T2'  and [PuReceipt].[Posted]=0 "},
      {20, 0,
       kFrom20 + W_PICKS G_PICKS DELIVER("[Balance].[Balance_date]") ORDERED("[Balance].[PostedDate]")
           " And [Balance].[PostUser]='O''Hara'  And [Balance].[operator]='B02'  and [Balance].[Posted]=0 "},
      {22, 0,
       kFrom22 + " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )" G_PICKS DELIVER(
                     "[Balance].[Balance_date]") ORDERED("[Balance].[PostedDate]")
                 " And [Balance].[PostUser]='O''Hara'  And [Balance].[operator]='B02'  and [Balance].[Posted]=0 "},
      {37, 0, kFrom37 + " WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} ) " W_PICKS DELIVER("[HStock].[StockDate]")},
      {38, 0,
       kFrom38 + G_PICKS W_PICKS DELIVER("[PdStock].[PdStock_Date]") ORDERED("[PdStock].[PostedDate]")
           " And [PdStock].[PostUser]='O''Hara'  And [PdStock].[operator]='B02'  and [PdStock].[Posted]=0 "},
      {44, 2,
       kFrom43 + "2 " G_PICKS " and [SecCustomer].[SecCustomer_ID] IN (SELECT Customer_ID As SecCustomer_ID FROM {cust}) "
           DELIVER("[SecDelivery].[Delivery_Date]") ORDERED("[SecDelivery].[PostedDate]")
           " And [SecDelivery].[PostUser]='O''Hara'  And [SecDelivery].[operator]='B02' "
           " and [SecDelivery].[Posted]=0 "},
      {52, 0,
       kFrom52 + " WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) " W_PICKS G_PICKS DELIVER(
                     "[Boxes].[Input_Date]") " And [Boxes].[Operator]='O''Hara'  And [Boxes].[BoxType]='B02' "
                 " And [Boxes].[Boxstatus]='2'  And [Boxes].[Purchase_ID]='T1' "},
      {53, 0,
       kFrom53 + " WHERE  [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS DELIVER(
                     "[PBoxes].[Input_Date]") " And [PBoxes].[Operator]='O''Hara'  And [PBoxes].[Client]='B02' "
                 " And [PBoxes].[Boxstatus]='2'  And [PBoxes].[Prod_NO]='T1' "},
      {54, 0,
       kFrom54 + " WHERE  [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS DELIVER(
                     "[PStockIn].[Add_Date]")},
      {55, 0,
       kFrom55 + " WHERE  [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS DELIVER(
                     "[PStockOut].[Add_Date]") " And [PStockOut].[Client]='O''Hara' "},
      {60, 0,
       kFrom60 + " WHERE  [Goods].Goods_No IN (SELECT Goods_No FROM {goods} ) " DELIVER("[Boxes].[Input_Date]")
           ORDERED("[Boxes].[Modi_Date]")},
      {90, 0,
       kFrom90 + " and [WareLoadOutCarton].TOutWarehouse_No IN (SELECT Warehouse_No AS TOutWarehouse_No FROM {ware2} ) "
                 " and [WareLoadOutCarton].TInWarehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS DELIVER(
                     "[WareLoadOutCarton].[WareLoadOutCarton_Date]") ORDERED("[WareLoadOutCarton].[PostedDate]")
                 " And [WareLoadOutCarton].[PostUser]='O''Hara'  And [WareLoadOutCarton].[operator]='B02' "
                 " and [Applyout].[ApplyOutID]='T1'  and [WareLoadOutCarton].[Posted]=0 "},
      {120, 0,
       kFrom120 + " WHERE  [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} ) " W_PICKS G_PICKS DELIVER(
                      "[TempSorting].[Sorting_Date]")},
      {130, 0,
       kFrom130 + " WHERE  [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS
                  " AND [Location].[Location] = 'O''Hara'"},
      {280, 0,
       kFrom280 + " WHERE  [Customer_1].Customer_ID IN (SELECT Customer_ID FROM {cust} )" DELIVER(
                      "[BoxExchange].[ExchangeDate]") ORDERED("[BoxExchange].[Input_Date]")},
  };
  for (const Case& c : cases) {
    fillEveryControl(open(c.type));
    expectStatement(build(c.type, false, c.variant), kSelected + c.statement, "type " + std::to_string(c.type));
  }
}

// A restricted user without picks: each list narrows by the user's rights rows, except the
// second-level agents of types 43 and 44, which have no rights of their own.
TEST_F(WarehouseBuilders, RightsWithoutPicks) {
  struct Case {
    int type;
    std::string statement;
  };
  const Case cases[] = {
      {5, kFrom5 + " WHERE  [Carton].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "
                   W_RIGHTS G_RIGHTS},
      {8, kFrom8 + " WHERE  a.Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                   " and b.Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') " G_RIGHTS},
      {9, kFrom9 + " WHERE  [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk' ) "
                   W_RIGHTS G_RIGHTS},
      {12, kFrom12Notice + " and [Delivery].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                           " and [Delivery].ToWarehouse_No IN (SELECT Warehouse_No As ToWarehouse_No FROM RightWare "
                           "WHERE UserNo='clerk') " G_RIGHTS},
      {13, kFrom13 + " and [PuReceipt].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                     " and [PuReceipt].FmWarehouse_No IN (SELECT Warehouse_No As FmWarehouse_No FROM RightWare "
                     "WHERE UserNo='clerk') " G_RIGHTS},
      {20, kFrom20 + W_RIGHTS G_RIGHTS},
      {22, kFrom22 + K_RIGHTS G_RIGHTS},
      {43, kFrom43 + "1 " G_RIGHTS},
      {60, kFrom60 + " WHERE  [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk') "},
      {90, kFrom90 + " and [WareLoadOutCarton].TOutWarehouse_No IN (SELECT Warehouse_No AS TOutWarehouse_No FROM "
                     "RightWare WHERE UserNo='clerk') "
                     " and [WareLoadOutCarton].TInWarehouse_No IN (SELECT Warehouse_No As TInWarehouse_No FROM "
                     "RightWare WHERE UserNo='clerk') " G_RIGHTS},
      {130, kFrom130 + " WHERE  [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                       G_RIGHTS},
      {280, kFrom280 + " WHERE  [Customer_1].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE "
                       "UserNo='clerk' ) "},
  };
  for (const Case& c : cases) {
    open(c.type, 1, "clerk");
    expectStatement(build(c.type, false, c.type == 43 ? 1 : 0), kSelected + c.statement,
                    "type " + std::to_string(c.type));
  }
}

// A restricted user with picks: a list with picks narrows by them, an empty list of the same
// dialog still by the rights (the two warehouse lists of a transfer each on their own).
TEST_F(WarehouseBuilders, PicksInsteadOfRights) {
  struct Case {
    int type;
    bool customers, warehouses, sending, receiving, goods;
    std::string statement;
  };
  const Case cases[] = {
      {5, true, true, false, false, true,
       kFrom5 + " WHERE  [Carton].Customer_ID IN (SELECT Customer_ID FROM {cust} ) " W_PICKS G_PICKS},
      {8, false, false, true, false, false,
       kFrom8 + " WHERE  a.Warehouse_No IN (SELECT Warehouse_No FROM {ware}) "
                " and b.Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') " G_RIGHTS},
      {12, false, false, false, true, true,
       kFrom12Notice + " and [Delivery].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                       " and [Delivery].ToWarehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_PICKS},
      {13, false, false, true, false, false,
       kFrom13 + " and [PuReceipt].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') "
                 " and [PuReceipt].FmWarehouse_No IN (SELECT Warehouse_No FROM {ware2} ) " G_RIGHTS},
      {90, false, false, false, true, false,
       kFrom90 + " and [WareLoadOutCarton].TOutWarehouse_No IN (SELECT Warehouse_No AS TOutWarehouse_No FROM "
                 "RightWare WHERE UserNo='clerk') "
                 " and [WareLoadOutCarton].TInWarehouse_No IN (SELECT Warehouse_No FROM {ware} ) " G_RIGHTS},
      {22, true, false, false, false, false, kFrom22 + " and [Customer].Customer_ID IN (SELECT Customer_ID FROM {cust} )" G_RIGHTS},
      {280, true, false, false, false, false,
       kFrom280 + " WHERE  [Customer_1].Customer_ID IN (SELECT Customer_ID FROM {cust} )"},
  };
  for (const Case& c : cases) {
    vq::frmSearch& f = open(c.type, 1, "clerk");
    if (c.customers) f.listSelCust.addItem("SH0001    上海南京路店");
    if (c.warehouses) f.ListSelWareHouse.addItem("HD01    华东配送中心");
    if (c.sending) f.ListTout.addItem("ZC01    总仓");
    if (c.receiving) f.ListTin.addItem("HD01    华东配送中心");
    if (c.goods) f.ListSelProduct.addItem("25S-TX-0001    T恤");
    expectStatement(build(c.type), kSelected + c.statement, "type " + std::to_string(c.type));
  }
}

// The picks go into the list's own selection table: the sending warehouses of a transfer
// notice into one table, the receiving ones into the other; the box adjustment names its
// key column.
TEST_F(WarehouseBuilders, PicksFillTheirOwnTables) {
  vq::frmSearch& f = open(8);
  f.ListTout.addItem("ZC01    总仓");
  f.ListTout.addItem("HD01    华东配送中心");
  build(8);
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM " + state().SelWareTable + " ORDER BY Warehouse_No"),
            "Warehouse_No\nHD01\nZC01\n");
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM " + state().SelWareTable2), "Warehouse_No\n");

  open(280).listSelCust.addItem("JMHZ0001  杭州加盟店");
  build(280);
  EXPECT_EQ(query(state().conn(), "SELECT Customer_ID FROM " + state().SelCustTable), "Customer_ID\nJMHZ0001\n");
}

// The edition decides the transfer's From text (type 12) and whether the document-number
// boxes take part (types 10/11, 12, 13, 90).
TEST_F(WarehouseBuilders, Editions) {
  struct Case {
    int type;
    int edition;
    std::string statement;
  };
  const std::string allDeliveries = kFrom10 + " WHERE [Delivery].[Type] IN ('1','2') ";
  const Case cases[] = {
      {10, 0, allDeliveries},
      {11, 1, allDeliveries + " and [Orders].[OrderID]='T1' "},
      {12, 0, kFrom12},
      {12, 1, kFrom12Notice + " and [Applyout].[ApplyOutID]='T1' "},
      {12, 2, kFrom12},
      {13, 0, kFrom13 + " and [Delivery].[DeliveryID]='T1' "},
      {13, 1, kFrom13 + " and [Delivery].[DeliveryID]='T1'  and [Delivery].[ApplyOutID]='T2' "},
      {90, 0, kFrom90},
      {90, 1, kFrom90 + " and [Applyout].[ApplyOutID]='T1' "},
  };
  for (const Case& c : cases) {
    vq::frmSearch& f = open(c.type, c.edition);
    f.txtOther1.text = " T1 ";
    f.txtOther2.text = "T2";
    expectStatement(build(c.type), kSelected + c.statement,
                    "type " + std::to_string(c.type) + " edition " + std::to_string(c.edition));
  }
}

// Packing lists: the kind is the leading digit of the chosen entry, compared unquoted; the
// first entry (不限定) and no entry leave every kind in.
TEST_F(WarehouseBuilders, CartonKinds) {
  const std::pair<int, std::string> cases[] = {
      {-1, ""}, {0, ""}, {1, " WHERE  [Carton].[Type] = 1 "}, {2, " WHERE  [Carton].[Type] = 2 "},
      {3, " WHERE  [Carton].[Type] = 3 "}};
  vq::frmSearch& f = open(5);
  ASSERT_EQ(f.cboOrderType.listIndex(), 0);
  for (const auto& [entry, condition] : cases) {
    f.cboOrderType.setListIndex(entry);
    expectStatement(build(5), kSelected + kFrom5 + condition, "entry " + std::to_string(entry));
  }
}

// Box data: the state is the position of the chosen entry; the last entry (全部) and no entry
// leave every state in.
TEST_F(WarehouseBuilders, BoxStates) {
  struct Case {
    int type;
    int entry;
    std::string statement;
  };
  const Case cases[] = {
      {52, -1, kFrom52},
      {52, 0, kFrom52 + " WHERE  [Boxes].[Boxstatus]='0' "},
      {52, 3, kFrom52 + " WHERE  [Boxes].[Boxstatus]='3' "},
      {52, 4, kFrom52},
      {53, 2, kFrom53 + " WHERE  [PBoxes].[Boxstatus]='2' "},
      {53, 3, kFrom53},
  };
  for (const Case& c : cases) {
    vq::frmSearch& f = open(c.type);
    f.cboOrderType.setListIndex(c.entry);
    expectStatement(build(c.type), kSelected + c.statement,
                    "type " + std::to_string(c.type) + " entry " + std::to_string(c.entry));
  }
}

// Deliveries: the document-kind option chooses the delivery kinds in the From text, and the
// conditions follow it unchanged.
TEST_F(WarehouseBuilders, DeliveryKinds) {
  const std::pair<int, std::string> cases[] = {{0, " WHERE [Delivery].[Type] IN ('1','2') "},
                                               {1, " WHERE [Delivery].[Type] IN ('1') "},
                                               {2, " WHERE [Delivery].[Type] IN ('2') "}};
  for (int type : {10, 11}) {
    vq::frmSearch& f = open(type);
    f.ListSelWareHouse.addItem("HD01    华东配送中心");
    for (const auto& [option, kinds] : cases) {
      choose(f.OptInvType, option);
      expectStatement(build(type), kSelected + kFrom10 + kinds + W_PICKS,
                      "type " + std::to_string(type) + " option " + std::to_string(option));
    }
  }
}

}  // namespace
