// Report queries of the orders and purchasing documents.
#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

// The order type: an edition other than 0 leaves futures orders out unless a type is chosen.
Criterion orderType() {
  return custom([](BuildContext& c) {
    std::string t = trimmed(c.form.cboOrderType.text());
    if (t.empty() && state().Edition != 0) c.criteria += " and [Orders].[Type] <> '期货'";
    else if (!t.empty()) c.criteria += " and [Orders].[Type] = '" + quoted(t) + "' ";
  });
}

bool edition(int e) { return state().Edition == e; }

// The From text of a statement laid out over several source lines: every piece after the first
// carries the indentation of its line, `blanks` blanks.
std::vector<std::string> indented(int blanks, std::vector<std::string> pieces) {
  for (size_t i = 1; i < pieces.size(); ++i) pieces[i].insert(0, std::string(blanks, ' '));
  return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
  std::string text;
  for (const std::string& piece : pieces) text += piece;
  return text;
}

// " and " + column + " like '" + text + "%' ": the documents whose column begins with the text.
Criterion prefix(std::string (*read)(const frmSearch&), const std::string& column, bool always = false) {
  return text(read, " and " + column + " like '", "%' ", always);
}

// The shops of the order behind a document.
Criterion orderShops() {
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [Orders].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [Orders].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ");
}

// Goods picks matched on the document's own goods column; the brand rights as everywhere.
Criterion goodsOf(const std::string& column) {
  return pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
              " and " + column + " IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
              " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ");
}

// Supplier picks without a rights condition (the shop-side supplier documents).
Criterion picksOfSuppliers() {
  return pick(&frmSearch::ListSelSupply, 10, &QueryState::SelSupplyTable,
              " and [Supply].Supply_No IN (SELECT Supply_No FROM ", " ) ", nullptr, "", "");
}

// Shop picks of the shop-side supplier documents: shop codes read 8 bytes wide, and the rights
// condition closes without the blank before its bracket.
Criterion shopsOfShopDocuments() {
  return pick(&frmSearch::listSelCust, 8, &QueryState::SelCustTable,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "') ");
}

// The document kind a two-kind builder serves: " and <table>.Type=" + the variant.
Criterion variantKind(const std::string& column) {
  return custom([column](BuildContext& c) { c.criteria += " and " + column + "=" + std::to_string(c.variant); });
}

std::vector<BuilderDescription> make() {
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
      .criteria = {pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Orders].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
                        " and [Orders].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) "),
                   pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
                        " and [OrderGoods].Goods_No IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
                        " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') "),
                   deliverRange("[OrderGoods].[deliver_date]"),
                   orderRange("[Orders].[Order_date]"),
                   postRange("[Orders].[PostedDate]"),
                   orderType(),
                   text(textOf_cmbAuditer, " And [Orders].[PostUser]='"),
                   invoiceKind(" And [Orders].[Flag]=1 ", " And [Orders].[Flag]=0 "),
                   text(textOf_cboSaleMan, " And [Orders].[operator]='"),
                   audit("Orders")},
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

  return b;
}

}  // namespace

const std::vector<BuilderDescription>& orderPurchaseBuilders() {
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
