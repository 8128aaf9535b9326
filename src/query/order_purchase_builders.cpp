// Report queries of the orders and purchasing documents.
#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

// The order type: an edition other than 0 leaves futures orders out unless a type is chosen.
Criterion orderType() {
  // The lambda reads the form and the edition each time the criterion is applied, not when
  // orderType() is called. It handles three cases: a chosen type adds an equality test; no type
  // with a nonzero edition adds the exclusion; no type with edition 0 adds nothing. The equality
  // branch ends with a trailing blank and the exclusion branch does not.
  return custom([](BuildContext& c) {
    // The emptiness test below is made on the trimmed value, not on the raw combo text. The same
    // trimmed value is the one passed through quoted and placed between the quotes.
    std::string t = trimmed(c.form.cboOrderType.text());
    // Edition is read here through state() rather than captured, so a later change to Edition
    // changes the text this builds on its next use. For example, Edition 2 with an empty box gives
    // " and [Orders].[Type] <> '期货'".
    if (t.empty() && state().Edition != 0) c.criteria += " and [Orders].[Type] <> '期货'";
    else if (!t.empty()) c.criteria += " and [Orders].[Type] = '" + quoted(t) + "' ";
  });
}

// Each call reads state().Edition anew. That is why the when predicates and the fromText lambda of
// type 19 follow the edition current at the time they are called, even though the descriptions
// themselves are built only once.
bool edition(int e) { return state().Edition == e; }

// The From text of a statement laid out over several source lines: every piece after the first
// carries the indentation of its line, `blanks` blanks.
std::vector<std::string> indented(int blanks, std::vector<std::string> pieces) {
  // The loop starts at index 1, so the first piece keeps its text and every later piece gets
  // `blanks` leading spaces. For example, indented(2, {"A", "B", "C"}) gives {"A", "  B", "  C"}.
  // An empty or one-piece list comes back unchanged.
  for (size_t i = 1; i < pieces.size(); ++i) pieces[i].insert(0, std::string(blanks, ' '));
  // The pieces were taken by value, so the caller's list is never altered; the indented copy is
  // returned.
  return pieces;
}

// The pieces and then a fixed condition of the From text, written on a line of its own.
std::vector<std::string> followedBy(std::vector<std::string> pieces, std::string condition) {
  // The condition is added after any indentation the caller applied. Types 4 and 430 pass
  // indented(...) in here, so their " WHERE ... Type=..." piece carries no leading indentation.
  // Because the condition goes last, the From text already contains a WHERE before any criteria
  // are written.
  pieces.push_back(std::move(condition));
  // The list is returned by value with the condition as its final piece.
  return pieces;
}

// Concatenates in order with no separator. Each piece must therefore supply its own blank at the
// seam, either a trailing blank or the blanks added by indented. An empty list yields an empty
// string.
std::string joined(const std::vector<std::string>& pieces) {
  // Starts empty, so joining no pieces returns "".
  std::string text;
  // Pieces are appended in list order, so the order of the joins in the From text is the order of
  // the vector.
  for (const std::string& piece : pieces) text += piece;
  // Only the fromText lambda of type 19 uses this; every other entry hands its piece list over
  // unjoined.
  return text;
}

// " and " + column + " like '" + text + "%' ": the documents whose column begins with the text.
Criterion prefix(std::string (*read)(const frmSearch&), const std::string& column, bool always = false) {
  // Only the two number prefixes of types 6 and 400 pass always = true; every other call keeps the
  // default false. For example, prefix(textOf_TxtPurchaseID, "[Purchase].[Purchase_ID]") supplies
  // the opening " and [Purchase].[Purchase_ID] like '" and the closing "%' ".
  return text(read, " and " + column + " like '", "%' ", always);
}

// The shops of the order behind a document.
Criterion orderShops() {
  // Both conditions test [Orders] columns, so this fits only entries whose From text joins
  // [Orders]: types 1, 7 and 290/300. Types 7 and 290/300 reach [Orders] through a LEFT JOIN.
  // Picks are read 10 wide here, where the shop-side documents read 8.
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [Orders].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [Orders].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ");
}

// Goods picks matched on the document's own goods column; the brand rights as everywhere.
Criterion goodsOf(const std::string& column) {
  // The pick condition uses the caller's goods column, so types 1 and 290/300 each test their own
  // goods line. The rights condition always names [Goods].[Brand], so the From text must join
  // [Goods]; both callers do, through a LEFT JOIN.
  return pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
              " and " + column + " IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
              " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ");
}

// Shop picks of the shop-side supplier documents: shop codes read 8 bytes wide, and the rights
// condition closes without the blank before its bracket.
Criterion shopsOfShopDocuments() {
  // Used by types 400 and 420, whose From texts join [Customer] by that name. Both of its
  // conditions name [Customer].Customer_ID, unlike orderShops, which goes through [Orders]. The
  // pick closes with " ) " and the rights test closes with "') ", without the blank that
  // orderShops keeps before its bracket.
  return pick(&frmSearch::listSelCust, 8, &QueryState::SelCustTable,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "') ");
}

// The document kind a two-kind builder serves: " and <table>.Type=" + the variant.
Criterion variantKind(const std::string& column) {
  // The column is captured by value and c.variant is read when the criterion is applied, so one
  // description can serve both of its type numbers. For example, column "OrderCancel.Type" with
  // variant 1 writes " and OrderCancel.Type=1". No blank follows the number, so any text appended
  // after it must begin with one.
  return custom([column](BuildContext& c) { c.criteria += " and " + column + "=" + std::to_string(c.variant); });
}

// The From text is given in three ways: a fixed piece list; a list reshaped by indented and
// followedBy; or, for type 19 only, a fromText lambda that picks its joins by edition each time it
// runs. Entries whose From already ends in a WHERE (types 4 and 430) use Assembly::Appended.
// Entries 400, 420 and 440 give their type test in typeCondition with Assembly::TypedWhere
// instead. Type 470 is the only entry here without a sizeTable.
std::vector<BuilderDescription> make() {
  // Filled by value with one description per push_back, in the order written below.
  std::vector<BuilderDescription> b;

  // Type 1, 订货单.
  b.push_back({
      .types = {1},
      .sizeTable = "[orderdetail]",
      .from = {" From [Orders] INNER JOIN ",
               "[OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN ",
               "[orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN ",
               "[Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [orderDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] "},
      .criteria = {orderShops(), goodsOf("[OrderGoods].Goods_No"), deliverRange("[OrderGoods].[deliver_date]"),
                   orderRange("[Orders].[Order_date]"), postRange("[Orders].[PostedDate]"), orderType(),
                   text(textOf_cmbAuditer, " And [Orders].[PostUser]='"),
                   invoiceKind(" And [Orders].[Flag]=1 ", " And [Orders].[Flag]=0 "),
                   text(textOf_cboSaleMan, " And [Orders].[operator]='"), audit("Orders")},
  });

  // Type 2, 申请单.
  b.push_back({
      .types = {2},
      .sizeTable = "[Applydetail]",
      .from = {" From [Apply] INNER JOIN ",
               "[ApplyGoods] ON [Apply].[ApplyID] = [ApplyGoods].[ApplyID] INNER JOIN ",
               "[ApplyDetail] ON [ApplyGoods].[ApplyGoodsID]=[ApplyDetail].[ApplyGoodsID] LEFT JOIN ",
               "[Goods] ON [ApplyGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ApplyDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] ON [Apply].[Warehouse_No]=[WareHouse].[Warehouse_No] "},
      .criteria = {W(), G(), deliverRange("[ApplyGoods].[deliverdate]"), orderRange("[Apply].[ApplyDate]"),
                   postRange("[Apply].[PostedDate]"), text(textOf_cmbAuditer, " And [Apply].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Apply].[operator]='"), audit("Apply")},
  });

  // Type 7, 申请单(附件): the request with the orders it was made for.
  b.push_back({
      .types = {7},
      .sizeTable = "[Applydetail]",
      .from = {" From [Apply] INNER JOIN ",
               "[ApplyGoods] ON [Apply].[ApplyID] = [ApplyGoods].[ApplyID] INNER JOIN ",
               "[ApplyDetail] ON [ApplyGoods].[ApplyGoodsID]=[ApplyDetail].[ApplyGoodsID] LEFT JOIN ",
               "[Goods] ON [ApplyGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ApplyDetail].[Colorid]=[DictColor].[ColorId] LEFT jOIN ",
               "[WareHouse] ON [Apply].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT jOIN ",
               // The order line of the same goods: matching the request alone would count every
               // request line once per order line of the request.
               "[OrderGoods] ON [OrderGoods].[ApplyID]=[Apply].[ApplyID] And [OrderGoods].[Goods_No]=[ApplyGoods].[Goods_No] LEFT jOIN ",
               "[Orders] ON [Orders].[OrderID]=[Ordergoods].[OrderID]  LEFT JOIN ",
               "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_id]"},
      .criteria = {orderShops(), W(), G(), deliverRange("[ApplyGoods].[deliverdate]"),
                   orderRange("[Apply].[ApplyDate]"), postRange("[Apply].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [Apply].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Apply].[operator]='"), audit("Apply")},
  });

  // Type 3, 采购单. The company condition needs the company page, which only users with company rights
  // set up see.
  b.push_back({
      .types = {3},
      .sizeTable = "[Purchasedetail]",
      .from = indented(
          17,
          {" From [Purchase] INNER JOIN [PurchaseGoods] ON [Purchase].[Purchase_ID] = [PurchaseGoods].[Purchase_ID] ",
           "INNER JOIN [PurchaseDetail] ON [PurchaseGoods].[PurchaseGoodsID]=[PurchaseDetail].[PurchaseGoodsID] ",
           "LEFT  JOIN [Goods] ON [PurchaseGoods].[Goods_no]=[Goods].[Goods_no] ",
           "LEFT  JOIN [DictColor] ON [PurchaseDetail].[Colorid]=[DictColor].[ColorId] ",
           "LEFT  JOIN [WareHouse] ON [PurchaseGoods].[Warehouse_No]=[WareHouse].[Warehouse_No] ",
           "LEFT  JOIN [Supply] ON [Purchase].[Supply_No]=[Supply].[Supply_No] ",
           "LEFT  JOIN [Company] ON [Purchase].[Company_ID]=[Company].[Company_ID]  ",
           "LEFT  JOIN [DictCurrency] ON [Purchase].[Currency]=[DictCurrency].[Currency]  "}),
      .criteria = {S(), C(true), G(), deliverRange("[PurchaseGoods].[Deliver_Date]"),
                   orderRange("[Purchase].[Purch_Date]"), postRange("[Purchase].[PostedDate]"),
                   prefix(textOf_TxtPurchaseID, "[Purchase].[Purchase_ID]"),
                   text(textOf_cmbAuditer, " And [Purchase].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [Purchase].[Kind]='"),
                   invoiceKind(" And [Purchase].[Flag]=1 ", " And [Purchase].[Flag]=0 "), audit("Purchase", false)},
  });

  // Type 4, 仓库收货单（采购来货）: receipts of purchased goods (receipt type 1). The editions keep different
  // second dates: the purchase date (1), the date last changed (0), none otherwise; only edition 1
  // looks receipts up by purchase number.
  b.push_back({
      .types = {4},
      .sizeTable = "[pureceiptdetail]",
      .from = followedBy(
          indented(
              18,
              {" FROM [PuReceipt] INNER JOIN [PuReceiptGoods] ON [PuReceipt].[PureceiptID] = [PuReceiptGoods].[PureceiptID] ",
               "INNER JOIN [PuReceiptDetail] ON [PuReceiptGoods].[PuReceiptGoodsID]=[PuReceiptDetail].[PuReceiptGoodsID] ",
               "LEFT  JOIN [Goods] ON [PuReceiptGoods].[Goods_no]=[Goods].[Goods_no] ",
               "LEFT  JOIN [DictColor] ON [PuReceiptDetail].[Colorid]=[DictColor].[ColorId] ",
               "LEFT  JOIN [WareHouse] ON [PuReceipt].[Warehouse_No]=[WareHouse].[Warehouse_No] ",
               "LEFT  JOIN [Arrival] ON [PuReceipt].[ArrivalID]=[Arrival].[ArrivalID] ",
               "LEFT  JOIN [Purchase] ON [PuReceipt].[Purchase_ID]=[Purchase].[Purchase_ID] ",
               "LEFT  JOIN [Supply] ON [PuReceipt].[Supply_No]=[Supply].[Supply_No] ",
               "LEFT  JOIN [Company] ON [PuReceipt].[Company_ID]=[Company].[Company_ID] ",
               "LEFT  JOIN [DictCurrency] ON [PuReceipt].[Currency]=[DictCurrency].[Currency] "}),
          " WHERE [PuReceipt].[Type]=1 "),
      .criteria = {W(), C(false), G(), S(), deliverRange("[PuReceipt].[Receipt_Date]"),
                   when([](const BuildContext&) { return edition(1); }, orderRange("[Purchase].[Purch_Date]")),
                   when([](const BuildContext&) { return edition(0); }, orderRange("[PuReceipt].[Modi_Date]")),
                   postRange("[PuReceipt].[PostedDate]"), text(textOf_cmbAuditer, " And [PuReceipt].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PuReceipt].[operator]='"),
                   prefix(textOf_txtOther1, "[PuReceipt].[PureceiptID]"),
                   when([](const BuildContext&) { return edition(1); },
                        prefix(textOf_txtOther2, "[Purchase].[Purchase_ID]")),
                   audit("PuReceipt", false)},
      .assembly = Assembly::Appended,
  });

  // Type 6, 厂家到货通知. The two number prefixes are always written, so notices without a number or
  // without a purchase never show.
  b.push_back({
      .types = {6},
      .sizeTable = "[ArrivalDetail]",
      .from = {" From [Arrival] INNER JOIN ",
               "[ArrivalGoods] ON [Arrival].[ArrivalID] = [ArrivalGoods].[ArrivalID] INNER JOIN ",
               "[ArrivalDetail] ON [ArrivalGoods].[ArrivalGoodsID]=[ArrivalDetail].[ArrivalGoodsID] LEFT JOIN ",
               "[Goods] ON [ArrivalGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ArrivalDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[WareHouse] ON [Arrival].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN ",
               "[Purchase] ON [Purchase].[Purchase_ID]=[Arrival].[Purchase_ID] LEFT JOIN ",
               "[Supply] ON [Supply].[Supply_no]=[Purchase].[Supply_no] "},
      .criteria = {S(), W(), G(), deliverRange("[Arrival].[esti_Date]"), orderRange("[Purchase].[Purch_Date]"),
                   postRange("[Arrival].[PostedDate]"), prefix(textOf_txtOther1, "[Arrival].[ArrivalID]", true),
                   prefix(textOf_TxtPurchaseID, "[Arrival].[Purchase_ID]", true),
                   prefix(textOf_cmbAuditer, "[Arrival].[PostUser]"), prefix(textOf_cboSaleMan, "[Arrival].[Operator]"),
                   audit("Arrival", false)},
  });

  // Type 14, 采购退货通知单.
  b.push_back({
      .types = {14},
      .sizeTable = "[PuReNoticedetail]",
      .from = indented(
          19,
          {" From [PuReNotice] INNER JOIN [PuReNoticeGoods] ON [PuReNoticeGoods].[PuReNoticeID]=[PuReNotice].[PuReNoticeID] ",
           "INNER JOIN [PuReNoticeDetail] ON [PuReNoticeDetail].[PuReNoticeGoodsId]=[PuReNoticeGoods].[PuReNoticeGoodsID] ",
           "LEFT  JOIN [Purchase] ON [PuReNotice].[Purchase_ID]=[Purchase].[Purchase_ID] ",
           "LEFT  JOIN [Goods] ON [PuReNoticeGoods].[Goods_no]=[Goods].[Goods_no] ",
           "LEFT  JOIN [DictColor] ON [PuReNoticeDetail].[ColorID]=[DictColor].[ColorID] ",
           "LEFT  JOIN [WareHouse] ON [PuReNotice].[WareHouse_no]=[WareHouse].[WareHouse_no] ",
           "LEFT  JOIN [Supply] ON [PuReNotice].[supply_no]=[Supply].[Supply_no] ",
           "LEFT  JOIN [Company] ON [PuReNotice].[Company_ID]=[Company].[Company_ID]"}),
      .criteria = {S(), W(), C(false), G(), deliverRange("[PuReNotice].[Esti_Date]"),
                   orderRange("[Purchase].[PostedDate]"), prefix(textOf_TxtPurchaseID, "[Purchase].[Purchase_ID]"),
                   text(textOf_cmbAuditer, " And [PuReNotice].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PuReNotice].[operator]='"), audit("PuReNotice", false)},
  });

  // Type 19, 采购退货单. Edition 1 returns against purchases and finds the supplier through the
  // purchase; the other editions take the supplier of the return itself.
  b.push_back({
      .types = {19},
      .sizeTable = "[PuReturndetail]",
      .fromText =
          [](const BuildContext&) {
            // These five pieces are shared by every edition. The second piece ends with two
            // blanks, and the Warehouse join compares the columns in the order [Warehouse] then
            // [PuReturn].
            std::vector<std::string> pieces = {
                " From [PuReturn] INNER JOIN [PuReturnGoods] ON [PuReturn].[PuReturnID] = [PuReturnGoods].[PuReturnID] ",
                "INNER JOIN [PuReturnDetail] ON [PuReturnGoods].[PuReturnGoodsID]=[PuReturnDetail].[PuReturnGoodsID]  ",
                "LEFT JOIN [Goods] ON [PuReturnGoods].[Goods_no]=[Goods].[Goods_no] ",
                "LEFT JOIN [DictColor] ON [PuReturnDetail].[Colorid]=[DictColor].[ColorId] ",
                "LEFT JOIN [WareHouse] ON [Warehouse].[Warehouse_no]=[PuReturn].[WareHouse_no] "};
            // Because this sits inside fromText, the edition test runs each time the From text is
            // requested. It is not fixed when the description is built. Edition 1 adds three joins
            // here and the other editions add one, which gives 10 or 8 pieces once the two shared
            // joins below are added.
            if (edition(1)) {
              // [Purchase] is joined only in edition 1. That edition's supplier, and the
              // PurchaseGoods join below, both reach their rows through it.
              pieces.push_back("LEFT JOIN [Purchase] ON [PuReturn].[Purchase_ID]=[Purchase].[Purchase_ID] ");
              // In edition 1, Supply is reached through the purchase, so a return whose
              // Purchase_ID matches no purchase gets null supplier columns from this LEFT JOIN.
              pieces.push_back("LEFT JOIN [Supply] ON [Purchase].[Supply_no]=[Supply].[Supply_no] ");
              // The join matches on the goods number as well as the purchase, so each return line
              // meets only the purchase lines of the same goods rather than every line of the
              // purchase. The 27 blanks sit in the middle of this piece; indented later also puts
              // 17 blanks at its start.
              pieces.push_back(
                  "LEFT JOIN [PurchaseGoods] ON [PurchaseGoods].[Purchase_ID]=[Purchase].[Purchase_ID] And " +
                  std::string(27, ' ') + "[PurchaseGoods].[Goods_no]=[PuReturnGoods].[Goods_no] ");
            } else {
              // Outside edition 1 there is no [Purchase] join at all, so a condition naming
              // [Purchase] would not fit these editions. The rights condition written for type 19
              // tests [PuReturn].[Supply_No], a column present in both variants.
              pieces.push_back("LEFT JOIN [Supply] ON [PuReturn].[Supply_No]=[Supply].[Supply_No] ");
            }
            // Company and DictCurrency are pushed after the edition branch, so they come last in
            // both variants. The Company piece has no trailing blank, but the 17 blanks that
            // indented puts before the DictCurrency piece keep the two joins apart.
            pieces.push_back("LEFT JOIN [Company] ON [PuReturn].[Company_ID]=[Company].[Company_ID]");
            // This final piece ends without a blank, so whatever is appended after the From text
            // must start with its own blank. The conditions written out in this file do.
            pieces.push_back("LEFT JOIN [DictCurrency] ON [PuReturn].[Currency]=[DictCurrency].[Currency]");
            // The pieces are indented by 17 blanks and then joined, so fromText returns a single
            // string where other entries return a vector. In edition 1, pieces 1 through 9 of the
            // 10 get the blanks; in the other editions, pieces 1 through 7 of the 8 do.
            return joined(indented(17, std::move(pieces)));
          },
      // Edition 1 narrows the purchase's supplier; the return names its own, which the supplier
      // rights hold too.
      .criteria = {G(), W(), C(false), S(),
                   when([](const BuildContext&) { return edition(1); },
                        rightsOnly(&QueryState::RightSupplyOn,
                                   " and [PuReturn].[Supply_No] IN (SELECT Supply_No FROM RightSupply WHERE UserNo='",
                                   "') ", &frmSearch::ListSelSupply)),
                   deliverRange("[PuReturn].[Receipt_date]"),
                   orderRange("[PuReturn].[Modi_Date]"), postRange("[PuReturn].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [PuReturn].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PuReturn].[operator]='"),
                   text(textOf_txtOther1, " and [PuReturn].[PuRenoticeID]='"), audit("PuReturn")},
  });

  // Types 290 and 300, 订货单取消 and 订货单取消(关联采购单): the cancellation kind is the variant (0 plain, 1
  // tied to a purchase).
  b.push_back({
      .types = {290, 300},
      .sizeTable = "[OrderCancelDetail]",
      .from =
          {" From [OrderCancel] INNER JOIN ",
           "[OrderCancelGoods] ON [OrderCancel].[OrderCancelID] = [OrderCancelGoods].[OrderCancelID] INNER JOIN ",
           "[OrderCancelDetail] ON [OrderCancelGoods].[OrderCancelGoodsID]=[OrderCancelDetail].[OrderCancelGoodsID] LEFT JOIN ",
           "[Orders] ON [OrderCancel].OrderID=[Orders].OrderID LEFT JOIN ",
           "[OrderGoods] ON [OrderCancel].OrderID=[OrderGoods].OrderID And [OrderCancelGoods].Goods_No=[OrderGoods].Goods_No LEFT JOIN ",
           "[Goods] ON [OrderCancelGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
           "[DictColor] ON [OrderCancelDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
           "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] ",
           " LEFT JOIN [Purchase] ON OrderGoods.Purchase_ID = Purchase.Purchase_ID ",
           " LEFT JOIN Supply ON Purchase.Supply_No = Supply.Supply_No"},
      .criteria = {orderShops(), goodsOf("[OrderCancelGoods].Goods_No"), orderRange("[OrderCancel].[Cancel_date]"),
                   postRange("[OrderCancel].[PostedDate]"), text(textOf_cmbAuditer, " And [OrderCancel].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [OrderCancel].[operator]='"), audit("OrderCancel"),
                   variantKind("OrderCancel.Type")},
  });

  // Types 310 and 320, 采购单取消 and 采购单取消(关联订货单): the kind is the variant as above.
  b.push_back({
      .types = {310, 320},
      .sizeTable = "[PurchaseCancelDetail]",
      .from =
          {" From [PurchaseCancel] INNER JOIN ",
           "[PurchaseCancelGoods] ON [PurchaseCancel].[PurchaseCancelID] = [PurchaseCancelGoods].[PurchaseCancelID] INNER JOIN ",
           "[PurchaseCancelDetail] ON [PurchaseCancelGoods].[PurchaseCancelGoodsID]=[PurchaseCancelDetail].[PurchaseCancelGoodsID] LEFT JOIN ",
           "[Goods] ON [PurchaseCancelGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
           "[DictColor] ON [PurchaseCancelDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
           "[Purchase] ON [Purchase].[Purchase_ID]=[PurchaseCancel].[Purchase_ID] LEFT JOIN ",
           // The purchase and order lines of the cancelled goods: the purchase alone would repeat
           // every cancelled line once per line of the purchase and price it with other goods.
           "[PurchaseGoods] ON [Purchase].[Purchase_ID]=[PurchaseGoods].[Purchase_ID] And "
           "[PurchaseGoods].[Goods_No]=[PurchaseCancelGoods].[Goods_No] LEFT JOIN ",
           "[WareHouse] ON [PurchaseGoods].[Warehouse_No]=[WareHouse].[Warehouse_No] LEFT JOIN ",
           "[Supply] ON [Purchase].[Supply_No]=[Supply].[Supply_No] ",
           " LEFT JOIN OrderGoods ON PurchaseCancel.Purchase_ID = OrderGoods.Purchase_ID And "
           "OrderGoods.Goods_No = PurchaseCancelGoods.Goods_No ",
           " LEFT JOIN Orders ON Orders.OrderID = OrderGoods.OrderID",
           " LEFT JOIN Customer ON Orders.Customer_ID = Customer.Customer_ID"},
      // The shop is that of the order a cancelled purchase was made for; a purchase of no order
      // has none.
      .criteria = {S(), G(), rightsOrNoKey(&QueryState::RightCustOn, "[Orders].[Customer_ID]", "RightCust", "Customer_ID"),
                   orderRange("[PurchaseCancel].[Cancel_Date]"), postRange("[PurchaseCancel].[PostedDate]"),
                   prefix(textOf_TxtPurchaseID, "[PurchaseCancel].[Purchase_ID]"),
                   text(textOf_cmbAuditer, " And [PurchaseCancel].[PostUser]='"), audit("PurchaseCancel", false),
                   variantKind("PurchaseCancel.Type")},
  });

  // Type 400, 店铺厂家到货通知单: supplier arrival notices addressed to shops (arrival type 2).
  b.push_back({
      .types = {400},
      .sizeTable = "[ArrivalDetail]",
      .from = {" From [Arrival] INNER JOIN ",
               "[ArrivalGoods] ON [Arrival].[ArrivalID] = [ArrivalGoods].[ArrivalID] INNER JOIN ",
               "[ArrivalDetail] ON [ArrivalGoods].[ArrivalGoodsID]=[ArrivalDetail].[ArrivalGoodsID] LEFT JOIN ",
               "[Goods] ON [ArrivalGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ArrivalDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [Arrival].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[Purchase] ON [Purchase].[Purchase_ID]=[Arrival].[Purchase_ID] LEFT JOIN ",
               "[Supply] ON [Supply].[Supply_no]=[Purchase].[Supply_no] "},
      .criteria = {S(), shopsOfShopDocuments(), G(), deliverRange("[Arrival].[esti_Date]"),
                   orderRange("[Purchase].[Purch_Date]"), postRange("[Arrival].[PostedDate]"),
                   prefix(textOf_txtOther1, "[Arrival].[ArrivalID]", true),
                   prefix(textOf_TxtPurchaseID, "[Arrival].[Purchase_ID]", true),
                   prefix(textOf_cmbAuditer, "[Arrival].[PostUser]"), prefix(textOf_cboSaleMan, "[Arrival].[Operator]"),
                   audit("Arrival", false)},
      .assembly = Assembly::TypedWhere,
      .typeCondition = " WHERE [Arrival].[Type]=2 ",
  });

  // Type 420, 店铺采购退货通知单: return notices of shops (notice type 2), listed also when no condition
  // applies.
  b.push_back({
      .types = {420},
      .sizeTable = "[PuReNoticedetail]",
      .from =
          {" From [PuReNotice] INNER JOIN ",
           "[PuReNoticeGoods] ON [PuReNoticeGoods].[PuReNoticeID]=[PuReNotice].[PuReNoticeID] INNER JOIN ",
           "[PuReNoticeDetail] ON [PuReNoticeDetail].[PuReNoticeGoodsId]=[PuReNoticeGoods].[PuReNoticeGoodsID] LEFT JOIN ",
           "[Purchase] ON [PuReNotice].[Purchase_ID]=[Purchase].[Purchase_ID] LEFT JOIN ",
           "[Goods] ON [PuReNoticeGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
           "[DictColor] ON [PuReNoticeDetail].[ColorID]=[DictColor].[ColorID] LEFT JOIN ",
           "[Customer] ON [PuReNotice].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
           "[Supply] ON [PuReNotice].[supply_no]=[Supply].[Supply_no] "},
      .criteria = {S(), shopsOfShopDocuments(), G(), deliverRange("[PuReNotice].[Esti_Date]"),
                   orderRange("[Purchase].[PostedDate]"), prefix(textOf_TxtPurchaseID, "[Purchase].[Purchase_ID]"),
                   text(textOf_cmbAuditer, " And [PuReNotice].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [PuReNotice].[operator]='"), audit("PuReNotice", false)},
      .assembly = Assembly::TypedWhere,
      .typeCondition = " WHERE [PuReNotice].[Type]=2 ",
      .typeConditionAlways = true,
  });

  // Type 430, 店铺厂家到货单: goods shops received straight from suppliers (shop receipt type 3).
  b.push_back({
      .types = {430},
      .sizeTable = "[ShopTindetail]",
      .from = followedBy(
          indented(6, {" From [ShopTin] INNER JOIN ",
                       "[ShopTinGoods] ON [ShopTin].[ShopTinID] = [ShopTinGoods].[ShopTinID] INNER JOIN ",
                       "[ShopTinDetail] ON [ShopTinGoods].[ShopTinGoodsID]=[ShopTinDetail].[ShopTinGoodsID] LEFT JOIN ",
                       "[Goods] ON [ShopTinGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
                       "[DictColor] ON [ShopTinDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
                       "[Customer] ON [ShopTin].[TinShop]=[Customer].[Customer_Id] LEFT JOIN ",
                       "[Supply] ON [ShopTin].[Supply_No]=[Supply].[Supply_no] LEFT JOIN ",
                       "[price] ON [ShopTin].[TinShop]=[Price].[CUstomer_ID] And ",
                       "[ShopTinGoods].[Goods_no]=[Price].[Goods_no] LEFT JOIN ",
                       "[Company] ON [ShopTin].[Company_ID]=[Company].[Company_ID] "}),
          " WHERE [ShopTin].Type=3 "),
      .criteria = {G(), C(false), S(8), K(" )"), deliverRange("[ShopTin].[Tin_date]"),
                   orderRange("[ShopTin].[PostedDate]"), text(textOf_cmbAuditer, " And [ShopTin].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [ShopTin].[operator]='"), audit("ShopTin")},
      .assembly = Assembly::Appended,
  });

  // Type 440, 店铺采购退货单: shops' returns to suppliers (return type 2), listed also when no condition
  // applies.
  b.push_back({
      .types = {440},
      .sizeTable = "[DealeReturnDetail]",
      .from = indented(
          6,
          {" From [DealeReturn] INNER JOIN ",
           "[DealeReturnGoods] ON [DealeReturn].[DealeReturnID] = [DealeReturnGoods].[DealeReturnID] INNER JOIN ",
           "[DealeReturnDetail] ON [DealeReturnGoods].[DealeReturnGoodsID]=[DealeReturnDetail].[DealeReturnGoodsID]  LEFT JOIN ",
           "[Goods] ON [DealeReturnGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
           "[DictColor] ON [DealeReturnDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
           "[Customer] ON [DealeReturn].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
           "[Supply] ON [DealeReturn].[Supply_no]=[Supply].[Supply_no] LEFT JOIN ",
           "[Price] ON [Price].[Customer_ID]=[DealeReturn].[Customer_ID] And ",
           "[Price].[Goods_no]=[DealeReturnGoods].[Goods_no] LEFT JOIN ",
           "[Company] ON [Company].[Company_ID]=[DealeReturn].[Company_ID] "}),
      .criteria = {G("' ) "), C(false), S(8), K(" )"), deliverRange("[DealeReturn].[Return_date]"),
                   orderRange("[DealeReturn].[Modi_Date]"), postRange("[DealeReturn].[PostedDate]"),
                   text(textOf_cmbAuditer, " And [DealeReturn].[PostUser]='"),
                   text(textOf_cboSaleMan, " And [DealeReturn].[operator]='"),
                   text(textOf_txtOther1, " and [DealeReturn].[PuDealeReturnID]='"), audit("DealeReturn")},
      .assembly = Assembly::TypedWhere,
      .typeCondition = " WHERE [DealeReturn].[Type]=2 ",
      .typeConditionAlways = true,
  });

  // Type 470, 采购预算: the budget lines of the brands the user may see.
  b.push_back({.types = {470},
               .from = {" From [Pubudget]  "},
               .criteria = {rightsOnly(&QueryState::RightBrandOn,
                                       " and [Pubudget].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ")}});

  // The descriptions are returned by value; the only caller keeps them in a static.
  return b;
}

}  // namespace

// Each call returns the same list, built the first time it runs.
const std::vector<BuilderDescription>& orderPurchaseBuilders() {
  // A function-local static is initialized once, on the first call, and C++11 makes that
  // initialization thread-safe. The fixed piece lists are therefore frozen from then on.
  // Edition-dependent parts still follow later changes because they are lambdas that read state()
  // when they run.
  static const std::vector<BuilderDescription> builders = make();
  // The returned reference stays valid for the rest of the program, because the vector has static
  // storage duration.
  return builders;
}

}  // namespace vq
