// "确定": the output request written into QueryState, the command time-out around the run, and
// what happens when there is nothing to run or the run fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/order_report.h"

namespace {

using vq::state;

using Captured = testing_support::CapturedOutput;

// Fixture for the confirm tests. Each test gets a private window directory through
// VELQUIST_WINDIR, fresh shared state, dialogs recorded instead of shown, and a host cQuery on the
// demo database with report type 1 shown for admin. It also gets a loaded frmSearch, so
// ConfirmReport has a connection, a type and a form to read.
class Confirm : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the directory name keeps test processes running side by side from sharing
    // or removing each other's files.
    dir_ = ::testing::TempDir() + "velquist-confirm-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("VELQUIST_WINDIR");
    // The earlier value is kept so that TearDown can put it back instead of leaving this test's
    // directory in the environment for later tests.
    if (old) saved_ = old, hadSaved_ = true;
    setenv("VELQUIST_WINDIR", dir_.c_str(), 1);
    vq::resetState();
    // From here on the code's message boxes go to dialogs_, where the tests read their text and
    // title.
    vq::setDialogs(&dialogs_);
    host_ = std::make_unique<vq::cQuery>();
    host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host_->RptType(1);
    host_->showWindow(1, "admin");
    form_ = std::make_unique<vq::frmSearch>();
    form_->Form_Load();
  }
  void TearDown() override {
    // TearDown undoes SetUp in reverse: the form is unloaded while the host still exists, and the
    // dialogs are detached before the state is reset.
    form_->Form_Unload();
    form_.reset();
    host_.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
    if (hadSaved_) setenv("VELQUIST_WINDIR", saved_.c_str(), 1);
    else unsetenv("VELQUIST_WINDIR");
    std::filesystem::remove_all(dir_);
  }
  // Writes a file into the window directory; the first test puts its ini and registry files there.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }

  std::string dir_, saved_;
  bool hadSaved_ = false;
  vq::RecordingDialogs dialogs_;
  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
};

// Margin texts are parsed with round-half-to-even: "400.5" gives 400 and "401.5" gives 402. " 12 "
// is trimmed to 12, and an empty text gives 0. The time-out set before the run is read back
// unchanged after it.
TEST_F(Confirm, WritesTheOutputRequestAndRestoresTheTimeOut) {
  write("Zelt.Ini", "[Reports]\nAutoFit=0\n");
  write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n\"Company\"=\"上海时尚服饰\"\n");
  vq::frmSearch& f = *form_;
  f.ListSelOutPutFileds.setItems({"数量", "店铺编号"});
  f.chkSizeFields.value = 0;
  f.chkAddCompany.value = 1;
  f.txtCol.text = "3";
  f.txtLeft.text = "400.5";
  f.txtRight.text = "401.5";
  f.txtTop.text = " 12 ";
  f.txtBottom.text = "";
  // 45 is an arbitrary value; the last check shows the run leaves the connection at the value it
  // found.
  state().conn().setCommandTimeout(45);
  Captured out;
  vq::ConfirmReport(f, out);
  ASSERT_EQ(out.requests.size(), 1u);
  const auto& s = state();
  EXPECT_EQ(s.MarginLeft, 400);  // halves go to the even number
  EXPECT_EQ(s.MarginRight, 402);
  EXPECT_EQ(s.MarginTop, 12);
  EXPECT_EQ(s.MarginBottom, 0);
  EXPECT_EQ(s.ColumnGap, 3);
  EXPECT_FALSE(s.AutoFit);
  EXPECT_TRUE(s.FootPages);  // missing key: on
  EXPECT_EQ(s.CompanyName, "上海时尚服饰");
  EXPECT_EQ(out.requests[0].title, "上海时尚服饰订货单");
  // 数量 was chosen first, yet the statement starts with the shop key column and the quantity
  // follows as a SUM.
  EXPECT_EQ(s.FieldList.rfind("IsNull([Customer].[Customer_Id],'') As [店铺编号],SUM(", 0), 0u);
  EXPECT_EQ(s.SortFieldsA, ",A.[店铺编号] ");
  EXPECT_EQ(state().conn().commandTimeout(), 45);
}

// With no output field chosen, ConfirmReport only shows the prompt box. It makes no request and
// leaves FieldList as it was.
TEST_F(Confirm, NoChosenFieldOnlyTellsTheUser) {
  form_->ListSelOutPutFileds.clear();
  // This marker shows that ConfirmReport returns before it writes any query text.
  state().FieldList = "untouched";
  Captured out;
  vq::ConfirmReport(*form_, out);
  EXPECT_TRUE(out.requests.empty());
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "请选择输出字段！");
  EXPECT_EQ(dialogs_.shown()[0].title, "提示");
  EXPECT_EQ(state().FieldList, "untouched");
}

TEST_F(Confirm, AFailedRunShowsTheErrorBoxAndStillRestoresTheTimeOut) {
  // Captions the type does not offer: the statement is left with the bare placeholder, which
  // the server rejects.
  form_->ListSelOutPutFileds.setItems({"nothing here"});
  form_->chkSizeFields.value = 0;
  state().conn().setCommandTimeout(30);
  // This output really opens the built statement on the connection, so the server's rejection
  // comes back through ConfirmReport's own error handling.
  class Running : public Captured {
   public:
    void preview(const vq::ReportRequest& r) override { state().conn().open(r.query); }
  } out;
  vq::ConfirmReport(*form_, out);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, "错误");
  // The error text names the failing step and quotes the statement, with the placeholder still in
  // it.
  EXPECT_NE(dialogs_.shown()[0].text.find("ShowReport[11]"), std::string::npos) << dialogs_.shown()[0].text;
  EXPECT_NE(dialogs_.shown()[0].text.find("AAAATEST"), std::string::npos);
  EXPECT_EQ(state().conn().commandTimeout(), 30);
}

// The order-date range in 1999 selects no orders, so with sizes on the user is told there is no
// data and nothing is output.
TEST_F(Confirm, SizesOnWithoutRowsSaysSoAndOutputsNothing) {
  form_->ListSelOutPutFileds.setItems({"店铺编号", "数量"});
  form_->chkSizeFields.value = 1;
  form_->chk_OrderDate.value = 1;
  form_->DTOrderDate[0].setValue(vq::Date{1999, 1, 1});
  form_->DTOrderDate[1].setValue(vq::Date{1999, 1, 31});
  Captured out;
  vq::ConfirmReport(*form_, out);
  EXPECT_TRUE(out.requests.empty());
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "没有相关数据");
}

}  // namespace
