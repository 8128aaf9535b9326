// The query dialog as a clerk uses it, on the demo database: layout per report type, the
// pickers and their refresh rules, the output page, step navigation and the load sequence.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "cli/dialog_actions.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "search/frm_search.h"
#include "search/pickers.h"
#include "support/database.h"

namespace {

using vq::state;

// SetUp resets the shared state, installs the recording dialogs so message boxes are captured, not
// shown, then creates the host and connects it to the demo database.
class Dialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    host_ = std::make_unique<vq::cQuery>();
    use(testing_support::demoDatabase());
  }
  // The form is unloaded before the host is released, and the recording dialogs are removed before
  // the final reset.
  void TearDown() override {
    if (form_) form_->Form_Unload();
    form_.reset();
    host_.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  // The connection goes through the host's SetConn, as a real caller would supply it.
  void use(const std::string& path) { host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path))); }
  // Any open form is unloaded first. The host gets the type, league flag, parameter, edition and
  // user before the form is created, so Form_Load runs with all of them already set.
  vq::frmSearch& open(int type, const std::string& user = "admin", int edition = 1, bool league = false,
                      const std::string& para = "") {
    if (form_) form_->Form_Unload();
    host_->RptType(type);
    host_->IsLeague(league);
    host_->Para(para);
    host_->showWindow(static_cast<std::int16_t>(edition), user);
    form_ = std::make_unique<vq::frmSearch>();
    form_->Form_Load();
    return *form_;
  }
  // Concatenates the indices of the visible pages among 0–8, so pages 0, 5, 6, 7 and 8 read
  // "05678".
  static std::string pages(const vq::frmSearch& f) {
    std::string s;
    for (int p = 0; p < 9; ++p)
      if (f.TabSel.pages[p].visible) s += std::to_string(p);
    return s;
  }
  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
  vq::RecordingDialogs dialogs_;
};

TEST_F(Dialog, PagesAndShopPageModePerReportType) {
  struct Case {
    int type;
    const char* pages;
    const char* mode;
    int current;
  };
  const Case cases[] = {
      {1, "05678", "ONE", 0},     {2, "15678", "", 1},      {3, "345678", "", 3},       {4, "1345678", "", 1},
      {15, "01235678", "", 0},    {16, "05678", "TWO", 0},  {30, "678", "", 6},         {31, "78", "", 7},
      {34, "0678", "", 0},        {130, "15678", "ONE", 1}, {178, "45678", "ONE", 4},   {430, "045678", "ONE", 0},
      {500, "0678", "ONE", 0},    {520, "78", "", 7},
  };
  for (const Case& c : cases) {
    vq::frmSearch& f = open(c.type);
    EXPECT_EQ(pages(f), c.pages) << c.type;
    EXPECT_EQ(f.customerPageMode, c.mode) << c.type;
    EXPECT_EQ(f.TabSel.current, c.current) << c.type;  // the first visible page
  }
  // Purchases show the company page only to users with company rights set up.
  EXPECT_EQ(pages(open(3, "clerk")), "345678");
  // viewer lacks the company rights that clerk has, so page 4 is left out.
  EXPECT_EQ(pages(open(3, "viewer")), "35678");
}

TEST_F(Dialog, TypeLayoutSetsFramesCaptionsAndTheSizeBox) {
  vq::frmSearch& t16 = open(16);
  EXPECT_FALSE(t16.showing(t16.ListCust));
  EXPECT_TRUE(t16.showing(t16.ListShopTin));
  // Type 16 swaps the shop list for the receiving-shop list, and that list is filled on load.
  EXPECT_GT(t16.ListShopTin.listCount(), 0);
  // Shop transfers of own shops list own and counter shops only.
  for (const std::string& line : t16.ListShopTin.items()) EXPECT_EQ(line.substr(0, 2), "SH") << line;

  vq::frmSearch& t30 = open(30);
  // Type 30 renames page 6 and disables the size box.
  EXPECT_EQ(t30.TabSel.pages[6].caption, "过滤条件");
  EXPECT_TRUE(t30.showing(t30.TxtSupply_No));
  EXPECT_FALSE(t30.chkSizeFields.enabled);

  vq::frmSearch& t60 = open(60);
  EXPECT_FALSE(t60.showing(t60.OptAuditflag[1]));
  EXPECT_TRUE(t60.chkSizeFields.enabled);

  // The third argument is the edition, and edition 0 hides the purchase-number and document-number
  // boxes.
  vq::frmSearch& t4 = open(4, "admin", 0);
  EXPECT_FALSE(t4.showing(t4.TxtPurchaseID));
  EXPECT_FALSE(t4.showing(t4.txtOther2));  // edition 0 has no document-number boxes
  EXPECT_EQ(t4.caption, "查询-仓库收货单（采购来货）");
}

TEST_F(Dialog, LoadDefaultsDatesListsAndTheExportRight) {
  vq::frmSearch& f = open(1, "clerk");
  const vq::Date today = vq::Date::today();
  // The order-date range defaults to the first of the current month through today.
  EXPECT_EQ(f.DTOrderDate[0].value(), today.firstOfMonth());
  EXPECT_EQ(f.DTOrderDate[1].value(), today);
  EXPECT_FALSE(f.DTOrderDate[0].enabled);  // until the range is ticked
  // These are the page-setup defaults shown on load.
  EXPECT_EQ(f.txtCol.text, "2");
  EXPECT_EQ(f.txtLeft.text, "400");
  EXPECT_TRUE(f.showing(f.FraInvType));
  EXPECT_EQ(f.LblInv.caption, "完成标志");
  std::vector<std::string> orderTypes(f.cboOrderType.items());
  EXPECT_EQ(orderTypes, (std::vector<std::string>{"", "补货", "铺货", "买断"}));
  // optOutputType(1) is the export option, disabled for a user without the export right.
  EXPECT_FALSE(f.optOutputType[1].enabled);  // clerk may not export
  // The shop list holds only clerk's shops, first one current.
  EXPECT_EQ(f.ListCust.listCount(), 4);
  EXPECT_EQ(f.ListCust.listIndex(), 0);
  // Shop entries are padded to twelve characters before the name.
  EXPECT_EQ(f.ListCust.list(0).substr(0, 12), "JMHZ0001    ");

  vq::frmSearch& futures = open(1, "admin", 0);
  // In edition 0 the order type starts on "期货".
  EXPECT_EQ(futures.cboOrderType.text(), "期货");
  EXPECT_TRUE(futures.optOutputType[1].enabled);
}

TEST_F(Dialog, PosLimitsTheDateRangesToTheLastDays) {
  // The "pos" parameter limits every date range to the seven days before the server date, and
  // ticks and locks all three range boxes.
  vq::frmSearch& f = open(1, "admin", 1, false, "pos");
  auto server = vq::Date::fromText(state().ServerDate);
  ASSERT_TRUE(server);
  for (auto* range : {&f.DTDeliver, &f.DTOrderDate, &f.DTPostDate}) EXPECT_EQ((*range)[0].minDate(), server->addDays(-7));
  for (vq::CheckBox* box : {&f.chk_DeliverDate, &f.chk_OrderDate, &f.chk_PostDate}) {
    EXPECT_EQ(box->value, 1);
    EXPECT_FALSE(box->enabled);
  }
  EXPECT_TRUE(f.DTPostDate[1].enabled);
  f.DTOrderDate[0].setValue(server->addDays(-30));
  // A date earlier than the minimum is raised to the minimum.
  EXPECT_EQ(f.DTOrderDate[0].value(), server->addDays(-7));  // earlier dates cannot be picked
}

TEST_F(Dialog, ShopListFiltersByModeLeagueAndRights) {
  struct Case {
    int type;
    bool league;
    bool judge;
    const char* tail;  // what follows the filters
  };
  const Case cases[] = {
      {1, false, true, " ORDER BY Customer_ID "},
      {21, false, true, " And Mathod IN ('自营', '专柜') ORDER BY Customer_ID "},
      {1, true, true, " And (Mathod Like '%加盟%' OR Mathod Like '%代理%')  ORDER BY Customer_ID "},
      {22, true, true, " ORDER BY Customer_ID "},
      {21, false, false, " ORDER BY Customer_ID "},
  };
  for (const Case& c : cases) {
    // ShopListQuery reads the type and flags straight from the state, so each case resets it and
    // sets them itself.
    vq::resetState();
    state().ReportType = static_cast<std::int16_t>(c.type);
    state().IsLeague = c.league;
    state().JudgeMathod = c.judge;
    std::string q = vq::ShopListQuery(" 华东 ", "", "", "", "", "", "");
    // " 华东 " is trimmed into the Region condition. With JudgeMathod on, a non-league type 21
    // limits Mathod to 自营 and 专柜, and league type 1 limits it to 加盟 or 代理; type 22 and JudgeMathod
    // off add neither.
    EXPECT_EQ(q, "SELECT CONVERT(char(12),Customer_ID) As Customer_ID,Customer_Na FROM Customer WHERE 1=1  AND Region = '华东' " +
                     std::string(c.tail))
        << c.type << " league " << c.league;
  }
  state().ReportType = 1;
  // The group text has its apostrophe doubled in the SQL: A'类 becomes 'A''类'.
  EXPECT_EQ(vq::ShopListQuery("", "A'类", "", "上海", "", "", ""),
            "SELECT CONVERT(char(12),Customer_ID) As Customer_ID,Customer_Na FROM Customer WHERE 1=1  AND Province = '上海'  "
            "and [Group] ='A''类'  ORDER BY Customer_ID ");
}

TEST_F(Dialog, AFilterClickRefillsOnceAndEmptiesTheChosenList) {
  vq::frmSearch& f = open(1);
  // marker appends an entry that a refill would clear, so its absence proves the list was rebuilt.
  auto marker = [&] { f.ListCust.addItem("marker"); };
  auto refilled = [&] { return f.ListCust.findString("marker") < 0; };
  // Clicking a value refills at once; leaving the combo afterwards does not refill again.
  f.listSelCust.addItem("SH0001      上海店");
  f.comboGotFocus(f.cboRegion);
  f.cboRegion.setText("华北");
  // A click refills at once and empties the chosen shops; the remaining entries are only those the
  // demo database files under 华北.
  f.comboClick(f.cboRegion);
  EXPECT_EQ(f.listSelCust.listCount(), 0);
  for (const std::string& line : f.ListCust.items()) EXPECT_TRUE(line.rfind("SH0005", 0) == 0 || line.rfind("SH0006", 0) == 0 ||
                                                                 line.rfind("SH0016", 0) == 0 || line.rfind("JM", 0) == 0 ||
                                                                 line.rfind("DL", 0) == 0 || line.rfind("PF", 0) == 0)
      << line;
  marker();
  // Losing focus after the click does not refill a second time, so the marker survives.
  f.comboLostFocus(f.cboRegion);
  EXPECT_FALSE(refilled());
  // Typing and leaving refills once; so does tabbing through without a change.
  f.comboGotFocus(f.cboGroup);
  f.cboGroup.setText("A类");
  f.comboLostFocus(f.cboGroup);
  EXPECT_TRUE(refilled());
  marker();
  f.listSelCust.addItem("x");
  // Tabbing through CboSort without a change still refills and clears the chosen list again.
  f.comboGotFocus(f.CboSort);
  f.comboLostFocus(f.CboSort);
  EXPECT_TRUE(refilled());
  EXPECT_EQ(f.listSelCust.listCount(), 0);
}

TEST_F(Dialog, SupplierComboFiltersGoodsByTheNumberAlone) {
  vq::frmSearch& f = open(1);
  vq::DataCombo& supplier = f.cmbProduct[11];
  // Supplier entries start with the number and "|", so searching "GYS001|" matches that supplier
  // alone.
  int entry = supplier.findString("GYS001|");
  ASSERT_GE(entry, 0);
  supplier.setListIndex(entry);
  f.comboClick(supplier);
  EXPECT_EQ(supplier.text(), "GYS001");
  // The expected goods count comes from a separate connection to the demo database, so it is
  // independent of the dialog's own query.
  auto conn = db::openSqlite(testing_support::demoDatabase());
  auto expected = testing_support::query(*conn, "SELECT COUNT(*) AS n FROM Goods WHERE Supply_No='GYS001'");
  EXPECT_EQ(expected, "n\n" + std::to_string(f.ListProduct.listCount()) + "\n");
}

TEST_F(Dialog, IncrementalGoodsSearchAndPurchaseLookup) {
  vq::frmSearch& f = open(3);
  // The search is a prefix match that ignores case: "25a-m" finds an entry starting "25A-M". An
  // empty text goes back to index 0, and no match leaves no current entry.
  f.txtFind.text = "25a-m";
  f.txtFind_KeyUp();
  ASSERT_GE(f.ListProduct.listIndex(), 0);
  EXPECT_EQ(f.ListProduct.list(f.ListProduct.listIndex()).substr(0, 5), "25A-M");
  f.txtFind.text = "";
  f.txtFind_KeyUp();
  EXPECT_EQ(f.ListProduct.listIndex(), 0);
  f.txtFind.text = "zzz";
  f.txtFind_KeyUp();
  EXPECT_EQ(f.ListProduct.listIndex(), -1);

  f.TxtPurchaseID.text = "CG2025010001";
  f.TxtSupply_Abv.text = "old";
  // A known purchase number fills the manual number and clears the supplier abbreviation.
  f.TxtPurchaseID_LostFocus();
  EXPECT_FALSE(f.TxtPurchaseManual_ID.text.empty());
  EXPECT_EQ(f.TxtSupply_Abv.text, "");
  // An unknown number, even one containing an apostrophe, shows one message box and empties the
  // manual number.
  f.TxtPurchaseID.text = "NO'SUCH";
  f.TxtPurchaseID_LostFocus();
  ASSERT_FALSE(dialogs_.shown().empty());
  EXPECT_EQ(dialogs_.shown().back().text, "没有这个采购单号！");
  EXPECT_EQ(f.TxtPurchaseManual_ID.text, "");
}

// Typing a goods number key by key and pressing ">" moves the one entry found: not the entry
// selected at load, nor the entries matched part-way ("2", "25a-" …).
TEST_F(Dialog, GoodsFoundByTypingAreMovedAlone) {
  vq::frmSearch& f = open(3);
  ASSERT_TRUE(f.ListProduct.selected(0)) << "the first goods entry is selected at load";
  const std::string number = "25a-wt-02";
  for (size_t typed = 1; typed <= number.size(); ++typed) {
    f.txtFind.text = number.substr(0, typed);
    f.txtFind_KeyUp();
  }
  ASSERT_GE(f.ListProduct.listIndex(), 0);
  // Each keystroke's search leaves only the entry found selected, so the entry selected at load
  // and the earlier part-way matches are no longer selected.
  EXPECT_EQ(f.ListProduct.selCount(), 1);
  f.pickerClick(f.cmdSelect2, 0);
  ASSERT_EQ(f.ListSelProduct.listCount(), 1);
  // The moved entry begins with the full number 25A-WT-0203, not a shorter match.
  EXPECT_EQ(f.ListSelProduct.list(0).substr(0, 11), "25A-WT-0203");

  // A number that matches nothing leaves nothing to move.
  f.txtFind.text = "zzz";
  f.txtFind_KeyUp();
  // A search with no match clears every selection, so ">" moves nothing and the chosen list keeps
  // its one entry.
  EXPECT_EQ(f.ListProduct.selCount(), 0);
  f.pickerClick(f.cmdSelect2, 0);
  EXPECT_EQ(f.ListSelProduct.listCount(), 1);
}

TEST_F(Dialog, StepNavigationSkipsHiddenPagesAndManagesTheButtons) {
  vq::frmSearch& f = open(2);  // pages 1, 5, 6, 7, 8
  ASSERT_EQ(f.TabSel.current, 1);
  // There is no visible page before page 1, so the page stays and the buttons are refreshed
  // anyway.
  f.cmdPre_Click();  // nothing before: stays, buttons refreshed
  EXPECT_EQ(f.TabSel.current, 1);
  EXPECT_TRUE(f.cmdPre.enabled);
  f.cmdNext_Click();
  EXPECT_EQ(f.TabSel.current, 5);
  f.cmdNext_Click();
  f.cmdNext_Click();
  EXPECT_EQ(f.TabSel.current, 7);
  EXPECT_FALSE(f.cmdNext.enabled);  // page 8 is reached by its tab
  f.cmdNext_Click();
  EXPECT_EQ(f.TabSel.current, 8);
  // Picker buttons follow their lists.
  f.pickerClick(f.cmdSelWareHouse, 1);
  // After button 1 is pressed, button 0 is disabled and button 2 enabled. Moving an entry back
  // with a double-click enables button 0 again.
  EXPECT_FALSE(f.cmdSelWareHouse[0].enabled);
  EXPECT_TRUE(f.cmdSelWareHouse[2].enabled);
  f.listDblClick(f.ListSelWareHouse);  // "<" on the current chosen entry
  EXPECT_TRUE(f.cmdSelWareHouse[0].enabled);
}

TEST_F(Dialog, SavedFieldSelectionRoundTrip) {
  // The copy has no TmpQuery, so no saved field set exists and the first save asks nothing.
  use(testing_support::copyDatabase(testing_support::demoDatabase(), "saved-fields", "DROP TABLE IF EXISTS TmpQuery;"));
  vq::frmSearch& f = open(3);
  cli::applyAction(f, {cli::DialogAction::Kind::Fields, "采购单号,数量,采购金额"});
  f.cmddefault_Click();  // nothing saved yet: no question
  EXPECT_TRUE(dialogs_.shown().empty());

  vq::frmSearch& again = open(3);
  // The saved fields come back in their saved order, and the size box comes back ticked.
  EXPECT_EQ(again.ListSelOutPutFileds.items(), (std::vector<std::string>{"采购单号", "数量", "采购金额"}));
  EXPECT_LT(again.ListOutPutFields.findString("采购单号"), 0);  // no longer offered on the left
  EXPECT_EQ(again.chkSizeFields.value, 1);

  // A second save asks; No keeps the first set.
  again.ListSelOutPutFileds.clear();
  dialogs_.script(vq::MessageAnswer::No);
  // When a set is already saved, saving asks first; answering No keeps the first set.
  again.cmddefault_Click();
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, "征求意见");
  // A user without the purchase-price right: the amount is skipped, the rest loads.
  vq::frmSearch& viewer = open(3, "viewer");
  // viewer lacks the purchase-price right, so 采购金额 is skipped when the saved set is loaded.
  EXPECT_EQ(viewer.ListSelOutPutFileds.items(), (std::vector<std::string>{"采购单号", "数量"}));

  // A disabled size box saves "0"; Yes replaces the set.
  viewer.chkSizeFields.enabled = false;
  viewer.cmddefault_Click();
  auto conn = db::openSqlite(state().Conn ? testing_support::demoDatabase() : "");
  // Both fields are stored with Fld_Size 0 because the size box was disabled at the save.
  std::string rows = testing_support::query(state().conn(), "SELECT Fld_Name, Fld_Size FROM TmpQuery WHERE Lst_No=3 ORDER BY Ord_Lst");
  EXPECT_EQ(rows, "Fld_Name\tFld_Size\n采购单号\t0\n数量\t0\n");
}

TEST_F(Dialog, NumberBoxesOfThePageSetup) {
  vq::frmSearch& f = open(1);
  // Digits, the point, a blank and backspace are accepted; letters and other signs are refused.
  for (char key : std::string("0123456789. \b")) EXPECT_TRUE(f.numberKeyAccepted(key)) << key;
  for (char key : std::string("a-,+")) EXPECT_FALSE(f.numberKeyAccepted(key)) << key;
  struct Case {
    vq::TextBox* box;
    const char* typed;
    const char* after;
  };
  // Typed values are clamped on change: txtCol to 9 at most, txtTop to 5000 at most, and a decimal
  // such as 1.5 passes unchanged.
  const Case typed[] = {{&f.txtCol, "12", "9"}, {&f.txtCol, "5", "5"}, {&f.txtTop, "6000", "5000"}, {&f.txtLeft, "1.5", "1.5"}};
  for (const Case& c : typed) {
    c.box->text = c.typed;
    f.numberBoxChanged(*c.box);
    EXPECT_EQ(c.box->text, c.after) << c.typed;
  }
  f.txtCol.text = "9";
  // The up-down controls keep their boxes in range: txtCol stays at 9, txtBottom goes from 5 to 0,
  // and txtRight goes from 395.5 to 405.
  f.upDownClick(f.udCol, true);
  EXPECT_EQ(f.txtCol.text, "9");
  f.txtBottom.text = "5";
  f.upDownClick(f.UDBottom, false);
  EXPECT_EQ(f.txtBottom.text, "0");
  f.txtRight.text = "395.5";
  f.upDownClick(f.UDRight, true);
  EXPECT_EQ(f.txtRight.text, "405");
}

TEST_F(Dialog, ALoadErrorShowsOneBoxAndTheDialogOpensAsFarAsItGot) {
  // Without DictRegion the load fails at the step that reads it, which yields exactly one error
  // box naming the table.
  use(testing_support::copyDatabase(testing_support::demoDatabase(), "no-dictregion", "DROP TABLE DictRegion;"));
  vq::frmSearch& f = open(1);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, "错误");
  EXPECT_NE(dialogs_.shown()[0].text.find("DictRegion"), std::string::npos);
  // The load stops at the failing step, so the caption keeps its plain text and the output-field
  // list stays empty.
  EXPECT_EQ(f.caption, "查询");  // the steps after the failing one did not run
  EXPECT_EQ(f.ListOutPutFields.listCount(), 0);
}

TEST_F(Dialog, EnterMovesToTheNextControlOfThePage) {
  vq::frmSearch& f = open(1);
  f.TabSel.current = 6;
  // On page 6, Enter skips the date pickers while they are disabled and lands on the next range
  // box. Ticking the box enables them and makes DTDeliver(0) the next stop.
  vq::Control* next = f.nextInTabOrder(&f.chk_DeliverDate);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->qualifiedName(), "chk_OrderDate");  // the pickers are disabled until ticked
  f.chk_DeliverDate.value = 1;
  f.chk_DeliverDate_Click();
  EXPECT_EQ(f.nextInTabOrder(&f.chk_DeliverDate)->qualifiedName(), "DTDeliver(0)");
}

TEST_F(Dialog, DumpOfTheWarehouseDialogComparedWhole) {
  vq::frmSearch& f = open(31);
  std::ostringstream out;
  cli::dumpDialog(f, out);
  // VELQUIST_SOURCE_DIR roots the path at the source tree, so the test does not depend on the
  // working directory.
  std::ifstream golden(std::string(VELQUIST_SOURCE_DIR) + "/tests/golden/dialog_type31_admin.tsv");
  std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  // A missing file reads as empty, so this assert stops the test before a comparison against an
  // empty text.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(out.str(), expected);
}

TEST_F(Dialog, DumpOfTheOrderDialogForClerk) {
  vq::frmSearch& f = open(1, "clerk");
  cli::applyAction(f, {cli::DialogAction::Kind::Pick, "listSelCust=SH0002"});
  cli::applyAction(f, {cli::DialogAction::Kind::Set, "OptAuditflag(1)=1"});
  std::ostringstream out;
  cli::dumpDialog(f, out);
  std::string dump = out.str();
  // Today's date varies; the rest of the page is fixed by the demo database.
  const std::string expectedStart =
      "caption\t查询-订货单\n"
      "page\t0\t客户/店铺\tvisible\n"
      "page\t1\t仓库\thidden\n"
      "page\t2\t仓库调拨单\thidden\n"
      "page\t3\t供应商\thidden\n"
      "page\t4\t公司\thidden\n"
      "page\t5\t货品\tvisible\n"
      "page\t6\t其它\tvisible\n"
      "page\t7\t输出字段\tvisible\n"
      "page\t8\t输出类型\tvisible\n"
      "current\t0\n"
      "control\tframe\n";
  // The header is compared up to the "current" line only; the control lines after it contain
  // today's date, so they are matched piece by piece below.
  EXPECT_EQ(dump.substr(0, expectedStart.size() - std::string("control\tframe\n").size()),
            expectedStart.substr(0, expectedStart.size() - std::string("control\tframe\n").size()));
  for (const char* line : {"control\tlistSelCust\t\tenabled\t\nentry\tSH0002      南京银泰百货时尚馆专柜\n",
                           "control\tOptAuditflag(1)\t已审核\tenabled\t1\n", "control\tcboOrderType\t\tenabled\t\nentry\t\nentry\t补货\n",
                           "control\tLblInv\t完成标志\tenabled\t\n", "control\toptOutputType(1)\tExcel\tdisabled\t0\n",
                           "control\tcmdOk\t确定\tenabled\t\n"})
    EXPECT_NE(dump.find(line), std::string::npos) << line;
  EXPECT_EQ(dump.find("ListWareHouse"), std::string::npos);  // hidden pages are not dumped
  EXPECT_EQ(dump.find("fraVIP"), std::string::npos);         // nor hidden frames
}

}  // namespace
