// The component's error box and the re-raise convention that builds its source chain.
#include <gtest/gtest.h>

#include <sstream>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "platform/db/error.h"
#include "support/database.h"

namespace {

// A routine that reports errors numbers its statements and re-raises with its name.
void innermost() {
  // The step number is raised to 2 just before the throw, so the catch reports statement 2 and the
  // box later shows it as Get_OutPutFields1[2].
  int step = 1;
  try {
    step = 2;
    throw db::DatabaseError(208, "Invalid object name 'RightAdd'.");
  } catch (...) {
    vq::RaiseWithSource("Get_OutPutFields1", step);
  }
}

// Raises step to 3 before calling innermost. Its catch re-raises what innermost raised and appends
// ShowReport[3], so the chain grows outward from the database source.
void outer() {
  int step = 1;
  try {
    step = 3;
    innermost();
  } catch (...) {
    vq::RaiseWithSource("ShowReport", step);
  }
}

// Each test gets a fresh recording dialog service. TearDown clears the installed pointer because
// dialogs_ is destroyed with the fixture, and a later caller would otherwise reach a dead object.
class ErrorBox : public ::testing::Test {
 protected:
  void SetUp() override { vq::setDialogs(&dialogs_); }
  void TearDown() override { vq::setDialogs(nullptr); }
  vq::RecordingDialogs dialogs_;
};

// A null exception_ptr means nothing is pending. ShowErrorBox then returns false without opening
// any dialog.
TEST_F(ErrorBox, NoPendingErrorShowsNothing) {
  EXPECT_FALSE(vq::ShowErrorBox(nullptr, "程序错误,请重试!", "错误"));
  EXPECT_TRUE(dialogs_.shown().empty());
}

TEST_F(ErrorBox, ShowsTheChainOfRoutinesInnermostLast) {
  std::exception_ptr pending;
  try {
    outer();
  } catch (...) {
    pending = std::current_exception();
  }
  // The fourth argument becomes the line-number line and the third the title. The text joins the
  // message, a blank line, the source chain separated by " --> ", then the line number, the error
  // number and the description, all with CR LF. The chain starts with the database source,
  // followed by the innermost routine and then the outer one.
  EXPECT_TRUE(vq::ShowErrorBox(pending, "程序错误,请重试!", "Set_frmameOutputFields", 4));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const auto& box = dialogs_.shown()[0];
  EXPECT_EQ(box.title, "Set_frmameOutputFields");
  EXPECT_EQ(box.icon, vq::MessageIcon::Critical);
  EXPECT_EQ(box.buttons, vq::MessageButtons::Ok);
  EXPECT_EQ(box.text,
            "程序错误,请重试!\r\n\r\n"
            "错误源:Velquist.Database --> Get_OutPutFields1[2] --> ShowReport[3]\r\n"
            "错误行号:4\r\n"
            "错误编号:208\r\n"
            "错误描述:Invalid object name 'RightAdd'.");
}

// Scripted answers are used first; here the first call gets No. With the script empty, a YesNo box
// answers Yes until answerNo(true) makes it answer No, and an Ok box answers Ok. The printed text
// turns CR LF into a plain newline, as the second message shows.
TEST_F(ErrorBox, RecordingServicePrintsTitleAndTextAndAnswersFromItsScript) {
  std::ostringstream out;
  vq::RecordingDialogs d(&out);
  d.script(vq::MessageAnswer::No);
  EXPECT_EQ(d.message("覆盖?", "提示", vq::MessageIcon::Question, vq::MessageButtons::YesNo), vq::MessageAnswer::No);
  EXPECT_EQ(d.message("a\r\nb", "提示", vq::MessageIcon::Question, vq::MessageButtons::YesNo), vq::MessageAnswer::Yes);
  d.answerNo(true);
  EXPECT_EQ(d.message("再来", "提示", vq::MessageIcon::Question, vq::MessageButtons::YesNo), vq::MessageAnswer::No);
  EXPECT_EQ(d.message("完成", "提示", vq::MessageIcon::Information, vq::MessageButtons::Ok), vq::MessageAnswer::Ok);
  EXPECT_EQ(out.str(), "[提示] 覆盖?\n[提示] a\nb\n[提示] 再来\n[提示] 完成\n");
}

class DatabaseRoutines : public ::testing::Test {
 protected:
  // Each test starts from a reset state with a new database holding a user table, a view and a
  // second table. Resetting again in TearDown releases the shared connection.
  void SetUp() override {
    vq::resetState();
    std::string path = testing_support::makeDatabase(
        "routines", "CREATE TABLE TmpQuery (Lst_No INT); CREATE VIEW vGoods AS SELECT 1 AS x;"
                    "CREATE TABLE PuReceipt (PuReceiptID VARCHAR(20), GoodsType VARCHAR(10));");
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
  }
  void TearDown() override { vq::resetState(); }
};

TEST_F(DatabaseRoutines, TableExistsOnlyForUserTables) {
  // Creates an empty ## table with the Lst_No column, so TableExists can be shown to ignore it.
  vq::state().conn().execute("SELECT TOP 0 Lst_No INTO [##Z1234] FROM TmpQuery");
  EXPECT_TRUE(vq::TableExists("TmpQuery"));
  EXPECT_TRUE(vq::TableExists("tmpquery"));
  EXPECT_FALSE(vq::TableExists("vGoods"));
  EXPECT_FALSE(vq::TableExists("sqlite_master"));
  EXPECT_FALSE(vq::TableExists("##Z1234"));
  // A name carrying quotes is looked up as a plain name and matches nothing, instead of widening
  // the lookup.
  EXPECT_FALSE(vq::TableExists("x' OR '1'='1"));
}

TEST_F(DatabaseRoutines, ColumnExistsAndDropTable) {
  // Column names are matched without case, so "goodstype" finds GoodsType.
  EXPECT_TRUE(vq::ColumnExists(vq::state().conn(), "PuReceipt", "goodstype"));
  EXPECT_FALSE(vq::ColumnExists(vq::state().conn(), "PuReceipt", "Waster"));
  vq::state().conn().execute("SELECT TOP 0 Lst_No INTO ##Z9 FROM TmpQuery");
  // After the drop, a select on the table throws, which shows the table is gone.
  vq::DropTable("##Z9");
  EXPECT_THROW(vq::state().conn().execute("SELECT * FROM ##Z9"), std::exception);
}

TEST_F(DatabaseRoutines, DropSelectionTablesNeverFails) {
  auto& s = vq::state();
  s.SelCustTable = "##Z0001";
  s.SelGoodsTable = "TmpQuery";  // a user table of that name is dropped
  s.SelWareTable = "no such table";
  s.conn().execute("SELECT TOP 0 Lst_No INTO ##Z0001 FROM TmpQuery");
  // Each selection table name in the state is dropped in turn. A name with no table behind it
  // raises nothing.
  EXPECT_NO_THROW(vq::DropSelectionTables());
  EXPECT_FALSE(vq::TableExists("TmpQuery"));
  // ## tables are not in the catalogue, so they stay until the connection closes.
  EXPECT_NO_THROW(s.conn().execute("SELECT * FROM ##Z0001"));
  s.Conn.reset();
  // With the connection released, the call still raises nothing.
  EXPECT_NO_THROW(vq::DropSelectionTables());  // even without a connection
}

}  // namespace
