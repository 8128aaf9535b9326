// Report queries of the shop documents: shop transfers in and out, transfer notices, channel
// transfers, retail sales, shop receipts and return receipts, return notices, shop returns, shop
// stock history and counts, exchange adjustments and the return-to-warehouse and repair
// documents.
#include <deque>
#include <string>
#include <vector>

#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

// One side of a shop transfer: the receiving shops of `ListShopTinSel` (selection table
// SelCustTable) or the sending shops of `ListShopToutSel` (SelCustTable2). Picks narrow by the
// selection table; no picks and restricted shops narrow by the user's RightCust rows.
Criterion transferShops(ListBox frmSearch::*list, std::string QueryState::*table, std::string member,
                        std::string rights) {
  // Every transfer picker reads keys of width 10, the width SelectionKey cuts from each list line.
  // The selection-table test is closed by " ) ". The rights test ends at UserNo=' and is closed by
  // a quote followed by " ) ". Only the member text and the rights text differ between the
  // receiving side and the sending side.
  return pick(list, 10, table, std::move(member), " ) ", &QueryState::RightCustOn, std::move(rights), "' ) ");
}

// For header "ShopMove" the member text becomes " and [ShopMove].TInShop IN (SELECT Customer_ID
// FROM ". It matches the receiving shop of that header against the ListShopTinSel picks kept in
// SelCustTable.
Criterion receivingShops(const std::string& header) {
  // The rights subquery renames Customer_ID as TinShop. An IN test compares by position, so the
  // alias only names the column, and the header's [TinShop] is what gets tested.
  return transferShops(&frmSearch::ListShopTinSel, &QueryState::SelCustTable,
                       " and [" + header + "].TInShop IN (SELECT Customer_ID FROM ",
                       " and [" + header + "].[TinShop] IN (SELECT Customer_ID As TinShop FROM RightCust WHERE UserNo='");
}

// This mirrors receivingShops for the sending side: the header's ToutShop is tested against the
// ListShopToutSel picks. Those picks go to SelCustTable2, so types 18 and 210 can fill and test
// both shop sides in one query.
Criterion sendingShops(const std::string& header) {
  // For header "ShopApplyOut" the rights text reads " and [ShopApplyOut].[ToutShop] IN (SELECT
  // Customer_ID As ToutShop FROM RightCust WHERE UserNo='".
  return transferShops(&frmSearch::ListShopToutSel, &QueryState::SelCustTable2,
                       " and [" + header + "].TOutShop IN (SELECT Customer_ID FROM ",
                       " and [" + header + "].[ToutShop] IN (SELECT Customer_ID As ToutShop FROM RightCust WHERE UserNo='");
}

// Goods picks matched on the document's own goods column; the brand rights as everywhere.
Criterion goodsOf(const std::string& column) {
  // Goods keys are 15 bytes wide and go to SelGoodsTable. The picks test follows the caller's
  // column, e.g. "[ScBackstoreGoods].Goods_No" for type 1000. The rights test always names
  // [Goods].[Brand], so a document that uses this criterion must join Goods, as repairDocument
  // does.
  return pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
              " and " + column + " IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
              " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ");
}

// Shops of the document header `header` (the repair and return-to-warehouse documents).
Criterion shopsOf(const std::string& header) {
  // These shop picks come from listSelCust and share SelCustTable with the receiving-shop picker;
  // no builder in this file uses both. For header "ScRushAcctCust" the picks test reads " and
  // [ScRushAcctCust].Customer_ID IN (SELECT Customer_ID FROM ".
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [" + header + "].Customer_ID IN (SELECT Customer_ID FROM ", " ) ", &QueryState::RightCustOn,
              " and [" + header + "].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ");
}

// Only the opening text, which stops at the quote, is passed, and the auditor box supplies the
// value. For header "Renotice" the text is " And [Renotice].[PostUser]='".
Criterion auditor(const std::string& header) { return text(textOf_cmbAuditer, " And [" + header + "].[PostUser]='"); }
// This has the same form as auditor, but reads the salesman box and tests the header's operator
// column.
Criterion operatorOf(const std::string& header) {
  // For header "Check" the text is " And [Check].[operator]='".
  return text(textOf_cboSaleMan, " And [" + header + "].[operator]='");
}

// Retail sales: the sale kind as the list shows it (untrimmed) and the shift.
Criterion saleKind() {
  // custom hands the lambda the build context, so it can append to c.criteria itself where a
  // criterion is more than a prefix followed by box text.
  return custom([](BuildContext& c) {
    // The value is kept untrimmed: the Status literal is the list text as shown, trailing spaces
    // included, and only the emptiness test trims it.
    const std::string& kind = c.form.CmbSaleType.text();
    // A box holding only spaces counts as empty and adds nothing to the criteria.
    if (trimmed(kind).empty()) return;
    // quoted doubles apostrophes, so a kind typed as O'Neil ends up in the literal as 'O''Neil'.
    // No trailing space follows the closing quote.
    c.criteria += " AND [CheckGoods].Status='" + quoted(kind) + "'";
  });
}

// Unlike saleKind, the shift text is trimmed before it is compared, and ClassName carries no table
// prefix.
Criterion shift() {
  return custom([](BuildContext& c) {
    std::string t = trimmed(c.form.cboOrderType.text());
    // An empty or all-space shift box leaves the criteria as they were.
    if (t.empty()) return;
    // With box text " Early " the appended criterion is " AND ClassName='Early'".
    c.criteria += " AND ClassName='" + quoted(t) + "'";
  });
}

// The receipts of returns: the return-notice box narrows to the receipts of the shop returns made
// for that notice (the receipt names its shop return, the shop return its notice).
Criterion returnNotice() {
  // The notice number is reached in two steps: it keeps the receipts whose DealeReturnID belongs
  // to a shop return carrying that RenoticeID. Here text receives the closing "') " as well, so
  // notice N1 ends the clause with RenoticeID='N1') .
  return text(textOf_txtOther1,
              " and [PuReceipt].[DealeReturnID] IN (SELECT DealeReturnID FROM DealeReturn WHERE RenoticeID='", "') ");
}

// The repair and return-to-warehouse documents: header h, its goods and detail lines, key k,
// goods-line key kg and document date d; the shop documents name the shop, the factory documents
// the supplier.
BuilderDescription repairDocument(int type, const std::string& h, const std::string& k, const std::string& kg,
                                  const std::string& d, bool factory) {
  // The fields are filled one by one from the arguments. assembly keeps its default, like every
  // type in this file whose joins end without a WHERE clause of their own.
  BuilderDescription b;
  // Each description holds one type, and this helper serves six of them.
  b.types = {type};
  // The descriptions live as long as the program; so do the names of their detail tables.
  static std::deque<std::string> sizeTables;
  // sizeTable keeps only a pointer to its text, so the text must outlive the description. A static
  // deque gives that, because emplace_back never moves strings already stored there. A vector's
  // growth would move them and leave the earlier pointers dangling. For 1010 the stored text is
  // "[ScBackfactoryDetail]".
  b.sizeTable = sizeTables.emplace_back("[" + h + "Detail]").c_str();
  // The header joins its goods lines on k, and the goods lines join the detail lines on kg. Goods
  // and DictColor follow, then Supply on Supply_No for factory documents or Customer on
  // Customer_Id for shop documents. With h "ScReturnCust" and k "ReturnID", the second piece reads
  // "[ScReturnCustGoods] ON [ScReturnCust].[ReturnID] = [ScReturnCustGoods].[ReturnID] INNER JOIN
  // ".
  b.from = {" From [" + h + "] INNER JOIN ",
            "[" + h + "Goods] ON [" + h + "].[" + k + "] = [" + h + "Goods].[" + k + "] INNER JOIN ",
            "[" + h + "Detail] ON [" + h + "Goods].[" + kg + "]=[" + h + "Detail].[" + kg + "] LEFT JOIN ",
            "[Goods] ON [" + h + "Goods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
            "[DictColor] ON [" + h + "Detail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
            factory ? "[Supply] ON [" + h + "].[Supply_No]=[Supply].[Supply_No] "
                    : "[Customer] ON [" + h + "].[Customer_Id]=[Customer].[Customer_Id] "};
  // Factory documents put S() in the first slot in place of the shop picker, whose tests name
  // [h].Customer_ID and RightCust. d drives the delivery range, while Modi_Date and PostedDate
  // drive the order and post ranges. Type 1000, for example, filters its delivery range on
  // [ScBackstore].[Back_Date].
  b.criteria = {factory ? S() : shopsOf(h),
                goodsOf("[" + h + "Goods].Goods_No"),
                deliverRange("[" + h + "].[" + d + "]"),
                orderRange("[" + h + "].[Modi_Date]"),
                postRange("[" + h + "].[PostedDate]"),
                auditor(h),
                operatorOf(h),
                audit(h)};
  // The description is returned by value into make()'s vector. Its sizeTable pointer still refers
  // to the deque entry, not to anything held in b.
  return b;
}

// Each type number appears in exactly one description here: 16, 17, 18, 210, 21, 23, 24, 25, 26,
// 36, 39, 220 and 1000 to 1050.
std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;

  // Type 16, 店铺调入: transfers into shops (shop receipt type 2). Sa is the sending shop, Sb the
  // receiving one; the transfer prices are those of the sending document's line of the same goods.
  b.push_back({
      .types = {16},
      .sizeTable = "[ShopTindetail]",
      .from = {" From [ShopTin] INNER JOIN ",
               "[ShopTinGoods] ON [ShopTin].[ShopTinID] = [ShopTinGoods].[ShopTinID] INNER JOIN ",
               "[ShopTinDetail] ON [ShopTinGoods].[ShopTinGoodsID]=[ShopTinDetail].[ShopTinGoodsID] LEFT JOIN ",
               "[ShopTout] ON [ShopTin].[ShopToutID]=[ShopTout].[ShopToutID] LEFT JOIN ",
               "[ShopToutGoods] ON [ShopTOut].[ShopToutID]=[ShopToutGoods].[ShopToutID] And "
               "[ShopToutGoods].[Goods_no]=[ShopTinGoods].[Goods_no] LEFT JOIN ",
               "[Goods] ON [ShopTinGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ShopTinDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] Sa ON [ShopTin].[ToutShop]=Sa.[Customer_Id] LEFT JOIN ",
               "[Customer] Sb ON [ShopTin].[TinShop]=Sb.[Customer_Id] LEFT JOIN ",
               "[price] ON [Sa].[Customer_ID]=[Price].[CUstomer_ID] And ",
               "[ShopTinGoods].[Goods_no]=[Price].[Goods_no] ",
               " WHERE [ShopTin].Type=2 "},
      .criteria = {transferShops(&frmSearch::ListShopTinSel, &QueryState::SelCustTable,
                                 " and [ShopTin].[TinShop] IN (SELECT Customer_ID FROM ",
                                 " and [ShopTin].[TinShop] IN (SELECT Customer_ID As TinShop FROM RightCust WHERE "
                                 "UserNo='"),
                   transferShops(&frmSearch::ListShopToutSel, &QueryState::SelCustTable2,
                                 " and ShopTin.ToutShop IN (SELECT Customer_ID FROM ",
                                 " and [ShopTin].[ToutShop] IN (SELECT Customer_ID As ToutShop FROM RightCust WHERE "
                                 "UserNo='"),
                   G(), deliverRange("[ShopTin].[Tin_date]"), orderRange("[ShopTin].[PostedDate]"), auditor("ShopTin"),
                   operatorOf("ShopTin"), text(textOf_txtOther1, " and [ShopTout].[ShopToutID]='"),
                   text(textOf_txtOther2, " and [ShopTout].[ShopApplyoutID]='"), audit("ShopTin")},
      .assembly = Assembly::Appended,
  });

  // Type 17, 店铺调出.
  b.push_back({
      .types = {17},
      .sizeTable = "[ShopToutdetail]",
      .from = {" From [ShopTOut] INNER JOIN ",
               "[ShopTOutGoods] ON [ShopTOut].[ShopTOutID] = [ShopTOutGoods].[ShopTOutID] INNER JOIN ",
               "[ShopTOutDetail] ON [ShopTOutGoods].[ShopTOutGoodsID]=[ShopTOutDetail].[ShopTOutGoodsID] LEFT JOIN ",
               "[Goods] ON [ShopTOutGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ShopTOutDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] Sa ON [ShopTOut].[ToutShop]=Sa.[Customer_Id] LEFT JOIN ",
               "[Customer] Sb ON [ShopTOut].[TinShop]=Sb.[Customer_Id] LEFT JOIN ",
               "[price] ON  [Sa].[Customer_ID]=[Price].[CUstomer_ID] And ",
               "[ShopTOutGoods].[Goods_no]=[Price].[Goods_no] "},
      .criteria = {transferShops(&frmSearch::ListShopTinSel, &QueryState::SelCustTable,
                                 " and [ShopTOut].TInShop IN (SELECT Customer_ID FROM ",
                                 " and [ShopTout].[TinShop] IN (SELECT Customer_ID As TinShop FROM RightCust WHERE "
                                 "UserNo='"),
                   transferShops(&frmSearch::ListShopToutSel, &QueryState::SelCustTable2,
                                 " and [ShopTOut].TOutShop IN (SELECT Customer_ID FROM ",
                                 " and [ShopTout].[ToutShop] IN (SELECT Customer_ID As ToutShop FROM RightCust WHERE "
                                 "UserNo='"),
                   G(), deliverRange("[ShopTOut].[Tout_date]"), orderRange("[ShopTOut].[PostedDate]"),
                   text(textOf_txtOther1, " and [ShopTout].[ShopApplyOutID]='"), auditor("ShopTOut"),
                   operatorOf("ShopTOut"), audit("ShopTout")},
  });

  // Type 18, 店铺调拨通知单.
  b.push_back({
      .types = {18},
      .sizeTable = "[ShopApplyoutdetail]",
      .from = {" From [ShopApplyOut] INNER JOIN ",
               "[ShopApplyOutGoods] ON [ShopApplyOut].[ShopApplyOutID] = [ShopApplyOutGoods].[ShopApplyOutID] INNER JOIN ",
               "[ShopApplyOutDetail] ON [ShopApplyOutGoods].[ShopApplyOutGoodsID]=[ShopApplyOutDetail].[ShopApplyOutGoodsID] "
               "LEFT JOIN ",
               "[Goods] ON [ShopApplyOutGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ShopApplyOutDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] Sa ON [ShopApplyOut].[ToutShop]=Sa.[Customer_Id] LEFT JOIN ",
               "[Customer] Sb ON [ShopApplyOut].[TinShop]=Sb.[Customer_Id] LEFT JOIN ",
               "[price] ON [Sa].[Customer_ID]=[Price].[CUstomer_ID] And ",
               "[ShopApplyOutGoods].[Goods_no]=[Price].[Goods_no] "},
      .criteria = {receivingShops("ShopApplyOut"), sendingShops("ShopApplyOut"), G(),
                   deliverRange("[ShopApplyOut].[Esti_date]"), orderRange("[ShopApplyOut].[Modi_Date]"),
                   postRange("[ShopApplyOut].[PostedDate]"), auditor("ShopApplyOut"), operatorOf("ShopApplyOut"),
                   audit("ShopApplyOut")},
  });

  // Type 210, 渠道调拨.
  b.push_back({
      .types = {210},
      .sizeTable = "[ShopMovedetail]",
      .from = {" From [ShopMove] INNER JOIN ",
               "[ShopMoveGoods] ON [ShopMove].[ShopMoveID] = [ShopMoveGoods].[ShopMoveID] INNER JOIN ",
               "[ShopMoveDetail] ON [ShopMoveGoods].[ShopMoveGoodsID]=[ShopMoveDetail].[ShopMoveGoodsID] LEFT JOIN ",
               "[Goods] ON [ShopMoveGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ShopMoveDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] Sa ON [ShopMove].[ToutShop]=Sa.[Customer_Id] LEFT JOIN ",
               "[Customer] Sb ON [ShopMove].[TinShop]=Sb.[Customer_Id]"},
      .criteria = {receivingShops("ShopMove"), sendingShops("ShopMove"), G(), deliverRange("[ShopMove].[Move_date]"),
                   orderRange("[ShopMove].[PostedDate]"), auditor("ShopMove"), operatorOf("ShopMove"),
                   audit("ShopMove")},
  });

  // Type 21, 店铺核销单: retail sales. Franchise users read the franchise twins of the check
  // tables; the report run renames them.
  b.push_back({
      .types = {21},
      .sizeTable = "[CheckDetail]",
      .from = {" From [Check] INNER JOIN ",
               "[CheckGoods] ON [Check].[CheckID] = [CheckGoods].[CheckID] INNER JOIN ",
               "[CheckDetail] ON [CheckGoods].[CheckGoodsID]=[CheckDetail].[CheckGoodsID] LEFT JOIN ",
               "[Goods] ON [CheckGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [CheckDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [Check].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[BuisnessMan] ON [CheckGoods].[BusiManID]=[BuisnessMan].[BuisnessManID] LEFT JOIN ",
               "[CustomerVIP] ON [Check].[VIP_Card]=[CustomerVIP].[VIP] "},
      .criteria = {G(), K(" )"), deliverRange("[Check].[Checkdate]"), orderRange("[Check].[PostedDate]"),
                   auditor("Check"), operatorOf("Check"), audit("Check"), saleKind(), shift()},
  });

  // Type 23, 店铺收货单: goods shops received from warehouses (shop receipt type 1).
  b.push_back({
      .types = {23},
      .sizeTable = "[ShopTindetail]",
      .from = {" From [ShopTin] INNER JOIN ",
               "[ShopTinGoods] ON [ShopTin].[ShopTinID] = [ShopTinGoods].[ShopTinID] INNER JOIN ",
               "[ShopTinDetail] ON [ShopTinGoods].[ShopTinGoodsID]=[ShopTinDetail].[ShopTinGoodsID] LEFT JOIN ",
               "[Goods] ON [ShopTinGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [ShopTinDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [ShopTin].[TinShop]=[Customer].[Customer_Id] LEFT JOIN ",
               "[WareHouse] ON [ShopTin].[FmWarehouse_no]=[WareHouse].[WareHouse_no] LEFT JOIN ",
               "[price] ON [ShopTin].[TinShop]=[Price].[CUstomer_ID] And ",
               "[ShopTinGoods].[Goods_no]=[Price].[Goods_no] ",
               " WHERE [ShopTin].Type=1 "},
      .criteria = {G(), W(), K(" )"), deliverRange("[ShopTin].[Tin_date]"), orderRange("[ShopTin].[PostedDate]"),
                   auditor("ShopTin"), operatorOf("ShopTin"), audit("ShopTin")},
      .assembly = Assembly::Appended,
  });

  // Type 24, (零售)退货收货单: warehouse receipts of shop returns (receipt type 3).
  b.push_back({
      .types = {24},
      .sizeTable = "[PuReceiptDetail]",
      .from = {" From [PuReceipt] INNER JOIN ",
               "[PuReceiptGoods] ON [PuReceipt].[PuReceiptID] = [PuReceiptGoods].[PuReceiptID] INNER JOIN ",
               "[PuReceiptDetail] ON [PuReceiptGoods].[PuReceiptGoodsID]=[PuReceiptDetail].[PuReceiptGoodsID] LEFT JOIN ",
               "[Goods] ON [PuReceiptGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PuReceiptDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [PuReceipt].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[WareHouse] ON [PuReceipt].[WareHouse_no]=[WareHouse].[Warehouse_no] LEFT JOIN ",
               "[Price] ON [Price].[Customer_ID]=[PuReceipt].[Customer_ID] And  ",
               " [Price].[Goods_no]=[PuReceiptGoods].[Goods_no] ",
               " LEFT JOIN CustomerAddress ON PuReceipt.Customer_ID = CustomerAddress.Customer_ID AND "
               "PuReceipt.AddressID = CustomerAddress.AddressID",
               " WHERE [PuReceipt].[Type]=3"},
      .criteria = {G(),
                   pick(&frmSearch::ListSelWareHouse, 8, &QueryState::SelWareTable,
                        " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM ", " ) ", &QueryState::RightWareOn,
                        " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='", "' ) "),
                   pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
                        " and [Customer].Customer_ID IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) "),
                   deliverRange("[PuReceipt].[Receipt_date]"), orderRange("[PuReceipt].[Modi_Date]"),
                   postRange("[PuReceipt].[PostedDate]"), auditor("PuReceipt"), operatorOf("PuReceipt"),
                   returnNotice(), audit("PuReceipt")},
      .assembly = Assembly::Appended,
  });

  // Type 25, 退货通知单.
  b.push_back({
      .types = {25},
      .sizeTable = "[RenoticeDetail]",
      .from = {" From [Renotice] INNER JOIN ",
               "[RenoticeGoods] ON [Renotice].[RenoticeID] = [RenoticeGoods].[RenoticeID] INNER JOIN ",
               "[RenoticeDetail] ON [RenoticeGoods].[RenoticeGoodsID]=[RenoticeDetail].[RenoticeGoodsID]  LEFT JOIN ",
               "[Goods] ON [RenoticeGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [RenoticeDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [Renotice].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[WareHouse] ON [Renotice].[WareHouse_no]=[WareHouse].[Warehouse_no] LEFT JOIN ",
               "[Price] ON [Price].[Customer_ID]=[Renotice].[Customer_ID] And ",
               "[Price].[Goods_no]=[RenoticeGoods].[Goods_no] ",
               " LEFT JOIN CustomerAddress ON Renotice.Customer_ID = CustomerAddress.Customer_ID AND "
               "Renotice.AddressID = CustomerAddress.AddressID"},
      .criteria = {G(), W(), K(" )"), deliverRange("[Renotice].[Esti_date]"), orderRange("[Renotice].[Modi_Date]"),
                   postRange("[Renotice].[PostedDate]"), auditor("Renotice"), operatorOf("Renotice"),
                   audit("Renotice")},
  });

  // Type 26, 店铺退货单.
  b.push_back({
      .types = {26},
      .sizeTable = "[DealeReturnDetail]",
      .from = {" From [DealeReturn] INNER JOIN ",
               "[DealeReturnGoods] ON [DealeReturn].[DealeReturnID] = [DealeReturnGoods].[DealeReturnID] INNER JOIN ",
               "[DealeReturnDetail] ON [DealeReturnGoods].[DealeReturnGoodsID]=[DealeReturnDetail].[DealeReturnGoodsID]  "
               "LEFT JOIN ",
               "[Goods] ON [DealeReturnGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [DealeReturnDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [DealeReturn].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[WareHouse] ON [DealeReturn].[WareHouse_no]=[WareHouse].[Warehouse_no] LEFT JOIN ",
               "[Price] ON [Price].[Customer_ID]=[DealeReturn].[Customer_ID] And ",
               " [Price].[Goods_no]=[DealeReturnGoods].[Goods_no] "},
      .criteria = {G("' ) "), W(), K(" )"), deliverRange("[DealeReturn].[Return_date]"),
                   orderRange("[DealeReturn].[Modi_Date]"), postRange("[DealeReturn].[PostedDate]"),
                   auditor("DealeReturn"), operatorOf("DealeReturn"),
                   text(textOf_txtOther1, " and [DealeReturn].[PuDealeReturnID]='"), audit("DealeReturn")},
  });

  // Type 36, 店铺历史结存.
  b.push_back({
      .types = {36},
      .sizeTable = "[HCStockDetail]",
      .from = {" From [HCStock] INNER JOIN ",
               "[HCStockDetail] ON [HCStock].[StockCode] = [HCStockDetail].[StockCode] LEFT JOIN ",
               "[Goods] ON [HCStock].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [HCStockDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [HCStock].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {G(), K(" )"), deliverRange("[HCStock].[StockDate]")},
  });

  // Type 39, 店铺库存盘点 (stock count type 2).
  b.push_back({
      .types = {39},
      .sizeTable = "[PdStockDetail]",
      .from = {" From [PdStock] INNER JOIN ",
               "[PdStockGoods] ON [PdStock].[PdStockID] = [PdStockGoods].[PdStockID] INNER JOIN ",
               "[PdStockDetail] ON [PdStockGoods].[PdStockGoodsID]=[PdStockDetail].[PdStockGoodsID] LEFT JOIN ",
               "[Goods] ON [PdStockGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN ",
               "[DictColor] ON [PdStockDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN ",
               "[Customer] ON [PdStock].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[vGetPrice] ON [PdStock].[Customer_ID]=[vGetPrice].[Customer_ID] AND "
               "[PdStockGoods].[Goods_No]=[vGetPrice].[Goods_No] ",
               " WHERE Type=2 "},
      .criteria = {G(), K(" )"), deliverRange("[PdStock].[PdStock_date]"), orderRange("[PdStock].[PostedDate]"),
                   audit("PdStock")},
      .assembly = Assembly::Appended,
  });

  // Type 220, 换货调整单: each customer of an adjustment with the goods lines of that adjustment.
  b.push_back({
      .types = {220},
      .from = {" FROM  RGAdjust INNER JOIN (" + std::string(27, ' ') + "SELECT A.AdjustID, A.Customer_ID, B.Goods_No" +
                   std::string(35, ' ') + ", B.QiExchangeRate, B.QiExchangeCyc" + std::string(35, ' ') +
                   ", B.BuExchangeRate, B.BuExchangeCyc" + std::string(35, ' ') + ", B.PuExchangeRate, B.PuExchangeCyc" +
                   std::string(27, ' ') +
                   "FROM RGAdjustCust A INNER JOIN RGAdjustGoods B ON A.AdjustID = B.AdjustID) RGAdjustGoods ON "
                   "RGAdjust.AdjustID = RGAdjustGoods.AdjustID" +
                   std::string(19, ' ') + "INNER JOIN Customer ON RGAdjustGoods.Customer_ID = Customer.Customer_ID" +
                   std::string(19, ' ') + "INNER JOIN Goods ON RGAdjustGoods.Goods_No = Goods.Goods_No "},
      .criteria = {G(),
                   pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
                        " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
                        " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
                        " (Customer_ID)"),
                   deliverRange("[RGAdjust].[Adjust_Date]"), orderRange("[RGAdjust].[TakeEffectDt]")},
  });

  // Types 1000 退仓单, 1020 维修返回单, 1040 (shops); 1010 维修退厂单, 1030, 1050 (factories).
  b.push_back(repairDocument(1000, "ScBackstore", "BackID", "BackGoodsID", "Back_Date", false));
  // 1010 is the factory twin of 1000: it has the same keys and date column, but its header joins
  // Supply and its shop slot holds S().
  b.push_back(repairDocument(1010, "ScBackfactory", "BackID", "BackGoodsID", "Back_Date", true));
  // 1020 (shops) and 1030 (factories) share the keys ReturnID and ReturnGoodsID and the date
  // Return_Date.
  b.push_back(repairDocument(1020, "ScReturnCust", "ReturnID", "ReturnGoodsID", "Return_Date", false));
  b.push_back(repairDocument(1030, "ScReturnStore", "ReturnID", "ReturnGoodsID", "Return_Date", true));
  // 1040 (shops) and 1050 (factories) share the keys RushID and RushGoodsID and the date
  // Rush_Date.
  b.push_back(repairDocument(1040, "ScRushAcctCust", "RushID", "RushGoodsID", "Rush_Date", false));
  b.push_back(repairDocument(1050, "ScRushAcctStore", "RushID", "RushGoodsID", "Rush_Date", true));
  return b;
}

}  // namespace

// The vector is a function-local static, so make() runs on the first call only. The language
// guarantees that this initialization happens once even when first calls race. The returned
// reference stays valid for the rest of the program.
const std::vector<BuilderDescription>& shopDocumentBuilders() {
  // The repair documents' size-table pointers stay valid after being copied into this vector,
  // because their text lives in repairDocument's static deque rather than in the copied
  // descriptions.
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
