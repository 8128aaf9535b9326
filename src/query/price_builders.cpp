// Report queries of prices and price adjustments: prices and second-level prices, planned costs,
// price changes by goods and by colour, shop discounts, price adjustments by goods, colour and
// size, wholesale, warehouse and company price adjustments and market-place discount
// adjustments. None of them has size columns.
#include <string>
#include <vector>

#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

// The shops of a price list or adjustment, refilled with the column list " (Customer_ID)".
Criterion shops() {
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", " )", &QueryState::RightCustOn,
              " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
              " (Customer_ID)");
}

// Second-level agents: picks narrow to them; with none picked, a user restricted to some shops
// sees the agents of those shops only.
Criterion secondLevelAgents() {
  return pick(&frmSearch::listSelCust, 10, &QueryState::SelCustTable,
              " and [SecCustomer].SecCustomer_ID IN (SELECT Customer_ID As SecCustomer_ID FROM ", " )",
              &QueryState::RightCustOn,
              " and [SecCustomer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ",
              " (Customer_ID)");
}

// The warehouses of a warehouse price adjustment: keys 10 wide.
Criterion adjustedWarehouses() {
  return pick(&frmSearch::ListSelWareHouse, 10, &QueryState::SelWareTable,
              " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM ", " )", &QueryState::RightWareOn,
              " and [Warehouse].[Warehouse_No] IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='", "' ) ");
}

Criterion planGoods() {
  return pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable,
              " and [Plan].Goods_No IN (SELECT Goods_No FROM ", " ) ", &QueryState::RightBrandOn,
              " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='", "') ");
}

// Shop discounts are given per brand: a user restricted to some brands sees their discounts only.
Criterion discountBrands() {
  return custom([](BuildContext& c) {
    const QueryState& s = state();
    if (!s.RightBrandOn) return;
    c.criteria += " and [CustomerDiscount].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='" +
                  quoted(trimmed(s.UserNo)) + "') ";
  });
}

// A condition every statement of the builder carries.
Criterion always(std::string condition) {
  return custom([condition](BuildContext& c) { c.criteria += condition; });
}

// The From text of an adjustment written over several source lines: every piece after the first
// carries its line's indentation of 19 blanks.
std::vector<std::string> adjustment(std::vector<std::string> pieces) {
  for (size_t i = 1; i < pieces.size(); ++i) pieces[i].insert(0, std::string(19, ' '));
  return pieces;
}

std::vector<std::string> priceAdjustment(bool colours) {
  std::vector<std::string> pieces = {
      " FROM  PriceAdjust INNER JOIN PriceAdjustCust ON PriceAdjust.AdjustNo = PriceAdjustCust.AdjustNo ",
      "INNER JOIN PriceAdjustDetail ON PriceAdjustCust.AdjustCustID = PriceAdjustDetail.AdjustCustID",
      "INNER JOIN Customer ON PriceAdjustCust.Customer_ID = Customer.Customer_ID",
      "INNER JOIN Goods ON PriceAdjustDetail.Goods_No = Goods.Goods_No "};
  if (colours) pieces.push_back("INNER JOIN DictColor ON PriceAdjustDetail.ColorID = DictColor.ColorID ");
  return adjustment(pieces);
}

std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;

  // Type 40, 价格.
  b.push_back({
      .types = {40},
      .from = {" FROM  [PRICE] LEFT JOIN ", "[Customer] ON [PRICE].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[Goods] ON [Price].[Goods_No]=[Goods].[Goods_No] "},
      .criteria = {G(), shops()},
  });

  // Type 42, 价格 of the second-level agents.
  b.push_back({
      .types = {42},
      .from = {" FROM  [SecPRICE] LEFT JOIN ",
               "[SecCustomer] ON [SecPRICE].[SecCustomer_ID]=[SecCustomer].[SecCustomer_ID] LEFT JOIN ",
               "[Goods] ON [SecPrice].[Goods_No]=[Goods].[Goods_No] "},
      .criteria = {G(), secondLevelAgents()},
  });

  // Type 48, 计划成本.
  b.push_back({
      .types = {48},
      .from = {" From [Plan],[Goods] ", " Where [Plan].[Goods_No]=[Goods].[Goods_No] "},
      .criteria = {planGoods()},
      .assembly = Assembly::Appended,
  });

  // Type 50, 调价报表(货号).
  b.push_back({
      .types = {50},
      .from = {" FROM  [PriceChg] LEFT JOIN ", "[Customer] ON [PRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[Goods] ON [PriceChg].[Goods_No]=[Goods].[Goods_No] "},
      .criteria = {G(), shops()},
  });

  // Type 51, 调价报表(颜色).
  b.push_back({
      .types = {51},
      .from = {" FROM  [ColorPriceChg] LEFT JOIN ",
               "[Customer] ON [ColorPRICECHG].[Customer_ID]=[Customer].[Customer_ID] LEFT JOIN ",
               "[Goods] ON [ColorPriceChg].[Goods_No]=[Goods].[Goods_No] LEFT JOIN ",
               "[DictColor] ON [ColorPriceChg].[ColorID]=[DictColor].[ColorID] "},
      .criteria = {G(), shops()},
  });

  // Type 110, 店铺折扣.
  b.push_back({
      .types = {110},
      .from = {" FROM  [CustomerDiscount] LEFT JOIN ",
               "[Customer] ON [CustomerDiscount].[Customer_ID]=[Customer].[Customer_ID] "},
      .criteria = {shops(), discountBrands()},
  });

  // Type 140, 调价单(按货号): adjustments of whole goods.
  b.push_back({
      .types = {140},
      .from = priceAdjustment(false),
      .criteria = {always(" and ISNULL(PriceAdjustDetail.ColorID,'') = ''"), G(), shops(),
                   deliverRange("[PriceAdjust].[Adjust_Date]"), orderRange("[PriceAdjustCust].[TakeEffectDt]")},
  });

  // Type 150, 调价单(按颜色): adjustments of a colour of the goods.
  b.push_back({
      .types = {150},
      .from = priceAdjustment(true),
      .criteria = {always(" and ISNULL(PriceAdjustDetail.ColorID,'') <> '' AND ISNULL(PriceAdjustDetail.Size,'') = ''"),
                   G(), shops(), deliverRange("[PriceAdjust].[Adjust_Date]"),
                   orderRange("[PriceAdjustCust].[TakeEffectDt]")},
  });

  // Type 160, 调价单(按尺码): adjustments of a size.
  b.push_back({
      .types = {160},
      .from = priceAdjustment(true),
      .criteria = {always(" and ISNULL(PriceAdjustDetail.Size,'') <> ''"), G(), shops(),
                   deliverRange("[PriceAdjust].[Adjust_Date]"), orderRange("[PriceAdjustCust].[TakeEffectDt]")},
  });

  // Type 170, 批发调价单.
  b.push_back({
      .types = {170},
      .from = adjustment(
          {" FROM  PriceBatchAdjust INNER JOIN PriceBatchAdjustCust ON PriceBatchAdjust.AdjustNo = "
           "PriceBatchAdjustCust.AdjustNo ",
           "INNER JOIN PriceBatchAdjustDetail ON PriceBatchAdjustCust.AdjustCustID = PriceBatchAdjustDetail.AdjustCustID",
           "INNER JOIN Customer ON PriceBatchAdjustCust.Customer_ID = Customer.Customer_ID",
           "INNER JOIN Goods ON PriceBatchAdjustDetail.Goods_No = Goods.Goods_No "}),
      .criteria = {G(), shops(), deliverRange("[PriceBatchAdjust].[Adjust_Date]"),
                   orderRange("[PriceBatchAdjustCust].[TakeEffectDt]")},
  });

  // Type 175, 仓库调价单.
  b.push_back({
      .types = {175},
      .from = adjustment({" FROM  WarePriceBatchAdjust INNER JOIN WarePriceBatchAdjustCust ON "
                          "WarePriceBatchAdjust.AdjustNo = WarePriceBatchAdjustCust.AdjustNo ",
                          "INNER JOIN WarePriceBatchAdjustDetail ON WarePriceBatchAdjustCust.AdjustCustID = "
                          "WarePriceBatchAdjustDetail.AdjustCustID",
                          "INNER JOIN Warehouse ON WarePriceBatchAdjustCust.Warehouse_No = Warehouse.Warehouse_No",
                          "INNER JOIN Goods ON WarePriceBatchAdjustDetail.Goods_No = Goods.Goods_No "}),
      .criteria = {G(), adjustedWarehouses(), deliverRange("[WarePriceBatchAdjust].[Adjust_Date]"),
                   orderRange("[WarePriceBatchAdjustCust].[TakeEffectDt]")},
  });

  // Type 178, 公司调价单.
  b.push_back({
      .types = {178},
      .from = adjustment({" FROM  CompanyPriceAdjust INNER JOIN CompanyPriceAdjustCust ON CompanyPriceAdjust.AdjustNo = "
                          "CompanyPriceAdjustCust.AdjustNo ",
                          "INNER JOIN CompanyPriceAdjustDetail ON CompanyPriceAdjustCust.AdjustCustID = "
                          "CompanyPriceAdjustDetail.AdjustCustID",
                          "INNER JOIN Company ON CompanyPriceAdjustCust.Company_ID = Company.Company_ID",
                          "INNER JOIN Goods ON CompanyPriceAdjustDetail.Goods_No = Goods.Goods_No "}),
      .criteria = {G(), C(false), deliverRange("[CompanyPriceAdjust].[Adjust_Date]"),
                   orderRange("[CompanyPriceAdjustCust].[TakeEffectDt]")},
  });

  // Type 260, 商场扣点调整单: its second line is indented further.
  std::vector<std::string> marketPlace =
      adjustment({" FROM  MarketPlaceDiscount INNER JOIN MarketPlaceDiscountCust ON MarketPlaceDiscount.MarketPlaceDiscountID = "
                  "MarketPlaceDiscountCust.MarketPlaceDiscountID",
                  "INNER JOIN Customer ON MarketPlaceDiscountCust.Customer_ID = Customer.Customer_ID",
                  "INNER JOIN Goods ON MarketPlaceDiscountDetail.Goods_No = Goods.Goods_No "});
  marketPlace.insert(marketPlace.begin() + 1, std::string(27, ' ') +
                                                  "INNER JOIN MarketPlaceDiscountDetail ON "
                                                  "MarketPlaceDiscountCust.MarketPlaceDiscountCustID = "
                                                  "MarketPlaceDiscountDetail.MarketPlaceDiscountCustID");
  b.push_back({
      .types = {260},
      .from = marketPlace,
      .criteria = {G(), shops(), deliverRange("[MarketPlaceDiscount].[MarketPlaceDiscountDate]"),
                   orderRange("[MarketPlaceDiscountCust].[TakeEffectDt]"),
                   postRange("[MarketPlaceDiscountCust].[LapseDate]")},
  });
  return b;
}

}  // namespace

const std::vector<BuilderDescription>& priceBuilders() {
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
