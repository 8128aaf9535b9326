// Report queries of the warehouse and distribution documents: cartons, transfer notices and
// transfers, distribution lists, deliveries, write-offs, stock history and counts, agent
// wholesale, boxes, scanned stock movements, storage locations and box adjustments.
#include <string>

#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

// Predicate handed to when() for the criteria that apply only in edition 1 (types 10 and 11, 12,
// 13 and 90). The context argument is ignored; the answer comes only from the global state's
// Edition at the moment the criterion is evaluated, not when the descriptions are built.
bool editionIs1(const BuildContext&) { return state().Edition == 1; }

// A warehouse list of a transfer (`ListTout` sending, `ListTin` receiving) with its own
// selection table; no picks and restricted warehouses narrow by the user's RightWare rows.
Criterion transferWarehouses(ListBox frmSearch::*list, std::string QueryState::*table, std::string member,
                             std::string memberClose, std::string rights) {
  // Callers choose the list, the selection table and the text pieces. Only the width 8, the
  // warehouse-rights flag RightWareOn and the closing "') " of the rights piece are fixed here, so
  // every transfer entry closes its RightWare subquery the same way. The strings are taken by
  // value and moved on.
  return pick(list, 8, table, std::move(member), std::move(memberClose), &QueryState::RightWareOn,
              std::move(rights), "') ");
}

// The carton kind is the leading digit of the chosen entry ("2->>配货单"), compared as a number;
// "0->>不限定" does not narrow. With no entry chosen there is nothing to compare.
Criterion cartonKind() {
  // The lambda is stored in the criterion and receives the build context each time it is applied,
  // so it reads the combo's current text rather than a value fixed when the descriptions were
  // made.
  return custom([](BuildContext& c) {
    const std::string& t = c.form.cboOrderType.text();
    // The empty test comes first so that t[0] is never read on an empty string; a leading '0'
    // returns without adding anything.
    if (t.empty() || t[0] == '0') return;
    // Only the first character is kept and it is written without quotes, so an entry starting with
    // "2" appends " and [Carton].[Type] = 2 ".
    c.criteria += " and [Carton].[Type] = " + t.substr(0, 1) + " ";
  });
}

// The box state is the position of the chosen entry ("0:   在生产" is state 0); the last entry
// ("全  部") and no choice at all leave every state in.
Criterion boxState(const std::string& piece) {
  // piece is captured by value, so each criterion owns its own copy after make() returns.
  return custom([piece](BuildContext& c) {
    const ComboBox& states = c.form.cboOrderType;
    int i = states.listIndex();
    // An index of -1 (nothing chosen) and the last index both return early. With five entries,
    // indexes 0 to 3 narrow the query and index 4 does not.
    if (i < 0 || i == states.listCount() - 1) return;
    // The piece ends in an opening quote, which this closes: index 2 with " And
    // [Boxes].[Boxstatus]='" appends " And [Boxes].[Boxstatus]='2' ".
    c.criteria += piece + std::to_string(i) + "' ";
  });
}

// Deliveries: the invoice-kind option chooses which delivery kinds the From text keeps (wholesale
// '1', distribution '2', or both).
std::string deliveryKinds(const BuildContext& c) {
  // Option 1 is tested before option 2, so option 1 decides when both read as set. When neither is
  // set, both kinds '1' and '2' are kept. Each result starts with a blank because it follows the
  // last join piece directly.
  if (c.form.OptInvType[1].value) return " WHERE [Delivery].[Type] IN ('1') ";
  if (c.form.OptInvType[2].value) return " WHERE [Delivery].[Type] IN ('2') ";
  return " WHERE [Delivery].[Type] IN ('1','2') ";
}

// Concatenates the pieces in order with nothing between them, so every piece must bring its own
// blanks. An empty list gives an empty string.
std::string joined(std::initializer_list<const char*> pieces) {
  std::string s;
  for (const char* p : pieces) s += p;
  return s;
}

// Builds every warehouse description once. Each entry lists its report type numbers, a sizeTable
// name (types 130 and 280 give none) and its From text, either as fixed pieces or as a function of
// the build context. It also lists its criteria in the order they are added, and for some entries
// the Appended assembly. Criteria built with custom() or when() hold lambdas that read the form
// and global state only when a query is built.
std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;

  // Type 5, 装箱单.
  b.push_back({
      .types = {5},
      .sizeTable = "[CartonDetail]",
      .from = {" From [Carton] INNER JOIN ",
               "[CartonGoods] ON [Carton].[CartonID] = [CartonGoods].[CartonID] INNER JOIN ",
               "[CartonDetail] ON [CartonGoods].[CartonGoodsID]=[CartonDetail].[CartonGoodsID] LEFT JOIN ",
               "[Sorting] ON [Carton].[SortingID]=[Sorting].[SortingID] LEFT JOIN ",
               "[Orders] ON [Orders].[OrderID]=[Sorting].[OrderID] LEFT JOIN ",
               "[Goods] ON [CartonGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [CartonDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] ON [Carton].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN ",
               "[Customer] ON [Carton].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Carton].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
                        " and [Carton].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) "),
                   W(), G(), deliverRange("[Carton].[CartonDate]"), orderRange("[Carton].[PostedDate]"), cartonKind(),
                   text(textOf_cmbAuditer, " and [Carton].[PostUser] like '", "%' "),
                   text(textOf_cboSaleMan, " and [Carton].[Operator] like '", "%' "), audit("Carton", false)},
  });

  // Type 8, 仓库调拨通知单: a is the sending warehouse, b the receiving one.
  b.push_back({
      .types = {8},
      .sizeTable = "[ApplyOutdetail]",
      .from = {" From [ApplyOut] INNER JOIN ",
               "[ApplyOutGoods] ON [ApplyOut].[ApplyOutID] = [ApplyOutGoods].[ApplyOutID] INNER JOIN ",
               "[ApplyOutDetail] ON [ApplyOutGoods].[ApplyOutGoodsID]=[ApplyoutDetail].[ApplyOutGoodsID] LEFT JOIN ",
               "[Goods] ON [ApplyOutGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ApplyOutDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] a ON [ApplyOut].[ToutWarehouse_no]=a.[Warehouse_No] LEFT JOIN ",
               "[WareHouse] b ON [ApplyOut].[TinWarehouse_no]=b.[WareHouse_No] "},
      .criteria = {transferWarehouses(&frmSearch::ListTout, &QueryState::SelWareTable,
                                      " and a.Warehouse_No IN (SELECT Warehouse_No FROM ", ") ",
                                      " and a.Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='"),
                   transferWarehouses(&frmSearch::ListTin, &QueryState::SelWareTable2,
                                      " and b.Warehouse_No IN (SELECT Warehouse_No FROM ", ") ",
                                      " and b.Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='"),
                   G(), deliverRange("[ApplyOut].[Esti_Date]"), orderRange("[ApplyOut].[Posteddate]"),
                   text(textOf_cmbAuditer, " and [Applyout].[PostUser] like '", "%' "),
                   text(textOf_cboSaleMan, " and [ApplyOut].[Operator] like '", "%' "), audit("ApplyOut", false)},
  });

  // Type 9, 配货单.
  b.push_back({
      .types = {9},
      .sizeTable = "[Sortingdetail]",
      .from = {" From [Sorting] INNER JOIN ",
               "[SortingGoods] ON [Sorting].[SortingID] = [SortingGoods].[SortingID] INNER JOIN ",
               "[SortingDetail] ON [SortingGoods].[SortingGoodsID]=[SortingDetail].[SortingGoodsID] LEFT JOIN ",
               "[Goods] ON [SortingGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [SortingDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN ",
               "[WareHouse] ON [Sorting].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN ",
               "[Customer] ON [Sorting].[Customer_Id]=[Customer].[Customer_id] LEFT JOIN ",
               "[Orders] ON [Sorting].[OrderID] = [Orders].[OrderID]"},
      .criteria = {K(), W(), G(), deliverRange("[Sorting].[Sorting_Date]"), orderRange("[Sorting].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Sorting].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Sorting].[operator]='"),
                   text(textOf_txtOther1, " and [Sorting].[OrderID]='"),
                   invoiceKind(" And [Sorting].[Flag]=1 ", " And [Sorting].[Flag]=0 "), audit("Sorting"),
                   text(textOf_cboOrderType, " and [Sorting].[Type] = '")},
  });

  // Types 10 and 11, 仓库出货.
  b.push_back({
      .types = {10, 11},
      .sizeTable = "[Deliverydetail]",
      .fromText =
          [](const BuildContext& c) {
            // The last join piece ends on "[AddressID]" without a trailing blank; the " WHERE"
            // returned by deliveryKinds supplies it. The Price join is split across two pieces,
            // and its second piece continues the ON condition with " AND". The same From text
            // serves types 10 and 11, and only the invoice-kind option changes it.
            return joined({" From [Delivery] INNER JOIN ",
                           "[DeliveryGoods] ON [DeliveryGoods].[DeliveryID]=[Delivery].[DeliveryID] INNER JOIN ",
                           "[DeliveryDetail] ON [DeliveryDetail].[DeliveryGoodsId]=[DeliveryGoods].[DeliveryGoodsID] "
                           "LEFT jOIN ",
                           "[Carton] ON [Delivery].[CartonID] = [Carton].[CartonID] LEFT JOIN ",
                           "[Sorting] ON [Carton].[SortingID]=[Sorting].[Sortingid] LEFT JOIN ",
                           "[Orders] ON [Delivery].[OrderId]=[Orders].[OrderID] LEFT JOIN ",
                           "[Goods] ON [DeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
                           "[DictColor] ON [DeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
                           "[WareHouse] ON [Delivery].[WareHouse_no]=[WareHouse].[WareHouse_no] LEFT JOIN ",
                           "[Customer]  ON [Delivery].[Customer_id]=[Customer].[Customer_id] LEFT JOIN ",
                           "[Price]     ON [Delivery].[Customer_ID]=[Price].[Customer_ID] ",
                           " AND [DeliveryGoods].[Goods_No]=[Price].[Goods_No] LEFT JOIN ",
                           "[CustomerAddress] ON [Delivery].[Customer_ID] = [CustomerAddress].[Customer_ID] ",
                           " AND [Delivery].[AddressID] = [CustomerAddress].[AddressID]"}) +
                   deliveryKinds(c);
          },
      .criteria = {K(), W(), G(), deliverRange("[Delivery].[Delivery_Date]"), orderRange("[Delivery].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Delivery].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Delivery].[Mode]='"),
                   when(editionIs1, text(textOf_txtOther1, " and [Orders].[OrderID]='")), audit("Delivery")},
      .assembly = Assembly::Appended,
  });

  // Type 12, 仓库调出. Edition 1 joins the warehouses of the transfer notice the delivery was
  // made for (wa sending, wb receiving); the other editions those of the delivery itself (wa
  // receiving, wb sending), which is what the type's output fields name.
  b.push_back({
      .types = {12},
      .sizeTable = "[Deliverydetail]",
      .fromText =
          [](const BuildContext&) {
            // head ends in "LEFT JOIN " so that either edition can join its next table directly
            // after it.
            const std::string head =
                joined({" From [Delivery] INNER JOIN ",
                        "[DeliveryGoods] ON [DeliveryGoods].[DeliveryID]=[Delivery].[DeliveryID] INNER JOIN ",
                        "[DeliveryDetail] ON [DeliveryDetail].[DeliveryGoodsId]=[DeliveryGoods].[DeliveryGoodsID] "
                        "LEFT JOIN "});
            // goods is shared by both branches and also ends in "LEFT JOIN ", ready for the
            // warehouse joins that follow.
            const std::string goods = joined({"[Goods] ON [DeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
                                              "[DictColor] ON [DeliveryDetail].[ColorID]=[DictColor].[ColorID] "
                                              "LEFT JOIN "});
            // Edition 1 joins Applyout before goods because the wa and wb joins read Applyout's
            // ToutWareHouse_no and TinWareHouse_no. The txtOther1 criterion on
            // [Applyout].[ApplyOutID] passes the same edition test, so it is only added when this
            // join exists. Both branches end with " WHERE [Delivery].[Type]=3 ", so the criteria
            // can always start with " and" or " And".
            if (state().Edition == 1)
              return head + "[Applyout] ON [Delivery].[ApplyoutID]=[Applyout].[ApplyoutID] LEFT JOIN " + goods +
                     "[WareHouse] wa ON [ApplyOut].[ToutWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN " +
                     "[WareHouse] wb ON [ApplyOut].[TinWareHouse_no]=Wb.[WareHouse_no] " + " WHERE [Delivery].[Type]=3 ";
            // Other editions never join Applyout. Here wa follows the delivery's ToWareHouse_no
            // and wb its WareHouse_no, which reverses the roles the edition-1 branch gives the two
            // aliases.
            return head + goods + "[WareHouse] wa ON [Delivery].[ToWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN " +
                   "[WareHouse] wb ON [Delivery].[WareHouse_no]=Wb.[WareHouse_no] " + " WHERE [Delivery].[Type]=3 ";
          },
      .criteria = {transferWarehouses(&frmSearch::ListTout, &QueryState::SelWareTable2,
                                      " and [Delivery].Warehouse_No IN (SELECT Warehouse_No FROM ", " ) ",
                                      " and [Delivery].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE "
                                      "UserNo='"),
                   transferWarehouses(&frmSearch::ListTin, &QueryState::SelWareTable,
                                      " and [Delivery].ToWarehouse_No IN (SELECT Warehouse_No FROM ", " ) ",
                                      " and [Delivery].ToWarehouse_No IN (SELECT Warehouse_No As ToWarehouse_No FROM "
                                      "RightWare WHERE UserNo='"),
                   G(), deliverRange("[Delivery].[Delivery_Date]"), orderRange("[Delivery].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Delivery].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Delivery].[operator]='"),
                   when(editionIs1, text(textOf_txtOther1, " and [Applyout].[ApplyOutID]='")), audit("Delivery")},
      .assembly = Assembly::Appended,
  });

  // Type 13, 仓库调入: wa is the sending warehouse, wb the receiving one.
  b.push_back({
      .types = {13},
      .sizeTable = "[PuReceiptdetail]",
      .from = {" From [PuReceipt] INNER JOIN ",
               "[PuReceiptGoods] ON [PuReceiptGoods].[PureceiptID]=[PuReceipt].[PureceiptID] INNER JOIN ",
               "[PuReceiptDetail] ON [PuReceiptDetail].[PuReceiptGoodsId]=[PuReceiptGoods].[PuReceiptGoodsID] LEFT JOIN ",
               "[Delivery] ON [PuReceipt].[DeliveryID]=[Delivery].[DeliveryID] LEFT JOIN ",
               "[Goods] ON [PuReceiptGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PuReceiptDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] wa ON [PuReceipt].[FmWareHouse_no]=Wa.[WareHouse_no] LEFT JOIN ",
               "[WareHouse] wb ON [PuReceipt].[WareHouse_no]=Wb.[WareHouse_no] ", " WHERE [PuReceipt].[Type]=2 "},
      .criteria = {transferWarehouses(&frmSearch::ListTin, &QueryState::SelWareTable,
                                      " and [PuReceipt].Warehouse_No IN (SELECT Warehouse_No FROM ", " ) ",
                                      " and [PuReceipt].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE "
                                      "UserNo='"),
                   transferWarehouses(&frmSearch::ListTout, &QueryState::SelWareTable2,
                                      " and [PuReceipt].FmWarehouse_No IN (SELECT Warehouse_No FROM ", " ) ",
                                      " and [PuReceipt].FmWarehouse_No IN (SELECT Warehouse_No As FmWarehouse_No FROM "
                                      "RightWare WHERE UserNo='"),
                   G(),
                   dateRange(&frmSearch::chk_DeliverDate, &frmSearch::DTDeliver, " and [PuReceipt].[Receipt_date]>='",
                             " and [PuReceipt].[Receipt_Date]<='"),
                   orderRange("[PuReceipt].[PostedDate]"), text(textOf_cmbAuditer, " And [PuReceipt].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PuReceipt].[operator]='"),
                   text(textOf_txtOther1, " and [Delivery].[DeliveryID]='"),
                   when(editionIs1, text(textOf_txtOther2, " and [Delivery].[ApplyOutID]='")), audit("PuReceipt")},
      .assembly = Assembly::Appended,
  });

  // Types 20 (仓库报损单, written off in a warehouse) and 22 (店铺报损单, in a shop).
  b.push_back({
      .types = {20, 22},
      .sizeTable = "[BalanceDetail]",
      .fromText =
          [](const BuildContext&) {
            // head ends in "LEFT JOIN ". Type 22 continues with the customer and price joins, and
            // every other report type continues with the warehouse join.
            const std::string head =
                joined({" From [Balance] INNER JOIN ",
                        "[BalanceGoods] ON [Balance].[BalanceID] = [BalanceGoods].[BalanceID] INNER JOIN ",
                        "[BalanceDetail] ON [BalanceGoods].[BalanceGoodsID]=[BalanceDetail].[BalanceGoodsID] LEFT JOIN ",
                        "[Goods] ON [BalanceGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
                        "[DictColor] ON [BalanceDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "});
            // Reads ReportType from the global state, not c.variant. The criteria of this entry
            // test the same value, so W() is added only alongside the warehouse join and K(" )")
            // only alongside the customer join. Changing one test without the other would leave a
            // criterion pointing at a table that is not joined.
            if (state().ReportType == 22)
              return head + joined({"[Customer] ON [Balance].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
                                    "[Price] ON [Balance].[Customer_ID]=[Price].[Customer_ID] And ",
                                    " [BalanceGoods].[Goods_no]=[Price].[Goods_no] ", " WHERE Type=2 "});
            // Any report type other than 22 takes this branch; for this entry that means type 20,
            // which keeps rows with Type=1.
            return head + joined({"[WareHouse] ON [Warehouse].[Warehouse_no]=[Balance].[WareHouse_no] ",
                                  " WHERE Type=1 "});
          },
      .criteria = {when([](const BuildContext&) { return state().ReportType != 22; }, W()),
                   when([](const BuildContext&) { return state().ReportType == 22; }, K(" )")), G(),
                   deliverRange("[Balance].[Balance_date]"), orderRange("[Balance].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Balance].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Balance].[operator]='"), audit("Balance")},
      .assembly = Assembly::Appended,
  });

  // Type 37, 仓库历史结存.
  b.push_back({
      .types = {37},
      .sizeTable = "[HStockDetail]",
      .from = {" From [HStock] INNER JOIN ",
               "[HStockDetail] ON [HStock].[StockCode] = [HStockDetail].[StockCode] LEFT JOIN ",
               "[Goods] ON [HStock].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [HStockDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] ON [HStock].[WareHouse_No]=[WareHouse].[WareHouse_No] "},
      .criteria = {G(), W(), deliverRange("[HStock].[StockDate]")},
  });

  // Type 38, 仓库库存盘点.
  b.push_back({
      .types = {38},
      .sizeTable = "[PdStockDetail]",
      .from = {" From [PdStock] INNER JOIN ",
               "[PdStockGoods] ON [PdStock].[PdStockID] = [PdStockGoods].[PdStockID] INNER JOIN ",
               "[PdStockDetail] ON [PdStockGoods].[PdStockGoodsID]=[PdStockDetail].[PdStockGoodsID] LEFT JOIN ",
               "[Goods] ON [PdStockGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PdStockDetail].[ColorID]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] ON [Warehouse].[Warehouse_no]=[PdStock].[WareHouse_no] ", " WHERE Type=1 "},
      .criteria = {G(), W(), deliverRange("[PdStock].[PdStock_Date]"), orderRange("[PdStock].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [PdStock].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PdStock].[operator]='"), audit("PdStock")},
      .assembly = Assembly::Appended,
  });

  // Types 43 (代理批发出货, variant 1) and 44 (代理批发退货, variant 2): the agent's sales to
  // second-level agents and their returns. The shop list holds the second-level agents, who
  // have no rights of their own; the agent selling is a customer and follows the shop rights.
  b.push_back({
      .types = {43, 44},
      .sizeTable = "[SecDeliverydetail]",
      .fromText =
          [](const BuildContext& c) {
            // c.variant is written straight into the WHERE as the Type number, so a variant of 2
            // gives " WHERE [SecDelivery].[Type]=2 ". Because the From text always ends in a
            // WHERE, the criteria that follow can start with " and" or " And". The customer pick
            // passes nullptr and empty rights pieces, and the customer rights are added separately
            // by rightsOnly on [Customer].
            return joined({" From [SecDelivery] INNER JOIN ",
                           "[SecDeliveryGoods] ON [SecDeliveryGoods].[SecDeliveryID]=[SecDelivery].[SecDeliveryID] "
                           "INNER JOIN ",
                           "[SecDeliveryDetail] ON [SecDeliveryDetail].[SecDeliveryGoodsId]=[SecDeliveryGoods]."
                           "[SecDeliveryGoodsID] LEFT JOIN ",
                           "[Goods] ON [SecDeliveryGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
                           "[DictColor] ON [SecDeliveryDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
                           "[SecCustomer] ON [SecDelivery].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN ",
                           "[Customer] ON [SecDelivery].[Customer_ID]=[Customer].[Customer_ID]  "}) +
                   " WHERE [SecDelivery].[Type]=" + std::to_string(c.variant) + " ";
          },
      .criteria = {G(),
                   pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [SecCustomer].[SecCustomer_ID] IN (SELECT Customer_ID As SecCustomer_ID FROM ", ") ",
                        nullptr, "", ""),
                   rightsOnly(&QueryState::RightCustOn,
                              " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='",
                              "' ) "),
                   deliverRange("[SecDelivery].[Delivery_Date]"), orderRange("[SecDelivery].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [SecDelivery].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [SecDelivery].[operator]='"), audit("SecDelivery")},
      .assembly = Assembly::Appended,
  });

  // Type 52, 箱的资料 (boxes of purchases and orders).
  b.push_back({
      .types = {52},
      .sizeTable = "[BoxDetail]",
      .from = {" From [Boxes] LEFT JOIN ",
               "[BoxDetail] ON [Boxes].[BoxNo]=[BoxDetail].[BoxNo] LEFT JOIN ",
               "[Purchase] ON [Boxes].[Purchase_ID]=[Purchase].[Purchase_ID] LEFT JOIN ",
               "[Orders] ON [Boxes].[OrderID]=[Orders].[OrderID] LEFT JOIN ",
               "[Goods] ON [BoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [BoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] ON [Boxes].[WareHouse_no]=[Warehouse].[WareHouse_no] LEFT JOIN ",
               "[Customer]  ON [Orders].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {K(), W(), G(), deliverRange("[Boxes].[Input_Date]"),
                   text(textOf_cmbAuditer, " And [Boxes].[Operator]='"),
                   text(textOf_cboSaleMan, " And [Boxes].[BoxType]='"), boxState(" And [Boxes].[Boxstatus]='"),
                   text(textOf_txtOther1, " And [Boxes].[Purchase_ID]='")},
  });

  // Type 53, 箱的资料 (boxes of production).
  b.push_back({
      .types = {53},
      .sizeTable = "[PBoxDetail]",
      .from = {" From [PBoxes] LEFT JOIN ",
               "[PBoxDetail] ON [PBoxes].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN ",
               "[Prod] ON [PBoxes].[Prod_No]=[Prod].[Prod_No] LEFT JOIN ",
               "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] ON [PBoxes].[WareHouse_no]=[Warehouse].[WareHouse_no]  "},
      .criteria = {W(), G(), deliverRange("[PBoxes].[Input_Date]"),
                   text(textOf_cmbAuditer, " And [PBoxes].[Operator]='"),
                   text(textOf_cboSaleMan, " And [PBoxes].[Client]='"), boxState(" And [PBoxes].[Boxstatus]='"),
                   text(textOf_txtOther1, " And [PBoxes].[Prod_NO]='")},
  });

  // Type 54, 扫描进仓.
  b.push_back({
      .types = {54},
      .sizeTable = "[PBoxDetail]",
      .from = {" From [PStockIn] INNER JOIN ",
               "[PStockIn_D] ON [PStockIn].[StockIn_ID]=[PStockIn_D].[StockIn_ID] INNER JOIN ",
               "[PBoxDetail] ON [PStockIn_D].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN ",
               "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] ON [PStockIn].[WareHouse_no]=[Warehouse].[WareHouse_no]  "},
      .criteria = {W(), G(), deliverRange("[PStockIn].[Add_Date]")},
  });

  // Type 55, 扫描出仓.
  b.push_back({
      .types = {55},
      .sizeTable = "[PBoxDetail]",
      .from = {" From [PStockOut] INNER JOIN ",
               "[PStockOut_D] ON [PStockOut].[StockOut_ID]=[PStockOut_D].[StockOut_ID] INNER JOIN ",
               "[PBoxDetail] ON [PStockOut_D].[BoxNo]=[PBoxDetail].[BoxNo] LEFT JOIN ",
               "[Goods] ON [PBoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PBoxDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] ON [PStockOut].[WareHouse_no]=[Warehouse].[WareHouse_no]  "},
      .criteria = {W(), G(), deliverRange("[PStockOut].[Add_Date]"),
                   text(textOf_cmbAuditer, " And [PStockOut].[Client]='")},
  });

  // Type 60, 箱. Three joins end in "LEFT JOIN" without a blank; the next table's bracket
  // follows directly, which the server reads the same.
  b.push_back({
      .types = {60},
      .sizeTable = "[BoxDetail]",
      .from = {" From [Boxes] LEFT JOIN ",
               "[BoxDetail] ON [Boxes].[BoxNo]=[BoxDetail].[BoxNo] LEFT JOIN ",
               "[Warehouse] ON [Boxes].Warehouse_No = [Warehouse].Warehouse_No LEFT JOIN",
               "[Supply] ON [Boxes].Supply_No = [Supply].Supply_No LEFT JOIN",
               "[Customer] ON [Boxes].Customer_ID = [Customer].Customer_id LEFT JOIN",
               "[Goods] ON [BoxDetail].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [BoxDetail].[ColorID]=[DictColor].[ColorID] "},
      // The dialog offers no warehouse, shop or supplier picks here; the rights hold all three
      // (a box of a supplier has no shop, one for a shop no supplier).
      .criteria = {G(), rightsOrNoKey(&QueryState::RightWareOn, "[Boxes].[Warehouse_No]", "RightWare", "Warehouse_No"),
                   rightsOrNoKey(&QueryState::RightCustOn, "[Boxes].[Customer_ID]", "RightCust", "Customer_ID"),
                   rightsOrNoKey(&QueryState::RightSupplyOn, "[Boxes].[Supply_No]", "RightSupply", "Supply_No"),
                   deliverRange("[Boxes].[Input_Date]"), orderRange("[Boxes].[Modi_Date]")},
  });

  // Type 90, 仓库调出装箱单: a is the sending warehouse, b the receiving one.
  b.push_back({
      .types = {90},
      .sizeTable = "[WareLoadOutCartonDetail]",
      .from = {" From [WareLoadOutCarton] INNER JOIN ",
               "[WareLoadOutCartonGoods] ON [WareLoadOutCartonGoods].[WareLoadOutCartonID]=[WareLoadOutCarton]."
               "[WareLoadOutCartonID] INNER JOIN ",
               "[WareLoadOutCartonDetail] ON [WareLoadOutCartonDetail].[WareLoadOutCartonGoodsId]="
               "[WareLoadOutCartonGoods].[WareLoadOutCartonGoodsID] LEFT JOIN ",
               "[Applyout] ON [WareLoadOutCarton].[ApplyoutID]=[Applyout].[ApplyoutID] LEFT JOIN ",
               "[Goods] ON [WareLoadOutCartonGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [WareLoadOutCartonDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
               "[WareHouse] a ON [WareLoadOutCarton].[ToutWareHouse_no]=a.[WareHouse_no] LEFT JOIN ",
               "[WareHouse] b ON [WareLoadOutCarton].[TinWareHouse_no]=b.[WareHouse_no] ", " WHERE 1=1 "},
      .criteria = {transferWarehouses(&frmSearch::ListTout, &QueryState::SelWareTable2,
                                      " and [WareLoadOutCarton].TOutWarehouse_No IN (SELECT Warehouse_No AS "
                                      "TOutWarehouse_No FROM ",
                                      " ) ",
                                      " and [WareLoadOutCarton].TOutWarehouse_No IN (SELECT Warehouse_No AS "
                                      "TOutWarehouse_No FROM RightWare WHERE UserNo='"),
                   transferWarehouses(&frmSearch::ListTin, &QueryState::SelWareTable,
                                      " and [WareLoadOutCarton].TInWarehouse_No IN (SELECT Warehouse_No FROM ", " ) ",
                                      " and [WareLoadOutCarton].TInWarehouse_No IN (SELECT Warehouse_No As "
                                      "TInWarehouse_No FROM RightWare WHERE UserNo='"),
                   G(), deliverRange("[WareLoadOutCarton].[WareLoadOutCarton_Date]"),
                   orderRange("[WareLoadOutCarton].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [WareLoadOutCarton].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [WareLoadOutCarton].[operator]='"),
                   when(editionIs1, text(textOf_txtOther1, " and [Applyout].[ApplyOutID]='")),
                   audit("WareLoadOutCarton")},
      .assembly = Assembly::Appended,
  });

  // Type 120, 配货单(临时).
  b.push_back({
      .types = {120},
      .sizeTable = "[TempSortingdetail]",
      .from = {" From [TempSorting] INNER JOIN ",
               "[TempSortingGoods] ON [TempSorting].[SortingID] = [TempSortingGoods].[SortingID] INNER JOIN ",
               "[TempSortingDetail] ON [TempSortingGoods].[SortingGoodsID]=[TempSortingDetail].[SortingGoodsID] "
               "LEFT JOIN ",
               "[Goods] ON [TempSortingGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [TempSortingDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN ",
               "[WareHouse] ON [TempSorting].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN ",
               "[Customer] ON [TempSorting].[Customer_Id]=[Customer].[Customer_id] "},
      .criteria = {K(), W(), G(), deliverRange("[TempSorting].[Sorting_Date]")},
  });

  // Type 130, 仓位: the location code is typed into the auditor combo.
  b.push_back({
      .types = {130},
      .from = {" FROM  [Location] LEFT JOIN ",
               "[Warehouse] ON [Location].[Warehouse_No]=[Warehouse].[Warehouse_No] LEFT JOIN ",
               "[Goods] ON [Location].[Goods_No]=[Goods].[Goods_No] "},
      .criteria = {W(), G(), text(textOf_cmbAuditer, " AND [Location].[Location] = '", "'")},
  });

  // Type 280, 箱调整: boxes exchanged between two shops; the shop picks narrow the first one.
  b.push_back({
      .types = {280},
      .from = {" FROM BoxExchange LEFT OUTER JOIN Customer Customer_1 ON  BoxExchange.Customer_ID1 = "
               "Customer_1.Customer_id ",
               "      LEFT OUTER JOIN Customer Customer_2 ON BoxExchange.Customer_ID2 = Customer_2.Customer_id"},
      .criteria = {pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Customer_1].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
                        " and [Customer_1].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='",
                        "' ) ", " (Customer_ID)"),
                   // The second shop is held to the shop rights whatever the picks narrowed.
                   rightsOnly(&QueryState::RightCustOn,
                              " and [BoxExchange].[Customer_ID2] IN (SELECT Customer_ID As Customer_ID2 FROM RightCust "
                              "WHERE UserNo='",
                              "' ) "),
                   deliverRange("[BoxExchange].[ExchangeDate]"), orderRange("[BoxExchange].[Input_Date]")},
  });

  // The vector holds 19 descriptions covering 22 type numbers, in the order they were pushed.
  // Types 10 and 11, 20 and 22, and 43 and 44 each share one entry.
  return b;
}

}  // namespace

const std::vector<BuilderDescription>& warehouseBuilders() {
  // The function-local static is initialised on the first call, and C++11 makes that
  // initialisation happen once even if several threads call at the same time. Later calls return
  // the same vector. Values from the form and the global state are still read fresh, because they
  // are only read inside the stored lambdas when a query is built.
  static const std::vector<BuilderDescription> builders = make();
  // The reference stays valid for the rest of the program because it refers to the static.
  return builders;
}

}  // namespace vq
