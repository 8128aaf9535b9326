// The wizard bar, the result panel, the proportional resizer and the zero blanking of result
// grids, without a database.
#include "wizards/wizard_controls.h"

#include <gtest/gtest.h>

#include "output/grid_utilities.h"

namespace {

using vq::CtlWizard;
using vq::ResizeControl;
using vq::WizardTab;

TEST(CtlWizard, StepButtonsFollowTheCurrentTab) {
  struct Case {
    int tabs, current;
    bool prev, next;
  };
  // Each entry gives the tab count, the current tab, and the expected Prev and Next states. The
  // last entry shows that Next stays enabled when there is only one tab.
  const Case cases[] = {{3, 0, false, true}, {3, 1, true, true}, {3, 2, true, false}, {6, 5, true, false}, {1, 0, false, true}};
  for (const Case& c : cases) {
    WizardTab tab;
    tab.pages.resize(c.tabs);
    tab.current = c.current;
    CtlWizard bar;
    bar.CtlSSTab = &tab;
    bar.SetControl();
    EXPECT_EQ(bar.CmdPrev.enabled, c.prev) << c.tabs << " tabs, on " << c.current;
    EXPECT_EQ(bar.cmdNext.enabled, c.next) << c.tabs << " tabs, on " << c.current;
  }
}

// The bar moves the tab before raising the event, so the handler sees the new index. A step beyond
// the first or last tab leaves the index alone but still raises the event.
TEST(CtlWizard, StepsRaiseTheirEventsAfterMovingAndIgnoreStepsPastTheEnds) {
  WizardTab tab;
  tab.pages = {"a", "b", "c"};
  CtlWizard bar;
  bar.CtlSSTab = &tab;
  std::vector<std::string> events;
  bar.CmdNextClick = [&] { events.push_back("next@" + std::to_string(tab.current)); };
  bar.CmdPrevClick = [&] { events.push_back("prev@" + std::to_string(tab.current)); };
  tab.current = 1;
  bar.cmdNext_Click();
  EXPECT_EQ(tab.current, 2);
  EXPECT_FALSE(bar.cmdNext.enabled);
  EXPECT_TRUE(bar.CmdPrev.enabled);
  bar.cmdNext_Click();  // past the last tab: ignored, the event is still raised
  EXPECT_EQ(tab.current, 2);
  tab.current = 0;
  bar.CmdPrev_Click();
  EXPECT_EQ(tab.current, 0);
  EXPECT_EQ(events, (std::vector<std::string>{"next@2", "next@2", "prev@0"}));
}

// Calculate moves to the last of the five tabs (index 4) and calls doEvents for a repaint before
// raising its event. Being on the last tab then disables Next.
TEST(CtlWizard, CalculateJumpsToTheLastTabBeforeItsEvent) {
  WizardTab tab;
  tab.pages = {"a", "b", "c", "d", "e"};
  CtlWizard bar;
  bar.CtlSSTab = &tab;
  int tabAtEvent = -1;
  bool repainted = false;
  bar.doEvents = [&] { repainted = true; };
  bar.CmdCalculateClick = [&] { tabAtEvent = tab.current; };
  bar.CmdCalculate_Click();
  EXPECT_EQ(tabAtEvent, 4);
  EXPECT_TRUE(repainted);
  EXPECT_FALSE(bar.cmdNext.enabled);
}

// Cancel always raises its event first. While busy() is true it stops there; otherwise it unloads
// the window and sets CtlSSTab to nullptr.
TEST(CtlWizard, CancelRaisesItsEventThenUnloadsUnlessARunIsStopped) {
  WizardTab tab;
  tab.pages = {"a", "b"};
  CtlWizard bar;
  bar.CtlSSTab = &tab;
  std::vector<std::string> order;
  bar.CmdCancelClick = [&] { order.push_back("event"); };
  bar.unloadWindow = [&] { order.push_back("unload"); };
  bool running = true;
  bar.busy = [&] { return running; };
  bar.cmdCancel_Click();  // during a run: only the event (the window stops its run)
  EXPECT_EQ(order, std::vector<std::string>{"event"});
  EXPECT_EQ(bar.CtlSSTab, &tab);
  running = false;
  bar.cmdCancel_Click();
  EXPECT_EQ(order, (std::vector<std::string>{"event", "event", "unload"}));
  EXPECT_EQ(bar.CtlSSTab, nullptr);
}

TEST(CtlWizard, CaptionAndHelpButton) {
  CtlWizard bar;
  EXPECT_EQ(bar.CmdCalculate.caption, "统计(&S)");
  EXPECT_FALSE(bar.CmdHelp.visible);
  // The default width of 5000 excludes the hidden help button. Showing the button widens the bar
  // to 6000.
  EXPECT_EQ(bar.width(), 5000);
  bar.setCaption("查询(&Q)");
  EXPECT_EQ(bar.CmdCalculate.caption, "查询(&Q)");
  bar.setHideHelp(false);
  EXPECT_TRUE(bar.CmdHelp.visible);
  EXPECT_EQ(bar.width(), 6000);  // the help button at 5145 twips now lies inside the bar
}

TEST(CtlVsResult, ProgressFillsInMaxStepsAndExportNeedsData) {
  vq::CtlVsResult panel("CtlVsResult1");
  panel.setMAX(7);
  // Seven calls fill a bar whose maximum is 7. An eighth call leaves the value at 7, and setMAX
  // resets the value to 0.
  for (int i = 0; i < 7; ++i) panel.Process();
  EXPECT_EQ(panel.PB.value, panel.PB.max);
  panel.Process();
  EXPECT_EQ(panel.PB.value, 7);
  panel.setMAX(3);
  EXPECT_EQ(panel.PB.value, 0);

  int exports = 0;
  panel.ExportClick = [&] { ++exports; };
  EXPECT_FALSE(panel.CmdExport.enabled);  // disabled at design
  // ExportClick is raised only while the panel has data, so three clicks produce a single export.
  panel.CmdExport_Click();
  panel.setHaveData(true);
  panel.CmdExport_Click();
  panel.setHaveData(false);
  panel.CmdExport_Click();
  EXPECT_EQ(exports, 1);
}

// The cases show that tags are matched case-insensitively. An empty or unknown tag grows the width
// by dW and the height by dH (300 to 360, 400 to 440), and FIX leaves the control alone. ALL moves
// left and top, and each remaining tag changes only the field it names. For a Line, ALL shifts
// only x2 (500 to 560); a ProgressBar tagged FIX still moves down and widens.
TEST(ClsResize, TagRules) {
  struct Case {
    ResizeControl::Kind kind;
    const char* tag;
    ResizeControl after;  // from {left 100, top 200, width 300, height 400, x2 500}, dH 40, dW 60
  };
  using K = ResizeControl::Kind;
  const Case cases[] = {
      {K::Other, "", {"", "", K::Other, 100, 200, 360, 440, 500}},
      {K::Other, "whatever", {"", "", K::Other, 100, 200, 360, 440, 500}},
      {K::Other, "FIX", {"", "", K::Other, 100, 200, 300, 400, 500}},
      {K::Other, "ALL", {"", "", K::Other, 160, 240, 300, 400, 500}},
      {K::Other, "Top", {"", "", K::Other, 100, 240, 300, 400, 500}},
      {K::Other, "left", {"", "", K::Other, 160, 200, 300, 400, 500}},
      {K::Other, "height", {"", "", K::Other, 100, 200, 300, 440, 500}},
      {K::Other, "width", {"", "", K::Other, 100, 200, 360, 400, 500}},
      {K::Line, "all", {"", "", K::Line, 100, 200, 300, 400, 560}},
      {K::Line, "fix", {"", "", K::Line, 100, 200, 300, 400, 500}},
      {K::ProgressBar, "fix", {"", "", K::ProgressBar, 100, 240, 360, 400, 500}},
  };
  for (const Case& c : cases) {
    // The fields are, in order, name, tag, kind, left, top, width, height and x2.
    ResizeControl control{"", c.tag, c.kind, 100, 200, 300, 400, 500};
    vq::ApplyResizeRule(control, 40, 60);
    ResizeControl expected = c.after;
    // The case table leaves the tag empty, so the tag is copied into the expected value before
    // comparing.
    expected.tag = c.tag;
    EXPECT_EQ(control, expected) << "tag '" << c.tag << "'";
  }
}

TEST(ClsResize, MaximiseRestoreSnapAndMinimise) {
  vq::ResizeWindow window{false, 9000, 6000, 9120, 6500, 0, 0};
  std::vector<ResizeControl> controls{{"SSTab1", "", ResizeControl::Kind::Other, 60, 60, 8800, 5200, 0},
                                      {"CtlWizard1", "ALL", ResizeControl::Kind::Other, 3900, 5400, 5000, 480, 0},
                                      {"chkEmpty", "TOP", ResizeControl::Kind::Other, 100, 4800, 2000, 300, 0}};
  const auto design = controls;
  vq::clsResize resizer;
  // oForm centres the window on the given area: (19200 - 9000) / 2 = 5100 and (12000 - 6000) / 2 =
  // 3000.
  resizer.oForm(window, 19200, 12000);
  EXPECT_EQ(window.left, (19200 - 9000) / 2);
  EXPECT_EQ(window.top, (12000 - 6000) / 2);

  // After growing by 6300 and 4300, the untagged tab grows, the ALL bar moves by both amounts and
  // the TOP checkbox moves down only.
  window.innerWidth += 6300, window.outerWidth += 6300;
  window.innerHeight += 4300, window.outerHeight += 4300;
  resizer.Resize(window, controls);
  EXPECT_EQ(controls[0].width, 8800 + 6300);
  EXPECT_EQ(controls[0].height, 5200 + 4300);
  EXPECT_EQ(controls[1].left, 3900 + 6300);
  EXPECT_EQ(controls[1].top, 5400 + 4300);
  EXPECT_EQ(controls[2].top, 4800 + 4300);

  window.innerWidth -= 6300, window.outerWidth -= 6300;
  window.innerHeight -= 4300, window.outerHeight -= 4300;
  // Returning to the design size restores every control exactly, so the rules are applied against
  // the stored size without drift.
  resizer.Resize(window, controls);
  EXPECT_EQ(controls, design);

  // Smaller than the design size: the window snaps back before the rules apply.
  window.innerWidth -= 2000, window.outerWidth -= 2000;
  resizer.Resize(window, controls);
  // A window narrower than the design is restored to the design's outer and inner widths.
  EXPECT_EQ(window.outerWidth, 9120);
  EXPECT_EQ(window.innerWidth, 9000);
  EXPECT_EQ(controls, design);

  // Minimised: nothing moves and the remembered size stays.
  window.minimised = true;
  window.innerWidth = 0, window.innerHeight = 0;
  resizer.Resize(window, controls);
  EXPECT_EQ(controls, design);
  EXPECT_EQ(resizer.oldWidth(), 9000);
  EXPECT_EQ(resizer.oldHeight(), 6000);
}

TEST(GridUtilities, ZeroToNullBlanksSizeZerosOnlyOrEveryPlainZero) {
  // Row A holds integer zeros and the text "0.0". Row B holds the text " 0 ", an integer zero and
  // a real zero.
  vq::MemoryRecordset data({"货号", "数量", "S1", "S3", "金额"});
  data.addRow({db::Value::text("A"), db::Value::integer(0), db::Value::integer(0), db::Value::integer(4),
               db::Value::text("0.0")});
  data.addRow({db::Value::text("B"), db::Value::integer(5), db::Value::text(" 0 "), db::Value::integer(0),
               db::Value::real(0)});
  auto grid = [&](bool sizeOnly) {
    vq::PreviewGrid g;
    vq::FillResultGridPlain(g, data);
    vq::VFG_ZeroToNull(g, sizeOnly);
    std::vector<std::string> cells;
    for (std::size_t r = 0; r < g.dataRowCount(); ++r)
      for (int c = 0; c < g.columnCount(); ++c) cells.push_back(g.cellText(r, c));
    return cells;
  };
  // With sizeOnly, the zeros in S1 and S3 become empty, including the text " 0 ". The quantity 0
  // and the text "0.0" stay as they are, and the real zero shows as "0".
  EXPECT_EQ(grid(true), (std::vector<std::string>{"A", "0", "", "4", "0.0", "B", "5", "", "", "0"}));
  // Without sizeOnly, every zero becomes a single space, whether integer, real or " 0 ", in any
  // column. The text "0.0" is still kept.
  EXPECT_EQ(grid(false), (std::vector<std::string>{"A", " ", " ", "4", "0.0", "B", "5", " ", " ", " "}));
}

}  // namespace
