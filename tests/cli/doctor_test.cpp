// velquist doctor on the embedded backend: one line per check, what to do when one fails, and
// the choice between --db and --odbc.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

// The STATUS<TAB>CHECK part of every line.
std::vector<std::string> statuses(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  // Cuts each line at its second tab, so "ok\tprocedure GetSizeCount\tanswers, 10 size columns"
  // becomes "ok\tprocedure GetSizeCount". A line with one tab, or none (npos + 1 wraps to 0, and
  // the search from 0 finds no tab), is kept whole.
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\t', line.find('\t') + 1)));
  return lines;
}

TEST(VelquistDoctor, TheDemoDatabasePassesEveryCheck) {
  Result r = velquist({"doctor", "--db", testing_support::demoDatabase()});
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  // The whole vector is compared, so the count and order of the checks are fixed: an added,
  // dropped or reordered check fails here.
  EXPECT_EQ(statuses(r.out),
            (std::vector<std::string>{
                "ok\tconnect", "ok\tserver version", "ok\tcollation", "ok\tprocedure p_SetAndGet_Options",
                "ok\tprocedure GetSizeCount", "ok\tprocedure p_DropTable", "ok\ttable RightCust", "ok\ttable RightWare",
                "ok\ttable RightSupply", "ok\ttable RightBrand", "ok\ttable RightCompany", "ok\ttable RightAdd",
                "ok\ttable ModuleGroup", "ok\ttable DictSize", "ok\ttable Options", "ok\t## tables", "ok\tSP_COLUMNS",
                "ok\tcommand time-out"}));
  // The third field, the check's detail, is pinned here only for GetSizeCount.
  EXPECT_NE(r.out.find("ok\tprocedure GetSizeCount\tanswers, 10 size columns\n"), std::string::npos) << r.out;
}

TEST(VelquistDoctor, AMissingHostTableFailsItsChecksWithWhatToDo) {
  // The copy drops the Options and RightBrand tables.
  const std::string path =
      testing_support::copyDatabase(testing_support::demoDatabase(), "doctor_missing", "DROP TABLE Options; DROP TABLE RightBrand;");
  Result r = velquist({"doctor", "--db", path});
  // Any failed check makes doctor exit 1, while the checks that pass still print "ok".
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("FAIL\tprocedure p_SetAndGet_Options\tCould not find stored procedure 'p_SetAndGet_Options'.\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FAIL\ttable RightBrand\tmissing: create the host's table RightBrand holding the brands each "
                       "user may see (UserNo, Brand)\n"),
            std::string::npos)
      << r.out;
  // Later checks still run after a failure instead of doctor stopping at the first FAIL.
  EXPECT_NE(r.out.find("ok\ttable RightCust\tpresent\n"), std::string::npos) << "the other checks still run";
  EXPECT_NE(r.out.find("ok\tcommand time-out\t"), std::string::npos) << r.out;
}

TEST(VelquistDoctor, ADatabaseThatCannotBeOpenedIsTheOnlyLine) {
  Result r = velquist({"doctor", "--db", "/nonexistent/velquist.db"});
  EXPECT_EQ(r.code, 1);
  // The entire output is this one line, so no further check runs when the connection cannot be
  // made.
  EXPECT_EQ(r.out, "FAIL\tconnect\tdatabase file not found: /nonexistent/velquist.db\n");
}

// Exit code 2 is the usage error: neither --db nor --odbc, or both together, is refused before
// anything is opened.
TEST(VelquistDatabaseFlags, ExactlyOneOfDbAndOdbcIsAccepted) {
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{"doctor"}, 2},
      {{"sql", "SELECT 1"}, 2},
      {{"info", "--type", "1"}, 2},
      {{"doctor", "--db", "x.db", "--odbc", "DSN=zelt"}, 2},
      {{"sql", "--db", "x.db", "--odbc", "DSN=zelt", "SELECT 1"}, 2},
  };
  for (const Case& c : cases) {
    Result r = velquist(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[0] << ": " << r.err;
    EXPECT_NE(r.err.find("Run 'velquist --help' for usage."), std::string::npos) << r.err;
  }
}

TEST(VelquistDatabaseFlags, APasswordInTheConnectionStringIsRefusedWithoutShowingIt) {
  // This refusal exits 1, not 2. The message masks the PWD value with *** so the password never
  // reaches standard error.
  Result r = velquist({"info", "--odbc", "DSN=zelt;UID=report;PWD=Zq7-secret-pw", "--type", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err,
            "velquist: the connection string \"DSN=zelt;UID=report;PWD=***\" carries a password, which every user of "
            "this machine could read: put it in the DSN, in VELQUIST_ODBC_PASSWORD or in a file only you can read "
            "(--odbc-password-file)\n");
}

}  // namespace
