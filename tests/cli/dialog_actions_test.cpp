// --fields and --pick set exactly what they name, whatever a saved default field set or an
// earlier pick put in the chosen list; a key named twice is an error naming it.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"
#include "support/database.h"
#include "support/velquist_run.h"

namespace {

using testing_support::Result;
using testing_support::velquist;

// The entries the dump lists under one control.
std::vector<std::string> entriesOf(const std::string& dump, const std::string& control) {
  std::vector<std::string> entries;
  std::istringstream lines(dump);
  std::string line;
  bool inside = false;
  while (std::getline(lines, line)) {
    if (line.rfind("control\t", 0) == 0) inside = line.rfind("control\t" + control + "\t", 0) == 0;
    else if (inside && line.rfind("entry", 0) == 0) entries.push_back(line.substr(line.find('\t') + 1));
  }
  return entries;
}

TEST(DialogActions, FieldsAndPicksSetExactlyWhatTheyName) {
  // A saved default field set for the order report (shared by every user of the type).
  const std::string db = testing_support::copyDatabase(testing_support::demoDatabase(), "actions-default", "");
  ASSERT_EQ(velquist({"dialog", "--db", db, "--type", "1", "--user", "admin", "--fields", "店铺编号,数量", "--click", "cmddefault"}).code, 0);
  Result r = velquist({"dialog", "--db", db, "--type", "1", "--user", "clerk", "--fields", "数量,店铺名称", "--pick",
                       "listSelCust=SH0001,SH0002", "--pick", "listSelCust=SH0002", "--dump"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(entriesOf(r.out, "ListSelOutPutFileds"), (std::vector<std::string>{"数量", "店铺名称"}));
  std::vector<std::string> shops = entriesOf(r.out, "listSelCust");
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(shops[0].substr(0, 6), "SH0002");
  // Without --fields the saved set is what the dialog opens with.
  Result saved = velquist({"dialog", "--db", db, "--type", "1", "--user", "clerk", "--dump"});
  EXPECT_EQ(entriesOf(saved.out, "ListSelOutPutFileds"), (std::vector<std::string>{"店铺编号", "数量"}));
}

TEST(DialogActions, AKeyNamedTwiceIsAnError) {
  const std::string db = testing_support::demoDatabase();
  struct Case {
    std::vector<std::string> action;
    std::string message;
  };
  const Case cases[] = {
      {{"--fields", "数量,店铺编号,数量"}, "'数量' is named twice for ListSelOutPutFileds"},
      {{"--pick", "listSelCust=SH0001,SH0001 "}, "'SH0001 ' is named twice for listSelCust"},
      {{"--pick", "ctlCompany=01,01"}, "'01' is named twice for ctlCompany"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"dialog", "--db", db, "--type", "1", "--user", "admin"};
    args.insert(args.end(), c.action.begin(), c.action.end());
    Result r = velquist(args);
    EXPECT_EQ(r.code, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace
