// The token-coil wizard: its query as whole texts for the conditions of page 3, and its result
// on the demo database against counts taken independently from TokenCoil.
#include "wizards/frm_token_coil.h"

#include <gtest/gtest.h>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"
#include "support/wizard_host.h"

namespace {

using vq::state;

// Every expected query begins with this text. It ends in WHERE (1=1) so that each condition can be
// appended as "AND ...". The runs of spaces are part of the expected text, because whole strings
// are compared.
const std::string kSelect =
    " SELECT     A.TokenCoilID AS 代用卷号, A.Manual_ID AS 手工单号, A.PaymentID AS 付款方式编号, RP.PaymentName AS "
    "付款方式名称, A.Amount AS 金额, A.TakeEffectDt AS 生效日期, A.LapseDate AS 失效日期,     A.CustomerDefault AS "
    "缺省店铺编号, Ct1.Abbrev AS 缺省店铺简称, A.Operator AS 建立人, A.Input_Date AS 建立日期, A.Depose AS 作废,     "
    "A.DeposeDate AS 作废日期, A.DeposeOperator AS 作废人, A.Posted AS 审核, A.PostUser AS 审核人, A.PostedDate AS "
    "审核日期, A.CheckID AS 核销单,     K.Customer_ID AS 销售店铺编号, Ct3.Abbrev AS 销售店铺简称, K.CheckDate AS "
    "销售日期, K.Operator AS 制单人编号, R1.UserName AS 制单人姓名,     A.Discount AS 折扣, A.SendCardCust AS "
    "发放店铺编号, Ct2.Abbrev AS 发放店铺简称, A.Remarks AS 备注 FROM TokenCoil AS A LEFT OUTER JOIN Customer AS Ct1 "
    "ON A.CustomerDefault = Ct1.Customer_id     LEFT OUTER JOIN [Check] K ON A.CheckID = K.CheckID     LEFT OUTER "
    "JOIN [Right] R1 WITH (NOLOCK) ON K.Operator = R1.UserNo     LEFT OUTER JOIN Customer AS Ct2 ON A.SendCardCust = "
    "Ct2.Customer_id     LEFT OUTER JOIN Customer AS Ct3 ON Ct3.Customer_id = K.Customer_ID     LEFT OUTER JOIN "
    "RetailPayment AS RP ON RP.PaymentID = A.PaymentID WHERE (1=1)";
// These issuing-shop and payment conditions follow the default-shop condition in every case. They
// name the temporary tables set on the wizard in the loop below.
const std::string kTables =
    "     AND (A.SendCardCust IN (SELECT Customer_id FROM ##I))     AND (A.PaymentID IN (SELECT PaymentID FROM ##P))";
// This is the default-shop condition while chkEmpty keeps its default. It also admits vouchers
// whose default shop is null or empty.
const std::string kShopsWithEmpty =
    "     AND ((A.CustomerDefault IN (SELECT Customer_id FROM ##D))     OR (isnull(A.CustomerDefault,'') = '')  )";
// With chkEmpty cleared, only vouchers whose default shop is listed in ##D remain.
const std::string kShops = "     AND (A.CustomerDefault IN (SELECT Customer_id FROM ##D))";

// Each case starts from a new wizard with fixed table names and dates, applies one change and
// compares the whole query text. Condition order and spacing are therefore checked as well: a
// status condition comes before the shop condition, while amounts, discounts, typed numbers and
// dates come after kTables.
TEST(TokenCoilQuery, WholeTexts) {
  struct Case {
    const char* what;
    std::function<void(vq::frmTokenCoil&)> set;
    std::string expected;
  };
  // This turns a member pointer to one of the option buttons into a setter. The setter sets the
  // button's value and passes it to chooseOption, which is how the cases select a status or flag.
  auto option = [](vq::OptionButton vq::frmTokenCoil::*o) {
    return [o](vq::frmTokenCoil& w) {
      (w.*o).value = true;
      w.chooseOption(w.*o);
    };
  };
  const Case cases[] = {
      {"defaults", [](vq::frmTokenCoil&) {}, kSelect + kShopsWithEmpty + kTables},
      {"no empty shops", [](vq::frmTokenCoil& w) { w.chkEmpty.value = 0; }, kSelect + kShops + kTables},
      {"已经消费", option(&vq::frmTokenCoil::optStatusSale),
       kSelect + "     AND (ISNULL(A.CheckID,'') <> '') AND (Depose = 0)" + kShopsWithEmpty + kTables},
      {"未消费", option(&vq::frmTokenCoil::optStatusStock),
       kSelect + "     AND (ISNULL(A.CheckID,'') = '') AND (Depose = 0)" + kShopsWithEmpty + kTables},
      {"作废", option(&vq::frmTokenCoil::optStatusDepose), kSelect + "     AND (Depose = 1)" + kShopsWithEmpty + kTables},
      {"numbers, letters read as 0",
       [](vq::frmTokenCoil& w) {
         // The comma operator chains the assignments. With chkAmount on, the texts 100 and 500
         // become the bounds of BETWEEN 100 AND 500.
         w.chkAmount.value = 1, w.txtAmount[0].text = "100", w.txtAmount[1].text = "500";
         // The expected text shows that "abc" is read as 0 and that " 0.85" loses its leading
         // space, which gives BETWEEN 0 AND 0.85.
         w.chkDiscount.value = 1, w.txtDiscount[0].text = "abc", w.txtDiscount[1].text = " 0.85";
       },
       kSelect + kShopsWithEmpty + kTables + "     AND (A.Amount BETWEEN 100 AND 500)" +
           "     AND (A.Discount BETWEEN 0 AND 0.85)"},
      {"typed numbers with apostrophes",
       [](vq::frmTokenCoil& w) { w.txtTokenCoilID.text = "JQ'1", w.txtCheckID.text = "X"; },
       kSelect + kShopsWithEmpty + kTables + "     AND (A.TokenCoilID = 'JQ''1')" + "     AND (A.CheckID = 'X')"},
      {"every date range and flag",
       [&](vq::frmTokenCoil& w) {
         // This turns on all five date ranges. Each range uses the dates set in the loop, so the
         // posted range has the same day at both ends and the others span one month.
         for (vq::CheckBox* b : {&w.chkPostedDate, &w.chkDeposeDate, &w.chkTakeEffectDt, &w.chkLapseDate, &w.chkInput_Date})
           b->value = 1;
         // option is captured by reference and called directly. optPostNot adds A.Posted = 0, and
         // optDeposed adds A.Depose  = 1 with its two spaces.
         option(&vq::frmTokenCoil::optPostNot)(w);
         option(&vq::frmTokenCoil::optDeposed)(w);
       },
       kSelect + kShopsWithEmpty + kTables + "     AND (A.PostedDate BETWEEN '2026-12-13' AND '2026-12-13')" +
           "     AND (A.Posted = 0)" + "     AND (A.DeposeDate BETWEEN '2026-11-13' AND '2026-12-13')" +
           "     AND (A.Depose  = 1)" + "     AND (A.TakeEffectDt BETWEEN '2026-11-13' AND '2026-12-13')" +
           "     AND (A.LapseDate BETWEEN '2026-11-13' AND '2026-12-13')" +
           "     AND (A.Input_Date BETWEEN '2026-11-13' AND '2026-12-13')"},
  };
  for (const Case& c : cases) {
    vq::frmTokenCoil w;
    w.defaultShopTable = "##D", w.issuingShopTable = "##I", w.paymentTable = "##P";
    for (auto* range : {&w.dtpPostedDate, &w.dtpDeposeDate, &w.dtpTakeEffectDt, &w.dtpLapseDate, &w.dtpInput_Date})
      (*range)[1].setValue({2026, 12, 13});
    // Only the posted range starts on its end day. The other four ranges start one month earlier,
    // as computed by MonthEarlier.
    w.dtpPostedDate[0].setValue({2026, 12, 13});
    for (auto* range : {&w.dtpDeposeDate, &w.dtpTakeEffectDt, &w.dtpLapseDate, &w.dtpInput_Date})
      (*range)[0].setValue(vq::MonthEarlier({2026, 12, 13}));
    c.set(w);
    EXPECT_EQ(w.query(), c.expected) << c.what;
  }
}

// MonthEarlier keeps the day of the month when the earlier month has that day. Otherwise it takes
// the earlier month's last day, allowing for leap years, and going back from January lands in
// December of the previous year.
TEST(TokenCoilQuery, MonthEarlierKeepsTheDayOrTakesTheMonthsLast) {
  EXPECT_EQ(vq::MonthEarlier({2026, 3, 31}).text(), "2026-02-28");
  EXPECT_EQ(vq::MonthEarlier({2024, 3, 30}).text(), "2024-02-29");
  EXPECT_EQ(vq::MonthEarlier({2026, 1, 15}).text(), "2025-12-15");
}

class TokenCoil : public testing_support::WizardHostTest {
 protected:
  // The host is given a server date. Form_Load derives its date ranges from that date, as the next
  // test shows.
  TokenCoil() : WizardHostTest("2026-03-31") {}
  // This counts vouchers independently of the wizard. It mirrors kTables by requiring a known
  // issuing shop and payment mode, then adds the caller's condition and reads the first field of
  // the result as an integer.
  static long long count(const std::string& where) {
    // The issuing-shop and payment tables always apply: only known shops and payment modes.
    return state()
        .conn()
        .open("SELECT COUNT(*) FROM TokenCoil A WHERE A.SendCardCust IN (SELECT Customer_ID FROM Customer) AND "
              "A.PaymentID IN (SELECT PaymentID FROM RetailPayment) AND " + where)
        ->field(0)
        .toInt();
  }
};

TEST_F(TokenCoil, LoadsWithServerDateRanges) {
  vq::frmTokenCoil w;
  w.Form_Load();
  EXPECT_EQ(w.caption, "代用劵(订金)");
  EXPECT_TRUE(w.chkEmpty.checked());
  EXPECT_EQ(w.dtpPostedDate[0].value().text(), "2026-03-31");
  EXPECT_EQ(w.dtpPostedDate[1].value().text(), "2026-03-31");
  EXPECT_EQ(w.dtpLapseDate[0].value().text(), "2026-02-28");
  EXPECT_EQ(w.dtpInput_Date[1].value().text(), "2026-03-31");
  // Row 0 of each list is a header, so a count above 1 means at least one payment mode was loaded.
  EXPECT_GT(w.CtlPayment1.ctlListMove1.lstAll.listCount(), 1);
  EXPECT_EQ(w.CtlCustomer1.ctlListMove1.lstSelected.listCount(), 1);  // the header only
}

// Each case runs the whole calculation on the demo database and compares the grid's row count with
// count() for the equivalent condition.
TEST_F(TokenCoil, ResultCountsMatchTheVoucherTable) {
  struct Case {
    const char* what;
    std::function<void(vq::frmTokenCoil&)> set;
    const char* where;
  };
  const Case cases[] = {
      {"everything", [](vq::frmTokenCoil&) {}, "1=1"},
      {"without a default shop left out", [](vq::frmTokenCoil& w) { w.chkEmpty.value = 0; },
       "ISNULL(A.CustomerDefault,'') <> ''"},
      {"未消费",
       [](vq::frmTokenCoil& w) {
         w.optStatusStock.value = true;
         w.chooseOption(w.optStatusStock);
       },
       "ISNULL(A.CheckID,'') = '' AND A.Depose = 0"},
  };
  for (const Case& c : cases) {
    // Dialogs from an earlier case are cleared so that a failure reports only this run's message.
    dialogs.clear();
    vq::frmTokenCoil w;
    w.Form_Load();
    c.set(w);
    w.CtlWizard1.CmdCalculate_Click();
    ASSERT_TRUE(w.lastRunSucceeded) << c.what << ": " << (dialogs.shown().empty() ? "" : dialogs.shown()[0].text);
    const long long expected = count(c.where);
    // Requiring a nonzero count stops an empty result from matching an empty expectation.
    ASSERT_GT(expected, 0) << c.what;
    EXPECT_EQ(w.CtlVsResult1.FGrid().dataRowCount(), static_cast<std::size_t>(expected)) << c.what;
    // There are 27 columns, one for each alias in kSelect, and index 26 is the last alias.
    EXPECT_EQ(w.CtlVsResult1.FGrid().columnCount(), 27);
    EXPECT_EQ(w.CtlVsResult1.FGrid().column(26).name(), "备注");
    // The temporary tables must be gone after the run, so opening any of them has to throw.
    for (const std::string& t : {w.defaultShopTable, w.issuingShopTable, w.paymentTable})
      EXPECT_THROW(state().conn().open("SELECT COUNT(*) FROM " + t), std::exception) << t;
  }
}

TEST_F(TokenCoil, PickedShopsAndPaymentsNarrowTheResult) {
  vq::frmTokenCoil w;
  w.Form_Load();
  // This selects row 1, since row 0 is the header, and takes that row's key. cmdRightOne_Click
  // then moves the row to the selected list, and the key is returned for use in count().
  auto pickFirst = [](vq::PickPanel& panel) {
    panel.ctlListMove1.lstAll.setListIndex(1);
    const std::string key = panel.keyOf(panel.ctlListMove1.lstAll.list(1));
    panel.ctlListMove1.cmdRightOne_Click();
    return key;
  };
  const std::string payment = pickFirst(w.CtlPayment1);
  // Clearing chkEmpty makes the expected condition also require a non-empty default shop.
  w.chkEmpty.value = 0;
  w.CtlWizard1.CmdCalculate_Click();
  ASSERT_TRUE(w.lastRunSucceeded);
  const long long expected = count("A.PaymentID = '" + payment + "' AND ISNULL(A.CustomerDefault,'') <> ''");
  ASSERT_GT(expected, 0);
  EXPECT_EQ(w.CtlVsResult1.FGrid().dataRowCount(), static_cast<std::size_t>(expected));
}

TEST_F(TokenCoil, AFailedRunShowsTheErrorBox) {
  // This uses a copy of the demo database with the Check table dropped, so the query's join on
  // [Check] fails and the run has to fail.
  connect(testing_support::copyDatabase(testing_support::demoDatabase(), "token_no_check", "DROP TABLE [Check];"));
  vq::frmTokenCoil w;
  w.Form_Load();
  w.CtlWizard1.CmdCalculate_Click();
  EXPECT_FALSE(w.lastRunSucceeded);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].title, "错误");
  // rfind with position 0 only matches at the start, so this checks that the message begins with
  // the given prefix.
  EXPECT_EQ(dialogs.shown()[0].text.rfind("程序错误,请重试!", 0), 0u);
  EXPECT_FALSE(w.CtlVsResult1.VisiblePB());
  for (const std::string& t : {w.defaultShopTable, w.issuingShopTable, w.paymentTable})
    EXPECT_THROW(state().conn().open("SELECT COUNT(*) FROM " + t), std::exception) << t;
}

}  // namespace
