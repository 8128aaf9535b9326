// Output fields, prices and adjustments: prices, second-level prices, planned costs, price change
// reports, shop discounts, price adjustments and market-place discounts.
#include "catalogue/field_catalogue.h"

namespace vq {
namespace {

// Each row: caption, form, group columns, own expression ("%Q": the quantity sum), kind, gate.

// Type 40 (Price), 价格.
constexpr FieldRow kType40[] = {
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::Text, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"货号", Form::AsIs, "[Goods].[Goods_no]"},
    {"货名", Form::Text, "[Goods].[Goods_Name]"},
    {"零售价", Form::Zero, "[Price].[UnitPrice]"},
    {"结算价", Form::AsIs, "IsNull([Price].[Balanceprice],0)"},
    {"期货价", Form::AsIs, "IsNull([Price].[Futuresprice],0)"},
    {"现货折扣", Form::AsIs, "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([Price].[BalancePrice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )", nullptr, Numeric},
    {"期货折扣", Form::AsIs, "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([Price].[Futuresprice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )", nullptr, Numeric},
    {"修改日期", Form::Own, "[Price].[ModifyDate]", "IsNull(CONVERT(CHAR(10),[Price].[ModifyDate],120),'')"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[UnitPrice],0)", nullptr, Numeric},
};

// Type 42 (secprice), 价格.
constexpr FieldRow kType42[] = {
    {"代理编号", Form::AsIs, "[SecCustomer].[SecCustomer_Id]"},
    {"代理名称", Form::Text, "[SecCustomer].[SecCustomer_na]"},
    {"货号", Form::AsIs, "[Goods].[Goods_no]"},
    {"货名", Form::Text, "[Goods].[Goods_Name]"},
    {"零售价", Form::AsIs, "IsNull([SecPrice].[Balanceprice],0)"},
    {"修改日期", Form::Own, "[SecPrice].[ModifyDate]", "IsNull(CONVERT(CHAR(10),[SecPrice].[ModifyDate],120),'')"},
};

// Type 48 (Plan), 计划成本.
constexpr FieldRow kType48[] = {
    {"货号", Form::Text, "[Plan].[Goods_No]"},
    {"货款名称", Form::Text, "[Goods].[Goods_Name]"},
    {"加工价格", Form::AsIs, "IsNull([Plan].[MachiningPrice],0)"},
    {"物料价格", Form::AsIs, "IsNull([Plan].[MaterialPrice],0)"},
    {"成本价", Form::AsIs, "IsNull([Plan].[MachiningPrice],0)+IsNull([Plan].[MaterialPrice],0)"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[UnitPrice],0)", nullptr, Numeric},
};

// Type 50 (PriceChg), 调价报表(货号).
constexpr FieldRow kType50[] = {
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::Text, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"货号", Form::AsIs, "[PriceChg].[Goods_no]"},
    {"货名", Form::Text, "[Goods].[Goods_Name]"},
    {"零售价", Form::AsIs, "IsNull([PriceChg].[Unitprice],0)"},
    {"结算价", Form::AsIs, "IsNull([PriceChg].[Balanceprice],0)"},
    {"期货价", Form::AsIs, "IsNull([PriceChg].[Futuresprice],0)"},
    {"生效日期", Form::Own, "[PriceChg].[TakeEffectDt]", "IsNull(CONVERT(CHAR(10),[PriceChg].[TakeEffectDt],120),'')"},
    {"录入日期", Form::Own, "[PriceChg].[InputDt]", "IsNull(CONVERT(CHAR(10),[PriceChg].[InputDt],120),'')"},
    {"操作员", Form::Text, "[PriceChg].[Operator]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[UnitPrice],0)", nullptr, Numeric},
};

// Type 51 (ColorPrice), 调价报表(颜色).
constexpr FieldRow kType51[] = {
    {"店铺编号", Form::AsIs, "[Customer].[Customer_Id]"},
    {"店铺名称", Form::Text, "[Customer].[Customer_na]"},
    {"区    域", Form::Text, "[Customer].[Region]"},
    {"组    别", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"货号", Form::AsIs, "[ColorPriceChg].[Goods_no]"},
    {"货名", Form::Text, "[Goods].[Goods_Name]"},
    {"颜色编号", Form::Text, "[ColorPriceChg].[ColorID]"},
    {"颜色说明", Form::Text, "[DictColor].[Color]"},
    {"零售价", Form::AsIs, "IsNull([ColorPriceChg].[Unitprice],0)"},
    {"结算价", Form::AsIs, "IsNull([ColorPriceChg].[Balanceprice],0)"},
    {"期货价", Form::AsIs, "IsNull([ColorPriceChg].[Futuresprice],0)"},
    {"生效日期", Form::Own, "[ColorPriceChg].[TakeEffectDt]", "IsNull(CONVERT(CHAR(10),[ColorPriceChg].[TakeEffectDt],120),'')"},
    {"录入日期", Form::Own, "[ColorPriceChg].[InputDt]", "IsNull(CONVERT(CHAR(10),[ColorPriceChg].[InputDt],120),'')"},
    {"操作员", Form::Text, "[ColorPriceChg].[Operator]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[UnitPrice],0)", nullptr, Numeric},
};

// Type 110 (CustomerDiscount), 店铺折扣.
constexpr FieldRow kType110[] = {
    {"店铺编号", Form::AsIs, "[CustomerDiscount].[Customer_Id]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"区域", Form::Text, "[Customer].[Region]"},
    {"组", Form::Text, "[Customer].[Group]"},
    {"经营方式", Form::Text, "[Customer].[Mathod]"},
    {"品牌", Form::AsIs, "[CustomerDiscount].[Brand]"},
    {"折扣类别", Form::Text, "[CustomerDiscount].[Reserve1]"},
    {"现货折扣", Form::Zero, "[CustomerDiscount].[Discount]"},
    {"期货折扣", Form::AsIs, "IsNull([CustomerDiscount].[FDiscount],0)"},
};

// Type 140 (PriceAdjustByGoods), 调价单(按货号).
constexpr FieldRow kType140[] = {
    {"调价单", Form::AsIs, "[PriceAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[PriceAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[PriceAdjust].[Adjust_Date]", "CONVERT(char(10),[PriceAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[PriceAdjust].[Operator]"},
    {"审核日期", Form::Own, "[PriceAdjust].[PostedDate]", "CONVERT(char(10),[PriceAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[PriceAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [PriceAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"店铺编号", Form::Text, "[PriceAdjustCust].[Customer_ID]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"生效日期", Form::Own, "[PriceAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[PriceAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[PriceAdjustCust].[LapseDate]", "CONVERT(char(10),[PriceAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[PriceAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([PriceAdjustDetail].[Unitprice],0)"},
    {"结算价", Form::AsIs, "IsNull([PriceAdjustDetail].[BalancePrice],0)"},
    {"折扣", Form::AsIs, "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([PriceAdjustDetail].[UnitPrice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )", nullptr, Numeric},
    {"特价", Form::AsIs, "CASE [PriceAdjustDetail].[SpecPrice] WHEN 1 THEN '√' ELSE '' END"},
};

// Type 150 (PriceAdjustByColor), 调价单(按颜色).
constexpr FieldRow kType150[] = {
    {"调价单", Form::AsIs, "[PriceAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[PriceAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[PriceAdjust].[Adjust_Date]", "CONVERT(char(10),[PriceAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[PriceAdjust].[Operator]"},
    {"审核日期", Form::Own, "[PriceAdjust].[PostedDate]", "CONVERT(char(10),[PriceAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[PriceAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [PriceAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"店铺编号", Form::Text, "[PriceAdjustCust].[Customer_ID]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"生效日期", Form::Own, "[PriceAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[PriceAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[PriceAdjustCust].[LapseDate]", "CONVERT(char(10),[PriceAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[PriceAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"颜色编号", Form::Text, "[DictColor].[ColorID]"},
    {"颜色说明", Form::Text, "[DictColor].[Color]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([PriceAdjustDetail].[Unitprice],0)"},
    {"结算价", Form::AsIs, "IsNull([PriceAdjustDetail].[BalancePrice],0)"},
    {"折扣", Form::AsIs, "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([PriceAdjustDetail].[UnitPrice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )", nullptr, Numeric},
    {"特价", Form::AsIs, "CASE [PriceAdjustDetail].[SpecPrice] WHEN 1 THEN '√' ELSE '' END"},
};

// Type 160 (PriceAdjustBySize), 调价单(按尺码).
constexpr FieldRow kType160[] = {
    {"调价单", Form::AsIs, "[PriceAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[PriceAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[PriceAdjust].[Adjust_Date]", "CONVERT(char(10),[PriceAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[PriceAdjust].[Operator]"},
    {"审核日期", Form::Own, "[PriceAdjust].[PostedDate]", "CONVERT(char(10),[PriceAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[PriceAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [PriceAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"店铺编号", Form::Text, "[PriceAdjustCust].[Customer_ID]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"生效日期", Form::Own, "[PriceAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[PriceAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[PriceAdjustCust].[LapseDate]", "CONVERT(char(10),[PriceAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[PriceAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"颜色编号", Form::Text, "[DictColor].[ColorID]"},
    {"颜色说明", Form::Text, "[DictColor].[Color]"},
    {"内长", Form::Text, "[PriceAdjustDetail].[Long]"},
    {"尺码", Form::Text, "[PriceAdjustDetail].[Size]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([PriceAdjustDetail].[Unitprice],0)"},
    {"结算价", Form::AsIs, "IsNull([PriceAdjustDetail].[BalancePrice],0)"},
    {"折扣", Form::AsIs, "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([PriceAdjustDetail].[UnitPrice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )", nullptr, Numeric},
    {"特价", Form::AsIs, "CASE [PriceAdjustDetail].[SpecPrice] WHEN 1 THEN '√' ELSE '' END"},
};

// Type 170 (PriceBatchAdjust), 批发调价单.
constexpr FieldRow kType170[] = {
    {"调价单", Form::AsIs, "[PriceBatchAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[PriceBatchAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[PriceBatchAdjust].[Adjust_Date]", "CONVERT(char(10),[PriceBatchAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[PriceBatchAdjust].[Operator]"},
    {"审核日期", Form::Own, "[PriceBatchAdjust].[PostedDate]", "CONVERT(char(10),[PriceBatchAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[PriceBatchAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [PriceBatchAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"店铺编号", Form::Text, "[PriceBatchAdjustCust].[Customer_ID]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"生效日期", Form::Own, "[PriceBatchAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[PriceBatchAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[PriceBatchAdjustCust].[LapseDate]", "CONVERT(char(10),[PriceBatchAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[PriceBatchAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([PriceBatchAdjustDetail].[Unitprice],0)"},
    {"补货价", Form::AsIs, "IsNull([PriceBatchAdjustDetail].[BuPrice],0)"},
    {"期货价", Form::AsIs, "IsNull([PriceBatchAdjustDetail].[QiPrice],0)"},
    {"铺货价", Form::AsIs, "IsNull([PriceBatchAdjustDetail].[PuPrice],0)"},
    {"卖断价", Form::AsIs, "IsNull([PriceBatchAdjustDetail].[MaiPrice],0)"},
};

// Type 175, 仓库调价单.
constexpr FieldRow kType175[] = {
    {"调价单", Form::AsIs, "[WarePriceBatchAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[WarePriceBatchAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[WarePriceBatchAdjust].[Adjust_Date]", "CONVERT(char(10),[WarePriceBatchAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[WarePriceBatchAdjust].[Operator]"},
    {"审核日期", Form::Own, "[WarePriceBatchAdjust].[PostedDate]", "CONVERT(char(10),[WarePriceBatchAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[WarePriceBatchAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [WarePriceBatchAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"仓库编号", Form::Text, "[WarePriceBatchAdjustCust].[Warehouse_No]"},
    {"仓库名称", Form::Text, "[Warehouse].[Warehouse_Na]"},
    {"生效日期", Form::Own, "[WarePriceBatchAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[WarePriceBatchAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[WarePriceBatchAdjustCust].[LapseDate]", "CONVERT(char(10),[WarePriceBatchAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[WarePriceBatchAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([WarePriceBatchAdjustDetail].[Unitprice],0)"},
    {"补货价", Form::AsIs, "IsNull([WarePriceBatchAdjustDetail].[BuPrice],0)"},
    {"期货价", Form::AsIs, "IsNull([WarePriceBatchAdjustDetail].[QiPrice],0)"},
    {"铺货价", Form::AsIs, "IsNull([WarePriceBatchAdjustDetail].[PuPrice],0)"},
    {"卖断价", Form::AsIs, "IsNull([WarePriceBatchAdjustDetail].[MaiPrice],0)"},
};

// Type 178, 公司调价单.
constexpr FieldRow kType178[] = {
    {"调价单", Form::AsIs, "[CompanyPriceAdjust].[AdjustNo]"},
    {"手工单号", Form::Text, "[CompanyPriceAdjust].[Manual_ID]"},
    {"调价日期", Form::Own, "[CompanyPriceAdjust].[Adjust_Date]", "CONVERT(char(10),[CompanyPriceAdjust].[Adjust_Date],120)"},
    {"操作员", Form::Text, "[CompanyPriceAdjust].[Operator]"},
    {"审核日期", Form::Own, "[CompanyPriceAdjust].[PostedDate]", "CONVERT(char(10),[CompanyPriceAdjust].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[CompanyPriceAdjust].[PostUser]"},
    {"作废", Form::AsIs, "CASE [CompanyPriceAdjust].[Depose] WHEN 1 THEN '√' ELSE '' END"},
    {"公司编号", Form::Text, "[CompanyPriceAdjustCust].[Company_ID]"},
    {"公司简称", Form::Text, "[Company].[Company_Abv]"},
    {"生效日期", Form::Own, "[CompanyPriceAdjustCust].[TakeEffectDt]", "CONVERT(char(10),[CompanyPriceAdjustCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[CompanyPriceAdjustCust].[LapseDate]", "CONVERT(char(10),[CompanyPriceAdjustCust].[LapseDate],120)"},
    {"货号", Form::Text, "[CompanyPriceAdjustDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"零售价", Form::AsIs, "IsNull([CompanyPriceAdjustDetail].[Unitprice],0)"},
    {"补货价", Form::AsIs, "IsNull([CompanyPriceAdjustDetail].[BuPrice],0)"},
    {"期货价", Form::AsIs, "IsNull([CompanyPriceAdjustDetail].[QiPrice],0)"},
    {"铺货价", Form::AsIs, "IsNull([CompanyPriceAdjustDetail].[PuPrice],0)"},
    {"卖断价", Form::AsIs, "IsNull([CompanyPriceAdjustDetail].[MaiPrice],0)"},
};

// Type 260 (MarketPlaceDiscount), 商场扣点调整单.
constexpr FieldRow kType260[] = {
    {"商场扣点调整单", Form::AsIs, "[MarketPlaceDiscount].[MarketPlaceDiscountID]"},
    {"手工单号", Form::Text, "[MarketPlaceDiscount].[Manual_ID]"},
    {"调整日期", Form::Own, "[MarketPlaceDiscount].[MarketPlaceDiscountDate]", "CONVERT(char(10),[MarketPlaceDiscount].[MarketPlaceDiscountDate],120)"},
    {"操作员", Form::Text, "[MarketPlaceDiscount].[Operator]"},
    {"录入日期", Form::Own, "[MarketPlaceDiscount].[Input_Date]", "CONVERT(char(10),[MarketPlaceDiscount].[Input_Date],120)"},
    {"审核日期", Form::Own, "[MarketPlaceDiscount].[PostedDate]", "CONVERT(char(10),[MarketPlaceDiscount].[PostedDate],120)"},
    {"审核人", Form::AsIs, "[MarketPlaceDiscount].[PostUser]"},
    {"店铺编号", Form::Text, "[MarketPlaceDiscountCust].[Customer_ID]"},
    {"店铺简称", Form::Text, "[Customer].[Abbrev]"},
    {"生效日期", Form::Own, "[MarketPlaceDiscountCust].[TakeEffectDt]", "CONVERT(char(10),[MarketPlaceDiscountCust].[TakeEffectDt],120)"},
    {"失效日期", Form::Own, "[MarketPlaceDiscountCust].[LapseDate]", "CONVERT(char(10),[MarketPlaceDiscountCust].[LapseDate],120)"},
    {"货号", Form::Text, "[MarketPlaceDiscountDetail].[Goods_No]"},
    {"货品名称", Form::Text, "[Goods].[Goods_Name]"},
    {"吊牌价", Form::AsIs, "IsNull([Goods].[Unitprice],0)"},
    {"折扣", Form::AsIs, "IsNull([MarketPlaceDiscountDetail].[Discount],0)"},
};

// One entry per report type of this group: the type number, the catalogue routine it is served by,
// a slot left null for every type here, and its field rows. Type 48 uses Get_OutPutFields1; 160,
// 170 and 260 use Get_OutPutFields3; 175 and 178 have their own routines; the rest use
// Get_OutPutFields2. In the rows, Form::Own pairs a grouping column with the text shown, where
// CONVERT(CHAR(10),d,120) keeps the yyyy-mm-dd part of a date. The ratio rows divide only by a
// non-zero tag price, so a balance price of 80 over a tag of 100 gives 0.80, and a tag of 0 gives
// 0.
constexpr TypeFields kTypes[] = {
    {40, CatalogueRoutine::Get_OutPutFields2, nullptr, kType40},
    {42, CatalogueRoutine::Get_OutPutFields2, nullptr, kType42},
    {48, CatalogueRoutine::Get_OutPutFields1, nullptr, kType48},
    {50, CatalogueRoutine::Get_OutPutFields2, nullptr, kType50},
    {51, CatalogueRoutine::Get_OutPutFields2, nullptr, kType51},
    {110, CatalogueRoutine::Get_OutPutFields2, nullptr, kType110},
    {140, CatalogueRoutine::Get_OutPutFields2, nullptr, kType140},
    {150, CatalogueRoutine::Get_OutPutFields2, nullptr, kType150},
    {160, CatalogueRoutine::Get_OutPutFields3, nullptr, kType160},
    {170, CatalogueRoutine::Get_OutPutFields3, nullptr, kType170},
    {175, CatalogueRoutine::LoadShopSupplyFields, nullptr, kType175},
    {178, CatalogueRoutine::LoadCompanyPriceFields, nullptr, kType178},
    {260, CatalogueRoutine::Get_OutPutFields3, nullptr, kType260},
};

}  // namespace

// Hands out a view of kTypes. The array is constexpr data with static storage, so the span stays
// valid for the whole program and nothing is copied.
std::span<const TypeFields> priceFields() { return kTypes; }

}  // namespace vq
