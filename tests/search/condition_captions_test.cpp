/*
 * Tests SetConditionCaptions, the step that reshapes the condition page of the query dialog for
 * the report type held in the shared state. The step runs on a new frmSearch, and the test diffs
 * it against a second, untouched frmSearch, so each case states only what the type changed. Other
 * cases check the lists the step loads from the demo database, whether it clears the order-type
 * list first, and what stays done when a list query fails. The shared state is reset around every
 * test, and run sets ReportType before calling the step, because the step reads the type from that
 * state.
 */
#include "search/condition_captions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "platform/db/error.h"
#include "support/database.h"

namespace {

using Lines = std::vector<std::string>;

// Joins with "|" and no leading or trailing bar, so an empty first entry shows as a leading bar:
// {"", "A", "B"} gives "|A|B", and an empty vector gives "".
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

// What the captions step changed against the dialog as designed: one line per changed property
// of every control, in tab order, then the pages. Entries are joined with "|".
Lines changes(const vq::frmSearch& form) {
  // A default-constructed dialog is the design baseline. Controls are paired by their position in
  // placements(), so both forms must list their controls in the same order, which holds because
  // both are frmSearch.
  const vq::frmSearch design;
  Lines out;
  for (size_t i = 0; i < form.placements().size(); ++i) {
    const vq::Control& was = *design.placements()[i].control;
    const vq::Control& is = *form.placements()[i].control;
    const std::string name = is.qualifiedName();
    // A changed caption prints as the qualified name and the new caption in quotes, as in
    // chk_OrderDate "制单日期".
    if (was.caption != is.caption) out.push_back(name + " \"" + is.caption + "\"");
    if (was.visible != is.visible) out.push_back(name + (is.visible ? " shown" : " hidden"));
    if (was.enabled != is.enabled) out.push_back(name + (is.enabled ? " enabled" : " disabled"));
    // The design control is cast as a reference, so this relies on the control at the same
    // position being of the same kind. A value change prints the new number, giving "chkSizeFields
    // value 0" for the size box that kSizeOff expects.
    if (auto* box = dynamic_cast<const vq::CheckBox*>(&is))
      if (box->value != dynamic_cast<const vq::CheckBox&>(was).value) out.push_back(name + " value " + std::to_string(box->value));
    // Items are compared as whole vectors and printed joined, so adding entries to a pre-filled
    // list shows its full new content.
    if (auto* list = dynamic_cast<const vq::ListControl*>(&is))
      if (list->items() != dynamic_cast<const vq::ListControl&>(was).items())
        out.push_back(name + " [" + joined(list->items()) + "]");
  }
  // Page lines come after every control line, which is why "page 5 hidden" closes the expected
  // list of type 270.
  for (int p = 0; p < form.TabSel.count(); ++p)
    if (form.TabSel.pages[p].visible != design.TabSel.pages[p].visible)
      out.push_back("page " + std::to_string(p) + (form.TabSel.pages[p].visible ? " shown" : " hidden"));
  return out;
}

// Each constant lists a row's controls in tab order, exactly as changes() prints them. Cases are
// assembled from these pieces, so a piece must sit where its controls fall in the tab order.
const Lines kBoxesHidden = {"LblOther1 hidden", "txtOther1 hidden", "LblOther2 hidden", "txtOther2 hidden"};
const Lines kFirstRangeHidden = {"chk_DeliverDate hidden", "Label8 hidden", "DTDeliver(0) hidden", "Label9 hidden",
                                 "DTDeliver(1) hidden"};
const Lines kSecondRangeHidden = {"chk_OrderDate hidden", "Label10 hidden", "DTOrderDate(0) hidden", "Label11 hidden",
                                  "DTOrderDate(1) hidden"};
const Lines kThirdRangeHidden = {"chk_PostDate hidden", "Label14 hidden", "DTPostDate(0) hidden", "Label15 hidden",
                                 "DTPostDate(1) hidden"};
const Lines kAuditHidden = {"Label1(3) hidden", "OptAuditflag(0) hidden", "OptAuditflag(1) hidden",
                            "OptAuditflag(2) hidden"};
const Lines kOrderTypeHidden = {"Label1(4) hidden", "cboOrderType hidden"};
const Lines kAuditorHidden = {"Label1(5) hidden", "cmbAuditer hidden"};
const Lines kSalesmanHidden = {"Label1(6) hidden", "cboSaleMan hidden"};
// The size box changes in two properties, enabled and value, so it yields two lines.
const Lines kSizeOff = {"chkSizeFields disabled", "chkSizeFields value 0"};

// The pieces in tab order.
Lines operator+(Lines a, const Lines& b) {
  // a is taken by value, so chained + builds a new vector left to right and never changes the
  // shared constants.
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ConditionCaptions : public ::testing::Test {
 protected:
  // State is reset before the demo connection is installed, so a type or connection left by an
  // earlier test cannot leak in. TearDown resets again for the tests that follow.
  void SetUp() override {
    vq::resetState();
    useDatabase(testing_support::demoDatabase());
  }
  void TearDown() override { vq::resetState(); }

  // This replaces the shared connection; a test can call it after SetUp to swap in a database copy
  // with a table dropped.
  static void useDatabase(const std::string& path) {
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  }
  // The type is narrowed to std::int16_t to fit ReportType, and it must be set before the call
  // because the captions step reads it from the state.
  static void run(vq::frmSearch& form, int type) {
    vq::state().ReportType = static_cast<std::int16_t>(type);
    vq::SetConditionCaptions(form);
  }
};

TEST_F(ConditionCaptions, EachTypeReshapesTheConditionFrame) {
  const struct {
    int type;
    Lines expected;
  } cases[] = {
      // Design captions kept; only the document-number boxes go.
      {1, kBoxesHidden},
      {15, kBoxesHidden},  // no row of its own
      {3, Lines{"chk_OrderDate \"制单日期\""} + kOrderTypeHidden + Lines{"Label1(6) \"性质\""} + kBoxesHidden},
      // Both boxes shown again under their design captions; the order-type label stays.
      {4, {"chk_DeliverDate \"收货日期\"", "chk_OrderDate \"制单日期\"", "cboOrderType hidden"}},
      {10, Lines{"chk_DeliverDate \"出货日期\"", "chk_OrderDate \"审核日期\""} + kThirdRangeHidden + kOrderTypeHidden +
               Lines{"LblOther1 \"订货单号\"", "LblOther2 hidden", "txtOther2 hidden"}},
      {21, Lines{"chk_DeliverDate \"核销日期\"", "chk_OrderDate \"审核日期\""} + kThirdRangeHidden +
               Lines{"Label1(4) \"班次:\"", "cboOrderType [|A|B|C|D]"} + kBoxesHidden},
      {27, Lines{"chk_DeliverDate \"付款日期\"", "chk_OrderDate \"审核日期\""} + kThirdRangeHidden +
               Lines{"Label1(4) \"付款方式\"", "cboOrderType [|现金]"} + kBoxesHidden + kSizeOff},
      // Box 1 renamed but left hidden.
      {43, Lines{"chk_DeliverDate \"单据日期\"", "chk_OrderDate \"审核日期\""} + kThirdRangeHidden + kOrderTypeHidden +
               Lines{"LblOther1 \"订货单号\""} + kBoxesHidden},
      {52, Lines{"chk_DeliverDate \"建立日期:\""} + kSecondRangeHidden + kThirdRangeHidden + kAuditHidden +
               Lines{"Label1(4) \"状态:\"", "cboOrderType [0:   在生产|1:   库  存|2:   出  货|3:   空    |4:   全  部]",
                     "Label1(5) \"建立人:\"", "cmbAuditer [admin|clerk|viewer]", "Label1(6) \"配码类型:\"",
                     "cboSaleMan [混箱|散箱|整箱]", "LblOther1 \"采购单号:\""} +
               kBoxesHidden},
      {60, Lines{"chk_DeliverDate \"建立日期\"", "chk_OrderDate \"修改日期\""} + kThirdRangeHidden + kOrderTypeHidden +
               kAuditorHidden + kSalesmanHidden + kBoxesHidden + Lines{"ChkPrintMark shown"}},
      // The text box without its label.
      {120, Lines{"chk_DeliverDate \"出货日期\""} + kSecondRangeHidden + kThirdRangeHidden + kAuditHidden +
                kOrderTypeHidden + kAuditorHidden + kSalesmanHidden +
                Lines{"LblOther1 hidden", "LblOther2 hidden", "txtOther2 hidden"}},
      {28, Lines{"chk_DeliverDate \"日期\""} + kSecondRangeHidden + kThirdRangeHidden +
               Lines{"Label1(4) \"费用项目\"", "cboOrderType [|运费|装修费|广告费|管理费|促销费]"} + kBoxesHidden +
               kSizeOff},
      // The same row, but the fee items are loaded and then the choice is hidden.
      {190, Lines{"chk_DeliverDate \"日期\""} + kSecondRangeHidden + kThirdRangeHidden +
                Lines{"Label1(4) \"费用项目\"", "Label1(4) hidden", "cboOrderType hidden",
                      "cboOrderType [|运费|装修费|广告费|管理费|促销费]"} +
                kBoxesHidden + kSizeOff},
      {270, Lines{"chk_DeliverDate \"开单日期:\"", "chk_OrderDate \"生效日期:\"", "chk_PostDate \"失效日期:\""} +
                kAuditHidden + kOrderTypeHidden + kAuditorHidden + kSalesmanHidden + kBoxesHidden +
                Lines{"page 5 hidden"}},
      // The third range keeps its design caption and stays.
      {280, Lines{"chk_DeliverDate \"调货日期\"", "chk_OrderDate \"制单日期\""} + kOrderTypeHidden +
                Lines{"LblOther1 \"箱调换\"", "LblOther2 hidden", "txtOther2 hidden"}},
      // The second range's pickers stay while its "从" and "到" go.
      {500, kFirstRangeHidden + Lines{"chk_OrderDate \"单据日期\"", "Label10 hidden", "Label11 hidden"} +
                kThirdRangeHidden + kAuditHidden + kOrderTypeHidden + kSalesmanHidden + kBoxesHidden},
  };
  // Each case gets a fresh dialog, so one type's changes never show up in the next type's diff.
  for (const auto& c : cases) {
    vq::frmSearch form;
    run(form, c.type);
    EXPECT_EQ(changes(form), c.expected) << "type " << c.type;
  }
}

// The expected entries are the demo database's contents in the order the queries sort them, for
// example the distinct users of [Right] for type 52.
TEST_F(ConditionCaptions, ListsComeFromTheDatabase) {
  const std::string clients = "北辰贸易|华东公司|华南公司|雅韵总公司";
  const struct {
    int type;
    const char* control;
    std::string entries;
    std::string rowSource;  // of a data combo
  } cases[] = {
      {480, "cboOrderType", "|代用券|微信|现金|银行卡|支付宝", ""},
      {28, "cboOrderType", "|运费|装修费|广告费|管理费|促销费", ""},
      {130, "cmbAuditer", "A-01|A-02|B-01|B-02|C-01|D-01",
       "SELECT DISTINCT Location FROM [DictLocation] order by Location"},
      {52, "cmbAuditer", "admin|clerk|viewer", "SELECT DISTINCT UserNo FROM [Right] order by UserNo"},
      {52, "cboSaleMan", "混箱|散箱|整箱", "SELECT DISTINCT BoxType FROM DictBoxDetail order by BoxType"},
      {53, "cmbAuditer", "admin|clerk|viewer", "SELECT DISTINCT UserNo FROM [Right] order by UserNo"},
      {53, "cboSaleMan", clients, "SELECT DISTINCT Client FROM Prod order by Client"},
      {55, "cmbAuditer", clients, "SELECT DISTINCT Client FROM Prod order by Client"},
  };
  for (const auto& c : cases) {
    vq::frmSearch form;
    run(form, c.type);
    // findControl resolves the name; a control that is not a ListControl makes the cast null, and
    // the assert stops the case.
    auto* list = dynamic_cast<vq::ListControl*>(form.findControl(c.control));
    ASSERT_NE(list, nullptr) << c.control;
    EXPECT_EQ(joined(list->items()), c.entries) << "type " << c.type << " " << c.control;
    // Only data combos carry a row source, so rowSource is checked only for them; for plain combos
    // the empty string in the case is never compared.
    if (auto* combo = dynamic_cast<vq::DataCombo*>(list)) {
      EXPECT_EQ(combo->rowSource, c.rowSource) << "type " << c.type << " " << c.control;
    }
  }
}

// Some types start the order-type list afresh, others add to what an earlier step put there.
TEST_F(ConditionCaptions, OrderTypeListIsClearedOnlyWhereTheTypeSaysSo) {
  const struct {
    int type;
    std::string entries;
  } cases[] = {
      {480, "期货||代用券|微信|现金|银行卡|支付宝"},
      {21, "期货||A|B|C|D"},
      {53, "期货|0:   在生产|1:   库  存|2:   出  货|3:   全  部"},
      {27, "|现金"},
      {46, "|运费|装修费|广告费|管理费|促销费"},
      {3, "期货"},  // the list is only hidden
  };
  // "期货" is put in before the step runs, so the result shows what the type did: kept at the front,
  // as in type 21 giving "期货||A|B|C|D", means the type appended; gone, as for 27 giving "|现金",
  // means it cleared the list first.
  for (const auto& c : cases) {
    vq::frmSearch form;
    form.cboOrderType.addItem("期货");
    run(form, c.type);
    EXPECT_EQ(joined(form.cboOrderType.items()), c.entries) << "type " << c.type;
  }
}

TEST_F(ConditionCaptions, FailingListQueryStopsTheRoutineAndLeavesTheListAlone) {
  // The copy lacks DictPayway, so the list query of type 490 fails against it.
  useDatabase(testing_support::copyDatabase(testing_support::demoDatabase(), "captions-no-payway",
                                            "DROP TABLE DictPayway;"));
  vq::frmSearch form;
  form.cboOrderType.addItem("期货");
  // The database error is not caught inside SetConditionCaptions; it propagates out of run, and
  // the list keeps its one pre-seeded entry.
  EXPECT_THROW(run(form, 490), db::DatabaseError);
  EXPECT_EQ(joined(form.cboOrderType.items()), "期货");
  // The step works in order, so the date caption it set before loading the list is still in place
  // after the failure.
  EXPECT_EQ(form.chk_DeliverDate.caption, "单据日期");  // what came before the list is done
}

}  // namespace
