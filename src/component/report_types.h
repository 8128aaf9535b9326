#pragma once
// The report types: every value a host may pass as the report type, with the title shown in
// the query window and on the output, whether the goods-attribute fields are offered with the
// type's own fields, and the family of documents whose catalogue lists its fields.
#include <cstdint>
#include <string_view>

namespace vq {

// The public enumeration of report types, as hosts name them.
enum mRpts : std::int32_t {
  Ordersrpt = 1,
  ApplyRpt = 2,
  PurchaseRpt = 3,
  WareHouseReceiverpt = 4,
  CartonRpt = 5,
  ArrivalRpt = 6,
  ApplyFjRpt = 7,
  ApplyOutRpt = 8,
  Sorting = 9,
  DeliveryPHCH = 10,
  DeliveryPF = 11,
  DeliveryCKDC = 12,
  PuReceiptCKDR = 13,
  PuReNotice = 14,
  PurchaseFJ = 15,
  ShopTinDPDR = 16,
  ShopTout = 17,
  ShopApplyOut = 18,
  PuReturn = 19,
  Balance = 20,
  Check = 21,
  Balancedp = 22,
  ShopTinDPSH = 23,
  PuReceiptTHSH = 24,
  Renotice = 25,
  DealeReturn = 26,
  Payment = 27,
  Charges = 28,
  ChargesEx = 29,
  Supply = 30,
  Warehouse = 31,
  Customer = 32,
  BuisnessMan = 33,
  Customervip = 34,
  Goods = 35,
  HCStock = 36,
  HStock = 37,
  PdStock1 = 38,
  PdStock2 = 39,
  Price = 40,
  seccustomer = 41,
  secprice = 42,
  secDeliveryCH = 43,
  secdeliveryrh = 44,
  secPayment = 45,
  secCharges = 46,
  Payments = 47,
  Plan = 48,
  BarCode = 49,
  PriceChg = 50,
  ColorPrice = 51,
  boxdata = 52,
  PBoxData = 53,
  PSStockIn = 54,
  PSStockOut = 55,
  Boxes = 60,
  AgentPayment = 70,
  AgentCharges = 71,
  Subscription = 72,
  SubscriptionCf = 73,
  Pack = 80,
  WareLoadOutCarton = 90,
  CreditShort = 100,
  CustomerDiscount = 110,
  SortingTmp = 120,
  Location = 130,
  PriceAdjustByGoods = 140,
  PriceAdjustByColor = 150,
  PriceAdjustBySize = 160,
  PriceBatchAdjust = 170,
  PayCharge = 180,
  PrepayCharge = 190,
  PrepayChargeCF = 200,
  ShopMove = 210,
  GoodsExchange = 220,
  TokenCoil = 250,
  MarketPlaceDiscount = 260,
  BoxExchange = 280,
  ShopArrivalBySupply = 400,
  ShopPuRenoticeBySupply = 420,
  ShopReceiveBySupply = 430,
  ShopReturnBySupply = 440,
  CompanyInfo = 450,
  ShopInfo = 460,
  Pubudget = 470,
  CtrlCondition = 480,
};

enum class Family {
  None,                   // offers no fields of its own
  OrdersPurchasing,       // orders, requests, purchases, receipts, returns, cancellations
  WarehouseDistribution,  // cartons, transfers, sorting, deliveries, stock, boxes
  ShopDocuments,          // shop transfers, receipts, sales, returns, counts, repairs
  PricesAdjustments,      // prices, price changes and adjustments, discounts
  FinanceDocuments,       // payments, charges, deposits, credit
  MasterData,             // suppliers, warehouses, shops, staff, VIP members, goods …
  PackingListWindow,      // has its own search window
  TokenCoilWindow,        // has its own search window
};

struct ReportTypeInfo {
  std::int16_t value;
  const char* name;   // the mRpts member, empty for values outside the enumeration
  const char* title;  // nullptr: setting the type leaves the title and goods-fields mark as they were
  bool goodsFields;
  Family family;
};

// The entry of a value, or nullptr for a value the component does not know.
const ReportTypeInfo* findReportType(int value);

// Every known value, in ascending order.
const ReportTypeInfo* reportTypesBegin();
const ReportTypeInfo* reportTypesEnd();

// The window a report type opens: the packing-list search (80), the token-coil search (250),
// or the general query window (every other value, known or not).
enum class WindowKind { Search, PackSearch, TokenCoil };
WindowKind windowFor(int reportType);
std::string_view windowName(WindowKind kind);  // frmSearch, frmPackSearch, frmTokenCoil

}  // namespace vq
