// The wait of `velquist report` on a terminal, on either backend: one line on standard error
// with the elapsed time and the rows fetched, rewritten in place and cleared at the end.
#include "cli/terminal_progress.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "component/query_state.h"
#include "platform/db/odbc/odbc_connection.h"
#include "support/database.h"

namespace {

const std::string& numbersDatabase() {
  static const std::string path = testing_support::makeDatabase(
      "progress_numbers", "CREATE TABLE n(i INTEGER); WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                          "INSERT INTO n SELECT i FROM c;");
  return path;
}

// 270 million combinations: seconds of work on either backend.
constexpr const char* kLongCount = "SELECT COUNT(*) AS c FROM n a, n b, n c WHERE c.i <= 30";

struct ProgressCase {
  const char* name;
  bool odbc;  // through unixODBC and the SQLite ODBC driver, else the embedded backend
};

class TerminalProgressLine : public ::testing::TestWithParam<ProgressCase> {
 protected:
  void SetUp() override {
    vq::resetState();
    if (GetParam().odbc) vq::state().Conn = std::shared_ptr<db::Connection>(db::openOdbc({"Driver=SQLite3;Database=" + numbersDatabase(), ""}));
    else vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(numbersDatabase()));
    vq::state().Conn->setCommandTimeout(120);
  }
  void TearDown() override { vq::resetState(); }
};

TEST_P(TerminalProgressLine, ShowsTheWaitOfALongStatementAndClearsIt) {
  std::ostringstream err;
  {
    cli::TerminalProgress progress(err, true);
    EXPECT_EQ(testing_support::query(vq::state().conn(), kLongCount), "c\n270000000\n");
  }
  const std::string shown = err.str();
  EXPECT_EQ(shown.rfind("\r已用时间 00:0", 0), 0u) << shown;
  EXPECT_NE(shown.find("，已读取 0 行"), std::string::npos) << shown;
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(shown.substr(shown.size() - 4), "\r\033[K") << "the line goes when the statement ends";
}

TEST_P(TerminalProgressLine, WritesNothingWhenNotATerminal) {
  std::ostringstream err;
  {
    cli::TerminalProgress progress(err, false);
    testing_support::query(vq::state().conn(), kLongCount);
  }
  EXPECT_EQ(err.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Backends, TerminalProgressLine,
                         ::testing::Values(ProgressCase{"Embedded", false}, ProgressCase{"Odbc", true}),
                         [](const ::testing::TestParamInfo<ProgressCase>& info) { return std::string(info.param.name); });

}  // namespace
