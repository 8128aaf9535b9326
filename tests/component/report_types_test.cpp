/*
 * Checks the report-type table through findReportType, which returns a pointer to an entry or
 * nullptr for a value not in the table. An entry carries an enumeration name (empty when the value
 * has no member), a title (null for some values) and a flag for goods fields. The table can also
 * be walked by pointer from reportTypesBegin to reportTypesEnd. windowFor maps a value to a window
 * whose name windowName gives.
 */
#include <gtest/gtest.h>

#include <set>

#include "component/report_types.h"

namespace {

TEST(ReportTypes, TitlesMarksAndEnumerationNames) {
  struct Case {
    int value;
    const char* name;
    const char* title;
    bool goods;
  };
  const Case cases[] = {
      {1, "Ordersrpt", "订货单", true},      {4, "WareHouseReceiverpt", "仓库收货单（采购来货）", true},
      {11, "DeliveryPF", "仓库出货", true},  {15, "PurchaseFJ", "采购单附件", true},
      {27, "Payment", "回款单", false},      {35, "Goods", "货品", true},
      {42, "secprice", "价格", false},       {80, "Pack", "包装单", false},
      {175, "", "仓库调价单", true},         {270, "", "VIP积分单", false},
      {290, "", "订货单取消", true},         {440, "ShopReturnBySupply", "店铺采购退货单", true},
      {1050, "", "厂家消帐单", true},
  };
  for (const Case& c : cases) {
    const vq::ReportTypeInfo* info = vq::findReportType(c.value);
    ASSERT_NE(info, nullptr) << c.value;
    EXPECT_STREQ(info->name, c.name);
    EXPECT_STREQ(info->title, c.title);
    EXPECT_EQ(info->goodsFields, c.goods) << c.value;
  }
  // These values are in the table but carry a null title.
  for (int untitled : {250, 500, 510, 520}) {
    ASSERT_NE(vq::findReportType(untitled), nullptr);
    EXPECT_EQ(vq::findReportType(untitled)->title, nullptr) << untitled;
  }
  for (int unknown : {0, 56, 1060, -1}) EXPECT_EQ(vq::findReportType(unknown), nullptr) << unknown;
}

TEST(ReportTypes, TableIsOrderedAndTheEnumerationHas86Members) {
  int previous = -1, named = 0;
  std::set<std::string> names;
  for (auto* r = vq::reportTypesBegin(); r != vq::reportTypesEnd(); ++r) {
    // Values must rise strictly from entry to entry, which leaves no duplicates.
    EXPECT_LT(previous, r->value);
    previous = r->value;
    // An empty name marks an entry with no enumeration member. Only named entries are counted and
    // must be unique, which gives 86 named out of 103 entries.
    if (*r->name) {
      ++named;
      EXPECT_TRUE(names.insert(r->name).second) << r->name;
    }
  }
  EXPECT_EQ(named, 86);
  EXPECT_EQ(vq::reportTypesEnd() - vq::reportTypesBegin(), 103);
  EXPECT_EQ(vq::Ordersrpt, 1);
  EXPECT_EQ(vq::TokenCoil, 250);
  EXPECT_EQ(vq::ShopReturnBySupply, 440);
}

TEST(ReportTypes, WindowChoice) {
  // Of the values tried, 80 and 250 get their own windows. The others, whether in the table or not
  // (9999), get frmSearch.
  EXPECT_EQ(vq::windowName(vq::windowFor(80)), "frmPackSearch");
  EXPECT_EQ(vq::windowName(vq::windowFor(250)), "frmTokenCoil");
  for (int other : {1, 35, 500, 9999}) EXPECT_EQ(vq::windowName(vq::windowFor(other)), "frmSearch") << other;
}

}  // namespace
