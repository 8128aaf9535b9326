// The packing-list wizard: its statements as whole texts, and its statistics end to end on the
// demo database against sums taken independently from the packing-list tables.
#include "wizards/frm_pack_search.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/selection_tables.h"
#include "support/database.h"
#include "support/wizard_host.h"

namespace {

using vq::PackCriteria;
using vq::state;

// The expected extraction text into ##Src with two size columns. Its runs of spaces are part of
// the text, so any spacing change in PackExtractionSql fails the comparison.
const std::string kHead =
    "SELECT P.PackID, P.Warehouse_No, P.Pack_Date, P.Operator, P.Remark,     P.Posted, P.PostUser, P.PostedDate, "
    "P.Modi_Date, P.Manual_ID, P.Input_Date,     PG.Goods_No, PG.Grade, PD.ColorID, PD.Long,"
    "(ISNULL(S1,0)+ISNULL(S2,0)) AS Quantity,S1,S2 INTO ##Src FROM Pack P INNER JOIN PackSRCGoods PG ON P.PackID = "
    "PG.PackID     INNER JOIN PackSRCDetail PD ON PG.PackGoodsID = PD.PackGoodsID";
// The two conditions that restrict the extraction to the rows listed in the warehouse and goods
// work tables.
const std::string kPicks = " AND (Warehouse_No IN (SELECT Warehouse_No FROM ##W)) AND (Goods_no IN (SELECT Goods_no FROM ##G))";

TEST(PackStatements, ExtractionTexts) {
  struct Case {
    PackCriteria::Audit audit;
    bool pack, post, split;
    std::string expected;
  };
  // The split statement is the same text with DST tables and ##Dst. The counts 12, 13 and 5 are
  // the lengths of the words being replaced.
  const std::string splitHead = [] {
    std::string h = kHead;
    h.replace(h.find("PackSRCGoods"), 12, "PackDSTGoods");
    h.replace(h.find("PackSRCDetail"), 13, "PackDSTDetail");
    h.replace(h.find("##Src"), 5, "##Dst");
    return h;
  }();
  using A = PackCriteria::Audit;
  // Posted gives "(Posted = 1)" without the P. prefix, while NotPosted gives "(P.Posted = 0)".
  // Date ranges come after the picks, with pack dates before post dates.
  const Case cases[] = {
      // "全部": no WHERE; the conditions extend the last join's ON.
      {A::All, false, false, false, kHead + kPicks},
      {A::Posted, false, false, false, kHead + " WHERE (Posted = 1)" + kPicks},
      {A::NotPosted, false, false, false, kHead + " WHERE (P.Posted = 0)" + kPicks},
      {A::Posted, true, false, false,
       kHead + " WHERE (Posted = 1)" + kPicks + "     AND (P.Pack_Date BETWEEN '2008-01-01' AND '2008-01-31')"},
      {A::All, true, true, true,
       splitHead + kPicks + "     AND (P.Pack_Date BETWEEN '2008-01-01' AND '2008-01-31')" +
           "     AND (P.PostedDate BETWEEN '2008-02-03' AND '2008-02-04')"},
  };
  for (const Case& c : cases) {
    PackCriteria criteria;
    criteria.audit = c.audit;
    criteria.warehouseTable = "##W";
    criteria.goodsTable = "##G";
    if (c.pack) criteria.packDates = std::make_pair(std::string("2008-01-01"), std::string("2008-01-31"));
    if (c.post) criteria.postDates = std::make_pair(std::string("2008-02-03"), std::string("2008-02-04"));
    // The 2 is the number of size columns, which is why only S1 and S2 appear in the expected
    // texts.
    EXPECT_EQ(vq::PackExtractionSql(c.split, c.split ? "##Dst" : "##Src", 2, criteria), c.expected);
  }
}

TEST(PackStatements, ResultTexts) {
  const std::string from =
      " FROM ##Src E INNER JOIN Goods G ON E.Goods_No = G.Goods_no     INNER JOIN Warehouse W ON E.Warehouse_No = "
      "W.Warehouse_No";
  const std::string colour =
      "     LEFT OUTER JOIN           (SELECT DISTINCT A.Goods_No, A.ColorID, ISNULL(B.Color, C.color) AS Color"
      "            FROM dbo.GoodsColor A LEFT OUTER JOIN dbo.DictGoodsColor B ON A.Goods_No = B.Goods_No AND A.ColorID = "
      "B.ColorID            LEFT OUTER JOIN dbo.DictColor C ON A.ColorID = C.ColorID) GC     ON E.Goods_No = "
      "GC.Goods_No AND E.ColorID = GC.ColorID";
  const std::string qty = " ,SUM(ISNULL(S1,0)+ISNULL(S2,0)) AS 数量";
  const std::string sizes = ",SUM(ISNULL(S1,0)) AS S1,SUM(ISNULL(S2,0)) AS S2";
  struct Case {
    const char* output;
    const char* group;
    std::string expected;
  };
  // Size and Quantity never appear as plain columns: Quantity adds the quantity sum and Size adds
  // the per-size sums, quantity first. Spaces around the group text are trimmed, a Color column
  // adds the colour join, and an empty group gives neither GROUP BY, ORDER BY nor sums.
  const Case cases[] = {
      {"E.Goods_no AS [货号],Size AS [尺码],Quantity AS [数量]", "E.Goods_no",
       "SELECT E.Goods_no AS [货号]" + qty + sizes + from + " GROUP BY E.Goods_no ORDER BY E.Goods_no"},
      {"E.Goods_no AS [货号],Size AS [尺码]", "E.Goods_no",
       "SELECT E.Goods_no AS [货号]" + sizes + from + " GROUP BY E.Goods_no ORDER BY E.Goods_no"},
      {"Quantity AS [数量],E.Goods_no AS [货号]", "E.Goods_no",
       "SELECT E.Goods_no AS [货号]" + qty + from + " GROUP BY E.Goods_no ORDER BY E.Goods_no"},
      {"Size AS [尺码],PackID AS [包装单号],E.Goods_no AS [货号]", " PackID,E.Goods_no ",
       "SELECT PackID AS [包装单号],E.Goods_no AS [货号]" + sizes + from +
           " GROUP BY PackID,E.Goods_no ORDER BY PackID,E.Goods_no"},
      {"E.Goods_no AS [货号],E.ColorID AS [颜色编号],Color AS [颜色说明],Quantity AS [数量]",
       "E.Goods_no,E.ColorID,Color",
       "SELECT E.Goods_no AS [货号],E.ColorID AS [颜色编号],Color AS [颜色说明]" + qty + from + colour +
           " GROUP BY E.Goods_no,E.ColorID,Color ORDER BY E.Goods_no,E.ColorID,Color"},
      {"E.Goods_no AS [货号],E.ColorID AS [颜色编号]", "", "SELECT E.Goods_no AS [货号],E.ColorID AS [颜色编号]" + from + colour},
  };
  for (const Case& c : cases) EXPECT_EQ(vq::PackResultSql(c.output, c.group, "##Src", 2), c.expected) << c.output;
}

class PackSearch : public testing_support::WizardHostTest {
 protected:
  PackSearch() : WizardHostTest("2026-12-13") {}
  // Exactly these output columns, in this order.
  static void choose(vq::frmPackSearch& w, const std::vector<std::string>& captions) {
    // Empties the chosen list, then moves each caption across in the given order. The ASSERT makes
    // sure findString hit the exact line and not a different match.
    vq::ctlListMove& m = w.CtlOutItem1.ctlListMove1;
    m.cmdLeftAll_Click();
    for (const std::string& caption : captions) {
      m.lstAll.setListIndex(m.lstAll.findString(caption));
      ASSERT_EQ(m.lstAll.list(m.lstAll.listIndex()), caption);
      m.cmdRightOne_Click();
    }
  }
  // A table counts as gone when selecting from it throws.
  static bool tableGone(const std::string& name) {
    try {
      state().conn().open("SELECT COUNT(*) FROM " + name);
      return false;
    } catch (const std::exception&) {
      return true;
    }
  }
  static void expectTablesGone(const vq::frmPackSearch& w) {
    for (const std::string& t : {w.warehouseTable, w.goodsTable, w.sourceTable, w.destinationTable})
      EXPECT_TRUE(tableGone(t)) << t;
  }
  // PackID|Goods_No → quantity, from the grid of a result.
  static std::map<std::string, long long> gridSums(const vq::PreviewGrid& g) {
    std::map<std::string, long long> sums;
    const int pack = g.fieldIndex("包装单号"), goods = g.fieldIndex("货号"), qty = g.fieldIndex("数量");
    for (std::size_t r = 0; r < g.dataRowCount(); ++r) {
      const std::string key = g.cellText(r, pack) + "|" + g.cellText(r, goods);
      EXPECT_EQ(sums.count(key), 0u) << key << " is summed into one row";
      long long sizes = 0;
      for (int c = 0; c < g.columnCount(); ++c)
        if (g.column(c).name().size() > 1 && g.column(c).name()[0] == 'S') sizes += g.column(c).number(r);
      if (g.fieldIndex("S1") >= 0) {
        EXPECT_EQ(sizes, static_cast<long long>(g.column(qty).number(r))) << key;
      }
      sums[key] = static_cast<long long>(g.column(qty).number(r));
    }
    return sums;
  }
  // Reference sums taken straight from Pack, Pack<side>Goods and Pack<side>Detail, with side "SRC"
  // or "DST". The optional where text is placed before the GROUP BY.
  static std::map<std::string, long long> independentSums(const std::string& side, const std::string& where = "") {
    std::string total;
    // Builds ISNULL(PD.S1,0)+…+ISNULL(PD.S10,0), adding up ten size columns.
    for (int i = 1; i <= 10; ++i) total += std::string(i > 1 ? "+" : "") + "ISNULL(PD.S" + std::to_string(i) + ",0)";
    auto rs = state().conn().open("SELECT P.PackID, PG.Goods_No, SUM(" + total + ") FROM Pack P JOIN Pack" + side +
                                  "Goods PG ON PG.PackID = P.PackID JOIN Pack" + side +
                                  "Detail PD ON PD.PackGoodsID = PG.PackGoodsID " + where +
                                  " GROUP BY P.PackID, PG.Goods_No");
    std::map<std::string, long long> sums;
    for (; !rs->eof(); rs->moveNext())
      sums[rs->field(0).toText() + "|" + rs->field(1).toText()] = rs->field(2).toInt();
    return sums;
  }
};

TEST_F(PackSearch, LoadsItsPagesColumnsAndDates) {
  vq::frmPackSearch w;
  w.Form_Load();
  EXPECT_EQ(w.caption, "包装单");
  EXPECT_EQ(w.SSTab1.pages.size(), 6u);
  EXPECT_EQ(w.SSTab1.pages[4], "&5.结果(包装单)");
  EXPECT_EQ(w.CtlOutItem1.ctlListMove1.lstSelected.items(),
            (std::vector<std::string>{"货号", "货品名称", "等级", "颜色编号", "颜色说明", "内长", "尺码", "数量"}));
  // Six items stay offered besides the eight chosen, plus the eleven goods columns.
  EXPECT_EQ(w.CtlOutItem1.ctlListMove1.lstAll.listCount(), 6 + 11);
  EXPECT_EQ(w.dtpPackStartDate.value().text(), "2026-12-13");
  EXPECT_TRUE(w.optAll.value);
  EXPECT_FALSE(w.CtlWizard1.CmdPrev.enabled);
  // The four work tables must have distinct names, each starting with ##Z.
  std::set<std::string> names{w.warehouseTable, w.goodsTable, w.sourceTable, w.destinationTable};
  EXPECT_EQ(names.size(), 4u);
  for (const std::string& n : names) EXPECT_EQ(n.rfind("##Z", 0), 0u) << n;
}

TEST_F(PackSearch, PerPackingListSumsEqualTheDetailTablesAndWorkTablesAreGone) {
  vq::frmPackSearch w;
  w.Form_Load();
  choose(w, {"包装单号", "货号", "尺码", "数量"});
  w.CtlWizard1.CmdCalculate_Click();
  ASSERT_TRUE(w.lastRunSucceeded) << (dialogs.shown().empty() ? "" : dialogs.shown().back().text);
  EXPECT_TRUE(dialogs.shown().empty());
  // Index 5 is the split result page, where a successful run ends.
  EXPECT_EQ(w.SSTab1.current, 5);
  const auto packed = independentSums("SRC");
  const auto split = independentSums("DST");
  // More than 50 groups on each side keeps the comparison from passing trivially on nearly empty
  // data.
  ASSERT_GT(packed.size(), 50u);
  ASSERT_GT(split.size(), 50u);
  EXPECT_EQ(gridSums(w.CtlVsResult1.FGrid()), packed);
  EXPECT_EQ(gridSums(w.CtlVsResult2.FGrid()), split);
  EXPECT_TRUE(w.CtlVsResult1.CmdExport.enabled);
  EXPECT_FALSE(w.CtlVsResult1.VisiblePB());
  // The progress bar stands at 7 after a successful run.
  EXPECT_EQ(w.CtlVsResult1.PB.value, 7);
  expectTablesGone(w);
  // Empty sizes show empty, never 0.
  const vq::PreviewGrid& g = w.CtlVsResult1.FGrid();
  int blanks = 0;
  // From the S1 column to the last column, an empty size cell must show as blank text and never as
  // "0".
  for (int c = g.fieldIndex("S1"); c < g.columnCount(); ++c)
    for (std::size_t r = 0; r < g.dataRowCount(); ++r) {
      EXPECT_NE(g.cellText(r, c), "0");
      blanks += g.cellText(r, c).empty();
    }
  EXPECT_GT(blanks, 0);
}

TEST_F(PackSearch, CaptionRowsNameTheSizesOfEachClass) {
  vq::frmPackSearch w;
  w.Form_Load();
  choose(w, {"货号", "尺码"});
  w.CtlWizard1.CmdCalculate_Click();
  ASSERT_TRUE(w.lastRunSucceeded);
  auto rs = state().conn().open(
      "SELECT COUNT(DISTINCT G.Size_Class) FROM PackSRCGoods PG JOIN Goods G ON G.Goods_No = PG.Goods_No");
  const long long classes = rs->field(0).toInt();
  ASSERT_GT(classes, 1);
  const vq::PreviewGrid& g = w.CtlVsResult1.FGrid();
  // One caption row per distinct size class among the packed goods.
  ASSERT_EQ(g.headerRowCount(), classes);
  EXPECT_EQ(w.packCaptions->recordCount(), classes);
  for (int r = 0; r < g.headerRowCount(); ++r) {
    EXPECT_EQ(g.headerText(r, 0), "货号");  // other columns carry their own name in every row
    // The caption in column 1 must be a size registered in DictSize under S1 for at least one
    // class.
    auto size = state().conn().open("SELECT COUNT(*) FROM DictSize WHERE FieldName='S1' AND Size='" +
                                    g.headerText(r, 1) + "'");
    EXPECT_GT(size->field(0).toInt(), 0) << "row " << r << ": '" << g.headerText(r, 1) << "'";
  }
  // The goods column merges down over the caption rows.
  bool merged = false;
  // Column 0 must have a span whose row count equals the number of size classes.
  for (const vq::HeaderSpan& s : g.headerSpans()) merged = merged || (s.column == 0 && s.rowSpan == classes);
  EXPECT_TRUE(merged);
}

TEST_F(PackSearch, PickedWarehousesGoodsAndAuditStateNarrowTheRun) {
  vq::frmPackSearch w;
  w.Form_Load();
  choose(w, {"包装单号", "仓库编号", "货号", "数量"});
  // Warehouse codes of five and more bytes are read back whole.
  auto& wm = w.CtlWarehouse1.ctlListMove1;
  for (const char* code : {"HB001", "WLDC0001", "ZC01"}) {
    wm.lstAll.setListIndex(wm.lstAll.findString(code));
    wm.cmdRightOne_Click();
  }
  // Switches the audit option from all to posted only.
  w.optAll.value = false;
  w.optPost.value = true;
  w.CtlWizard1.CmdCalculate_Click();
  ASSERT_TRUE(w.lastRunSucceeded);
  const auto expected =
      independentSums("SRC", "WHERE P.Posted = 1 AND P.Warehouse_No IN ('HB001','WLDC0001','ZC01')");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(gridSums(w.CtlVsResult1.FGrid()), expected);
  // The first statement must restrict by posted state and by the warehouse work table.
  EXPECT_NE(w.statements()[0].find(" WHERE (Posted = 1) AND (Warehouse_No IN (SELECT Warehouse_No FROM " +
                                    w.warehouseTable + "))"),
            std::string::npos);
}

TEST_F(PackSearch, RefusedRunsTellWhyAndShowTheOutputPage) {
  struct Case {
    std::vector<std::string> captions;
    const char* message;
  };
  // An empty choice and a choice without the goods column are both refused before any statement
  // runs.
  const Case cases[] = {{{}, "请选择输出项目!"}, {{"包装单号", "数量"}, "货号为必选项，请重选!"}};
  for (const Case& c : cases) {
    dialogs.clear();
    vq::frmPackSearch w;
    w.Form_Load();
    choose(w, c.captions);
    vq::Control* focused = nullptr;
    w.setFocus = [&](vq::Control& control) { focused = &control; };
    w.CtlWizard1.CmdCalculate_Click();
    EXPECT_FALSE(w.lastRunSucceeded);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, c.message);
    EXPECT_EQ(dialogs.shown()[0].title, "提示!");
    // A refused run shows page 3, the output-column page. Focus is set only when some columns were
    // chosen.
    EXPECT_EQ(w.SSTab1.current, 3);
    EXPECT_EQ(focused != nullptr, !c.captions.empty());
    EXPECT_FALSE(w.packResult);
  }
}

TEST_F(PackSearch, AFailedRunSaysSoAndDropsItsTables) {
  // The copied database lacks PackDSTDetail, so the split extraction fails partway through the
  // run.
  connect(testing_support::copyDatabase(testing_support::demoDatabase(), "pack_no_split", "DROP TABLE PackDSTDetail;"));
  vq::frmPackSearch w;
  w.Form_Load();
  w.CtlWizard1.CmdCalculate_Click();
  EXPECT_FALSE(w.lastRunSucceeded);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "统计数据失败,请重试!");
  EXPECT_EQ(dialogs.shown()[0].title, "提示!");
  // After the failure the progress bar is hidden and all four work tables are dropped.
  EXPECT_FALSE(w.CtlVsResult1.VisiblePB());
  expectTablesGone(w);
}

TEST_F(PackSearch, CancelStopsTheRunAndLeavesNoWorkTable) {
  vq::frmPackSearch w;
  w.Form_Load();
  int steps = 0;
  // The user presses the bar's cancel button while the third step runs.
  w.doEvents = [&] {
    // Steps are counted only while a run is active, so the cancel fires on the third doEvents call
    // during the run.
    if (w.running() && ++steps == 3) w.CtlWizard1.cmdCancel_Click();
  };
  bool closed = false;
  w.onClose = [&] { closed = true; };
  w.CtlWizard1.CmdCalculate_Click();
  EXPECT_FALSE(w.lastRunSucceeded);
  EXPECT_FALSE(closed);  // the window stays open
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "统计已取消!");
  EXPECT_FALSE(w.packResult);
  EXPECT_FALSE(w.CtlVsResult1.CmdExport.enabled);
  expectTablesGone(w);
  // Cancel outside a run closes the window.
  w.CtlWizard1.cmdCancel_Click();
  EXPECT_TRUE(closed);
}

TEST_F(PackSearch, ExportBeforeAnyRunAsksForOne) {
  vq::frmPackSearch w;
  w.Form_Load();
  int exports = 0;
  w.exportResult = [&](vq::MemoryRecordset&, vq::MemoryRecordset*, const std::string&) { ++exports; };
  // With no result, the export shows a message and never reaches the exportResult callback.
  w.CtlVsResult_ExportClick(2);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, "没有数据,请重新统计!");
  EXPECT_EQ(exports, 0);
}

TEST_F(PackSearch, DateRangesStayInOrder) {
  vq::frmPackSearch w;
  w.Form_Load();
  w.dtpPackStartDate.setValue({2026, 12, 20});
  w.controlChanged(w.dtpPackStartDate);
  EXPECT_EQ(w.dtpPackEndDate.value().text(), "2026-12-20");
  w.dtpPostEndDate.setValue({2026, 11, 1});
  w.controlChanged(w.dtpPostEndDate);
  EXPECT_EQ(w.dtpPostStartDate.value().text(), "2026-11-01");
}

}  // namespace
