// The wizards' filter panels on the demo database: list lines and the keys read back from them,
// the filter clauses, the tables the Get routines write, and the output-column chooser.
#include "wizards/filter_panels.h"

#include <gtest/gtest.h>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::state;

// Conn and Conn2 share one demo-database connection, the user is admin, and dialogs are recorded
// for the length of each test.
class FilterPanels : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
    state().Conn2 = state().Conn;
    state().UserNo = "admin";
    vq::setDialogs(&dialogs);
  }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  // Runs a query that returns a single value and reads its first field as an integer; the SQL must
  // return at least one row.
  static long long count(const std::string& sql) { return state().conn().open(sql)->field(0).toInt(); }
  template <typename Panel>
  static void pick(Panel& panel, const std::vector<std::string>& keys) {
    auto& m = panel.ctlListMove1;
    for (const std::string& key : keys) {
      int found = -1;
      for (int i = 1; i < m.lstAll.listCount(); ++i)
        if (panel.keyOf(m.lstAll.list(i)) == key) found = i;
      // ASSERT_GE returns only from pick, so the calling test goes on after a missing key, with
      // that failure recorded.
      ASSERT_GE(found, 0) << key;
      m.lstAll.setListIndex(found);
      m.cmdRightOne_Click();
    }
  }
  vq::RecordingDialogs dialogs;
};

TEST_F(FilterPanels, KeyWidthsAndHeaders) {
  vq::CtlCustomer shops("CtlCustomer1");
  vq::CtlWarehouse warehouses("CtlWarehouse1");
  vq::CtlGoods goods("CtlGoods1");
  vq::CtlPayment payments("CtlPayment1");
  struct Case {
    vq::PickPanel* panel;
    int keyWidth;
    const char* header;
    const char* countSql;
  };
  // Each header pads its first column to the key width, for example 15 bytes for goods and 10 for
  // the others.
  const Case cases[] = {
      {&shops, 10, "店铺编号  \t店铺简称  ", "SELECT COUNT(*) FROM Customer"},
      {&warehouses, 10, "仓库编号  \t仓库简称            ", "SELECT COUNT(*) FROM Warehouse"},
      {&goods, 15, "货号           \t货品名称                      ", "SELECT COUNT(*) FROM Goods"},
      {&payments, 10, "付款编号  \t付款名称  ", "SELECT COUNT(*) FROM RetailPayment"},
  };
  for (const Case& c : cases) {
    c.panel->Connect = state().Conn;
    c.panel->InitControls();
    const vq::ListBox& offered = c.panel->ctlListMove1.lstAll;
    EXPECT_EQ(c.panel->keyWidth(), c.keyWidth) << c.panel->name;
    EXPECT_EQ(offered.list(0), c.header) << c.panel->name;
    EXPECT_EQ(c.panel->ctlListMove1.lstSelected.items(), std::vector<std::string>{c.header});
    // The offered list holds one line per table row plus the header, so it is one longer than the
    // COUNT(*).
    EXPECT_EQ(offered.listCount(), count(c.countSql) + 1) << c.panel->name;
    // Index 1, the first data line, is selected after InitControls.
    EXPECT_EQ(offered.listIndex(), 1) << c.panel->name;
    // Each line: the key padded to its width, a tab, the name.
    const std::string& line = offered.list(1);
    // Keys are padded to keyWidth bytes, so the tab sits at that byte index. For example, a 4-byte
    // warehouse code gets 6 spaces and then the tab at index 10.
    EXPECT_EQ(line.find('\t'), static_cast<size_t>(c.keyWidth)) << line;
  }
}

TEST_F(FilterPanels, ShopFilterClausesAndLists) {
  vq::CtlCustomer shops("CtlCustomer1");
  shops.Connect = state().Conn;
  shops.InitControls();
  // The empty first entry of the method box means "no filter".
  EXPECT_EQ(shops.CmbMathod.items(), (std::vector<std::string>{"", "自营", "专柜", "批发", "加盟", "代理"}));
  struct Case {
    const char *region, *group, *mathod, *condition;
  };
  // With no box set the clause is "1=1". Each non-empty box adds a [Column]='value' term, joined
  // with AND, and a quote in the value is doubled, as in 'A''组'.
  const Case cases[] = {
      {"", "", "", "1=1"},
      {"华南", "", "加盟", "[Region]='华南' AND [Mathod]='加盟'"},
      {"", "", "自营", "[Mathod]='自营'"},
      {"华东", "A'组", "", "[Region]='华东' AND [Group]='A''组'"},
  };
  for (const Case& c : cases) {
    shops.CmbRegion.setText(c.region);
    shops.CmbGroup.setText(c.group);
    shops.CmbMathod.setText(c.mathod);
    EXPECT_EQ(shops.filterCondition(), c.condition);
    shops.filterChanged();
    // The reloaded list minus its header must match the same WHERE run directly, which ties
    // filterCondition to the rows the panel shows.
    EXPECT_EQ(shops.ctlListMove1.lstAll.listCount() - 1,
              count(std::string("SELECT COUNT(*) FROM Customer WHERE ") + c.condition))
        << c.condition;
  }
  // A reload empties the chosen list.
  shops.CmbRegion.setText("");
  shops.CmbGroup.setText("");
  shops.CmbMathod.setText("");
  shops.filterChanged();
  // Picks the first data line, so the chosen list holds the header plus one line.
  pick(shops, {shops.keyOf(shops.ctlListMove1.lstAll.list(1))});
  shops.CmbRegion.setText("华南");
  shops.filterChanged();
  // After the filter change the chosen list is back to the header line alone.
  EXPECT_EQ(shops.ctlListMove1.lstSelected.listCount(), 1);
}

TEST_F(FilterPanels, GoodsListQueries) {
  vq::CtlGoods goods("CtlGoods1");
  struct Case {
    std::vector<std::pair<int, std::string>> boxes;
    const char* query;
  };
  // Box index picks the column: 0 Range, 2 Year, 4 Brand, 8 Newold. Box 2's spaces are trimmed ("
  // 2008 " becomes '2008') but box 0 keeps them (' A '), and quotes are doubled.
  const Case cases[] = {
      {{}, "SELECT Goods_No,Goods_Name FROM Goods  ORDER BY Goods_No"},
      {{{2, " 2008 "}}, "SELECT Goods_No,Goods_Name FROM Goods  WHERE [Year]='2008' ORDER BY Goods_No"},
      {{{0, " A "}, {4, "品牌'1"}, {8, "新"}},
       "SELECT Goods_No,Goods_Name FROM Goods  WHERE [Range]=' A ' AND [Brand]='品牌''1' AND [Newold]='新' ORDER BY "
       "Goods_No"},
  };
  for (const Case& c : cases) {
    // All boxes are cleared first so no text carries over from the previous case.
    for (vq::ComboBox& box : goods.CmbGoodsFilter) box.setText("");
    for (const auto& [index, text] : c.boxes) goods.CmbGoodsFilter[index].setText(text);
    EXPECT_EQ(goods.listQuery(), c.query);
  }
}

TEST_F(FilterPanels, GoodsNumberBoxFindsALine) {
  vq::CtlGoods goods("CtlGoods1");
  goods.Connect = state().Conn;
  goods.InitControls();
  const std::string second = goods.keyOf(goods.ctlListMove1.lstAll.list(2));
  // LeftBytes over the key's full byte length gives back the whole key, so the number box holds an
  // exact key.
  goods.TxtGoods_No.text = vq::LeftBytes(second, static_cast<int>(second.size()));
  goods.TxtGoods_No_Change();
  EXPECT_EQ(goods.ctlListMove1.lstAll.listIndex(), 2);
  goods.TxtGoods_No.text = "no such goods";
  goods.TxtGoods_No_Change();
  // Text that matches no key clears the selection to -1.
  EXPECT_EQ(goods.ctlListMove1.lstAll.listIndex(), -1);
}

TEST_F(FilterPanels, GetRoutinesWriteEveryPermittedRowNothingOrThePicks) {
  vq::CtlWarehouse warehouses("CtlWarehouse1");
  warehouses.Connect = state().Conn;
  warehouses.InitControls();
  // With nothing picked, GetWarehouse writes every permitted warehouse row. With true as the
  // second argument it writes none, and once picks exist it writes exactly the picks.
  warehouses.GetWarehouse("##W1");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ##W1"), count("SELECT COUNT(*) FROM Warehouse"));
  warehouses.GetWarehouse("##W1", true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ##W1"), 0);
  // Codes longer than four bytes come back whole.
  pick(warehouses, {"WLDC0001", "HB001", "ZC01"});
  warehouses.GetWarehouse("##W1");
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM ##W1 ORDER BY Warehouse_No"),
            "Warehouse_No\nHB001\nWLDC0001\nZC01\n");

  vq::CtlCustomer shops("CtlCustomer1");
  shops.Connect = state().Conn;
  shops.InitControls();
  const std::string first = shops.keyOf(shops.ctlListMove1.lstAll.list(1));
  // The name is read from the line with MidBytes from byte 12, trimmed, and must equal the Abbrev
  // column written for the picked shop.
  const std::string name = vq::trimmed(vq::MidBytes(shops.ctlListMove1.lstAll.list(1), 12, 0));
  pick(shops, {first});
  shops.GetCustomer("##C1");
  EXPECT_EQ(query(state().conn(), "SELECT Customer_ID, Abbrev FROM ##C1"), "Customer_ID\tAbbrev\n" + first + "\t" + name + "\n");

  vq::CtlPayment payments("CtlPayment1");
  payments.Connect = state().Conn;
  payments.InitControls();
  payments.GetPayment("##P1");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ##P1"), count("SELECT COUNT(*) FROM RetailPayment"));
  payments.GetPayment("##P2", true);
  EXPECT_EQ(count("SELECT COUNT(*) FROM ##P2"), 0);

  vq::CtlGoods goods("CtlGoods1");
  goods.Connect = state().Conn;
  goods.InitControls();
  goods.GetGoods("##G1");
  EXPECT_EQ(count("SELECT COUNT(*) FROM ##G1"), count("SELECT COUNT(*) FROM Goods"));
}

TEST_F(FilterPanels, ARestrictedUserSeesAndGetsOnlyHisWarehouses) {
  // The clerk user is limited through RightWare, so the list query gains an IN subquery and the
  // list shows the header plus two warehouses.
  state().UserNo = "clerk";
  vq::CtlWarehouse warehouses("CtlWarehouse1");
  warehouses.Connect = state().Conn;
  warehouses.InitControls();
  EXPECT_EQ(warehouses.listQuery(),
            " SELECT Warehouse_No,Warehouse_Na FROM Warehouse WHERE 1=1  AND Warehouse_No IN (SELECT Warehouse_No FROM "
            "RightWare WHERE UserNo='clerk')  ORDER BY Warehouse_No");
  EXPECT_EQ(warehouses.ctlListMove1.lstAll.listCount(), 1 + 2);
  warehouses.GetWarehouse("##W2");
  EXPECT_EQ(query(state().conn(), "SELECT Warehouse_No FROM ##W2 ORDER BY Warehouse_No"), "Warehouse_No\nHD01\nZC01\n");
}

// GoodsITEM("G") adds the goods columns with a G. prefix, such as G.Range at index 2. Only the
// items registered with a last argument of 0 start in the chosen list, so PackID starts among the
// offered items.
TEST(CtlOutItem, SelectAndGroupLists) {
  vq::CtlOutItem items("CtlOutItem1");
  items.AddItem("货号", "E.Goods_no", true, 0);
  items.AddItem("包装单号", "PackID", true, 1);
  items.GoodsITEM("G");
  items.AddItem("尺码", "Size", false, 0);
  items.AddItem("数量", "Quantity", false, 0);
  items.ShowItem();
  int n = -1;
  // GetOutItem joins the chosen items as "Field AS [Caption]" in chosen order and sets n to how
  // many there are.
  EXPECT_EQ(items.GetOutItem(n), "E.Goods_no AS [货号],Size AS [尺码],Quantity AS [数量]");
  EXPECT_EQ(n, 3);
  // Size and Quantity were registered with Group false, and PackID is not chosen, so only
  // E.Goods_no is grouped.
  EXPECT_EQ(items.GetGroupItem(), "E.Goods_no");  // Group false columns stay out
  EXPECT_EQ(items.ctlListMove1.lstAll.listCount(), 12);
  EXPECT_EQ(items.items()[2].Field, "G.Range");
  EXPECT_EQ(items.items()[12].Caption, "吊牌价");
  // Chosen order counts, not registration order.
  items.ctlListMove1.lstAll.setListIndex(0);
  items.ctlListMove1.cmdRightOne_Click();
  items.ctlListMove1.lstSelected.setListIndex(3);
  items.ctlListMove1.cmdUp_Click();
  EXPECT_EQ(items.GetOutItem(n), "E.Goods_no AS [货号],Size AS [尺码],PackID AS [包装单号],Quantity AS [数量]");
  EXPECT_EQ(items.GetGroupItem(), "E.Goods_no,PackID");
  // Emptying the chosen list gives empty output and group texts and sets n to 0.
  items.ctlListMove1.cmdLeftAll_Click();
  EXPECT_EQ(items.GetOutItem(n), "");
  EXPECT_EQ(n, 0);
  EXPECT_EQ(items.GetGroupItem(), "");
}

}  // namespace
