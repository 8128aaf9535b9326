/*
 * Maps each report-type value to its catalogue row and chooses the search window a type opens. The
 * table is kept in ascending value order: findReportType relies on that for its binary search, and
 * the begin/end pair hands the table out as a plain pointer range. A row whose title is nullptr
 * marks a type whose setting keeps the previous title and goods-fields mark. An empty name marks a
 * value with no mRpts member. windowFor and windowName turn a value into a window and its form
 * name without consulting the table.
 */
#include "component/report_types.h"

#include <algorithm>
#include <iterator>

namespace vq {
namespace {

// value, mRpts name, title, goods fields, family — one row per report type.
constexpr ReportTypeInfo kReportTypes[] = {
    {1, "Ordersrpt", "订货单", true, Family::OrdersPurchasing},
    {2, "ApplyRpt", "申请单", true, Family::OrdersPurchasing},
    {3, "PurchaseRpt", "采购单", true, Family::OrdersPurchasing},
    {4, "WareHouseReceiverpt", "仓库收货单（采购来货）", true, Family::OrdersPurchasing},
    {5, "CartonRpt", "装箱单", true, Family::WarehouseDistribution},
    {6, "ArrivalRpt", "厂家到货通知", true, Family::OrdersPurchasing},
    {7, "ApplyFjRpt", "申请单(附件)", true, Family::OrdersPurchasing},
    {8, "ApplyOutRpt", "仓库调拨通知单", true, Family::WarehouseDistribution},
    {9, "Sorting", "配货单", true, Family::WarehouseDistribution},
    {10, "DeliveryPHCH", "仓库出货", true, Family::WarehouseDistribution},
    {11, "DeliveryPF", "仓库出货", true, Family::WarehouseDistribution},
    {12, "DeliveryCKDC", "仓库调出", true, Family::WarehouseDistribution},
    {13, "PuReceiptCKDR", "仓库调入", true, Family::WarehouseDistribution},
    {14, "PuReNotice", "采购退货通知单", true, Family::OrdersPurchasing},
    {15, "PurchaseFJ", "采购单附件", true, Family::None},
    {16, "ShopTinDPDR", "店铺调入", true, Family::ShopDocuments},
    {17, "ShopTout", "店铺调出", true, Family::ShopDocuments},
    {18, "ShopApplyOut", "店铺调拨通知单", true, Family::ShopDocuments},
    {19, "PuReturn", "采购退货单", true, Family::OrdersPurchasing},
    {20, "Balance", "仓库报损单", true, Family::WarehouseDistribution},
    {21, "Check", "店铺核销单", true, Family::ShopDocuments},
    {22, "Balancedp", "店铺报损单", true, Family::ShopDocuments},
    {23, "ShopTinDPSH", "店铺收货单", true, Family::ShopDocuments},
    {24, "PuReceiptTHSH", "(零售)退货收货单", true, Family::ShopDocuments},
    {25, "Renotice", "退货通知单", true, Family::ShopDocuments},
    {26, "DealeReturn", "店铺退货单", true, Family::ShopDocuments},
    {27, "Payment", "回款单", false, Family::FinanceDocuments},
    {28, "Charges", "费用单", false, Family::FinanceDocuments},
    {29, "ChargesEx", "零售费用单", false, Family::FinanceDocuments},
    {30, "Supply", "供应商", false, Family::MasterData},
    {31, "Warehouse", "仓库", false, Family::MasterData},
    {32, "Customer", "客户或店铺", false, Family::MasterData},
    {33, "BuisnessMan", "营业员", false, Family::MasterData},
    {34, "Customervip", "VIP", false, Family::MasterData},
    {35, "Goods", "货品", true, Family::MasterData},
    {36, "HCStock", "店铺历史结存", true, Family::ShopDocuments},
    {37, "HStock", "仓库历史结存", true, Family::WarehouseDistribution},
    {38, "PdStock1", "仓库库存盘点", true, Family::WarehouseDistribution},
    {39, "PdStock2", "店铺库存盘点", true, Family::ShopDocuments},
    {40, "Price", "价格", true, Family::PricesAdjustments},
    {41, "seccustomer", "二级代理", false, Family::MasterData},
    {42, "secprice", "价格", false, Family::PricesAdjustments},
    {43, "secDeliveryCH", "代理批发出货", true, Family::WarehouseDistribution},
    {44, "secdeliveryrh", "代理批发退货", true, Family::WarehouseDistribution},
    {45, "secPayment", "代理回款单", false, Family::FinanceDocuments},
    {46, "secCharges", "代理费用单", false, Family::FinanceDocuments},
    {47, "Payments", "付款单", false, Family::FinanceDocuments},
    {48, "Plan", "计划成本", false, Family::PricesAdjustments},
    {49, "BarCode", "条形码", true, Family::MasterData},
    {50, "PriceChg", "调价报表(货号)", true, Family::PricesAdjustments},
    {51, "ColorPrice", "调价报表(颜色)", true, Family::PricesAdjustments},
    {52, "boxdata", "箱的资料", true, Family::WarehouseDistribution},
    {53, "PBoxData", "箱的资料", true, Family::WarehouseDistribution},
    {54, "PSStockIn", "扫描进仓", true, Family::WarehouseDistribution},
    {55, "PSStockOut", "扫描出仓", true, Family::WarehouseDistribution},
    {60, "Boxes", "箱", true, Family::WarehouseDistribution},
    {70, "AgentPayment", "代理回款单", false, Family::FinanceDocuments},
    {71, "AgentCharges", "代理费用单", false, Family::FinanceDocuments},
    {72, "Subscription", "订金收入单", false, Family::FinanceDocuments},
    {73, "SubscriptionCf", "订金结转单", false, Family::FinanceDocuments},
    {80, "Pack", "包装单", false, Family::PackingListWindow},
    {90, "WareLoadOutCarton", "仓库调出装箱单", true, Family::WarehouseDistribution},
    {100, "CreditShort", "短期信用申请单", false, Family::FinanceDocuments},
    {110, "CustomerDiscount", "店铺折扣", false, Family::PricesAdjustments},
    {120, "SortingTmp", "配货单(临时)", true, Family::WarehouseDistribution},
    {130, "Location", "仓位", true, Family::WarehouseDistribution},
    {140, "PriceAdjustByGoods", "调价单(按货号)", true, Family::PricesAdjustments},
    {150, "PriceAdjustByColor", "调价单(按颜色)", true, Family::PricesAdjustments},
    {160, "PriceAdjustBySize", "调价单(按尺码)", true, Family::PricesAdjustments},
    {170, "PriceBatchAdjust", "批发调价单", true, Family::PricesAdjustments},
    {175, "", "仓库调价单", true, Family::PricesAdjustments},
    {178, "", "公司调价单", true, Family::PricesAdjustments},
    {180, "PayCharge", "应付费用单", false, Family::FinanceDocuments},
    {190, "PrepayCharge", "预付费用单", false, Family::FinanceDocuments},
    {200, "PrepayChargeCF", "预付结转单", false, Family::FinanceDocuments},
    {210, "ShopMove", "渠道调拨", true, Family::ShopDocuments},
    {220, "GoodsExchange", "换货调整单", true, Family::ShopDocuments},
    {250, "TokenCoil", nullptr, false, Family::TokenCoilWindow},
    {260, "MarketPlaceDiscount", "商场扣点调整单", true, Family::PricesAdjustments},
    {270, "", "VIP积分单", false, Family::MasterData},
    {280, "BoxExchange", "箱调整", false, Family::WarehouseDistribution},
    {290, "", "订货单取消", true, Family::OrdersPurchasing},
    {300, "", "订货单取消(关联采购单)", true, Family::OrdersPurchasing},
    {310, "", "采购单取消", true, Family::OrdersPurchasing},
    {320, "", "采购单取消(关联订货单)", true, Family::OrdersPurchasing},
    {400, "ShopArrivalBySupply", "店铺厂家到货通知单", true, Family::OrdersPurchasing},
    {420, "ShopPuRenoticeBySupply", "店铺采购退货通知单", true, Family::OrdersPurchasing},
    {430, "ShopReceiveBySupply", "店铺厂家到货单", true, Family::OrdersPurchasing},
    {440, "ShopReturnBySupply", "店铺采购退货单", true, Family::OrdersPurchasing},
    {450, "CompanyInfo", "公司资料", false, Family::MasterData},
    {460, "ShopInfo", "商场资料", false, Family::MasterData},
    {470, "Pubudget", "采购预算", false, Family::OrdersPurchasing},
    {480, "CtrlCondition", "公司结算单", false, Family::FinanceDocuments},
    {490, "", "公司费用单", false, Family::FinanceDocuments},
    {500, "", nullptr, false, Family::MasterData},
    {510, "", nullptr, false, Family::MasterData},
    {520, "", nullptr, false, Family::MasterData},
    {1000, "", "退仓单", true, Family::ShopDocuments},
    {1010, "", "维修退厂单", true, Family::ShopDocuments},
    {1020, "", "维修返回单", true, Family::ShopDocuments},
    {1030, "", "维修返仓单", true, Family::ShopDocuments},
    {1040, "", "维修消帐单", true, Family::ShopDocuments},
    {1050, "", "厂家消帐单", true, Family::ShopDocuments},
};

}  // namespace

// These are pointers into the static table, valid for the life of the process. Iterating from
// begin to end visits the values from 1 up to 1050 in ascending order.
const ReportTypeInfo* reportTypesBegin() { return std::begin(kReportTypes); }
// This points one past the last row, so the pair serves range loops and standard algorithms
// directly.
const ReportTypeInfo* reportTypesEnd() { return std::end(kReportTypes); }

// This is a binary search over the table. A row added out of ascending order would make lookups
// miss it or its neighbours.
const ReportTypeInfo* findReportType(int value) {
  // lower_bound yields the first row whose value is not below the one asked for. Example: 175
  // lands on the 175 row, while 56, which falls between 55 and 60, lands on the 60 row.
  auto it = std::lower_bound(std::begin(kReportTypes), std::end(kReportTypes), value,
                             [](const ReportTypeInfo& r, int v) { return r.value < v; });
  // A hit needs both a row inside the table and an equal value. Example: 56 stops at 60, which
  // differs, so the result is nullptr; 2000 runs past 1050 to the end, also nullptr.
  return it != std::end(kReportTypes) && it->value == value ? it : nullptr;
}

// The choice rests on the value alone, so a value the table does not hold, such as 999, still
// opens the general query window.
WindowKind windowFor(int reportType) {
  // 80 (Pack) and 250 (TokenCoil) are the two values with search windows of their own. Their
  // families in the table are PackingListWindow and TokenCoilWindow.
  if (reportType == Pack) return WindowKind::PackSearch;
  if (reportType == TokenCoil) return WindowKind::TokenCoil;
  return WindowKind::Search;
}

// These are the form names of the window kinds. The default branch covers WindowKind::Search, so
// every kind not matched above gives frmSearch.
std::string_view windowName(WindowKind kind) {
  switch (kind) {
    case WindowKind::PackSearch: return "frmPackSearch";
    case WindowKind::TokenCoil: return "frmTokenCoil";
    default: return "frmSearch";
  }
}

}  // namespace vq
