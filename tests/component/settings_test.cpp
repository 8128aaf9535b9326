// The component's configuration: the settings directory, the two report switches of Zelt.Ini,
// the company name in the registry file, module rights, options and the Excel export rule.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "component/query_state.h"
#include "component/settings.h"
#include "platform/db/error.h"
#include "platform/settings/registry_file.h"
#include "support/database.h"

namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class EnvironmentGuard {
 public:
  // The old value, if any, is saved before the change, so the destructor can restore it. A nullptr
  // value unsets the variable, and restoring an empty old_ unsets it again.
  EnvironmentGuard(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~EnvironmentGuard() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Keeps the caller's pointer, not a copy, so the name must outlive the guard; the string
  // literals used here do.
  const char* name_;
  std::optional<std::string> old_;
};

// A settings directory of this test alone, named by VELQUIST_WINDIR while the test runs.
class SettingsFolder : public ::testing::Test {
 protected:
  // The directory name joins the temp folder, the process id and the test name, so concurrent runs
  // and tests never share files. Leftovers from an earlier run are removed before VELQUIST_WINDIR
  // is pointed at it.
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = ::testing::TempDir() + "velquist-windir-" + std::to_string(::getpid()) + "-" + test->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    windir_.emplace("VELQUIST_WINDIR", dir_.c_str());
  }
  void TearDown() override {
    // The environment is restored before the folder is deleted, the reverse of SetUp.
    windir_.reset();
    fs::remove_all(dir_);
  }
  void write(const std::string& name, const std::string& content) {
    // Binary mode writes the "\n" line ends exactly as given.
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
  }

  std::string dir_;
  // Held in an optional so the guard can be built in SetUp and destroyed in TearDown, not with the
  // fixture.
  std::optional<EnvironmentGuard> windir_;
};

class SettingsWindowsDir : public SettingsFolder {};

// HOME is fixed for the test so the fallback is predictable. A non-empty VELQUIST_WINDIR is used
// with trailing slashes removed, while an empty or unset one falls back to HOME plus
// /.config/velquist.
TEST_F(SettingsWindowsDir, ComesFromTheEnvironmentOrTheUsersConfigFolder) {
  EnvironmentGuard home("HOME", "/home/zelt");
  struct Case {
    const char* windir;  // nullptr: unset
    const char* expected;
  } cases[] = {
      {"/srv/velquist", "/srv/velquist"},
      {"/srv/velquist//", "/srv/velquist"},
      {"", "/home/zelt/.config/velquist"},
      {nullptr, "/home/zelt/.config/velquist"},
  };
  for (const auto& c : cases) {
    // A guard per case restores the variable before the next case sets its own value.
    EnvironmentGuard windir("VELQUIST_WINDIR", c.windir);
    EXPECT_EQ(vq::GetWindowsDir(), c.expected) << (c.windir ? c.windir : "(unset)");
  }
}

class SettingsReportSwitches : public SettingsFolder {};

// The section and key names match without case. A missing file, section, key or empty value leaves
// a switch on. Otherwise, after trimming and unquoting, only the text "1" keeps it on, so "01",
// "yes", "2" and "1 ; on" all turn it off.
TEST_F(SettingsReportSwitches, OnUnlessTheValueIsSomethingOtherThanOne) {
  struct Case {
    const char* content;  // nullptr: no Zelt.Ini at all
    bool autoFit;
    bool footPages;
  } cases[] = {
      {nullptr, true, true},
      {"[Reports]\n", true, true},
      {"[Reports]\nAutoFit=0\n", false, true},
      {"[Reports]\nFootPages=0\n", true, false},
      {"[reports]\nautofit=0\nFOOTPAGES=0\n", false, false},
      {"[Reports]\nAutoFit=\nFootPages=   \n", true, true},
      {"[Reports]\nAutoFit= 1 \nFootPages=\"1\"\n", true, true},  // the profile service trims and unquotes
      {"[Reports]\nAutoFit=01\nFootPages=yes\n", false, false},
      {"[Reports]\nAutoFit=1 ; on\nFootPages=2\n", false, false},  // ';' is part of the value
      {"[Other]\nAutoFit=0\nFootPages=0\n", true, true},
  };
  for (const auto& c : cases) {
    // The file is removed every round, so a case without content really has none. The switches are
    // read anew on each call, since consecutive cases give different results.
    fs::remove(dir_ + "/Zelt.Ini");
    if (c.content) write("Zelt.Ini", c.content);
    EXPECT_EQ(vq::settingAutoFit(), c.autoFit) << (c.content ? c.content : "(no file)");
    EXPECT_EQ(vq::settingFootPages(), c.footPages) << (c.content ? c.content : "(no file)");
  }
}

class SettingsRegistry : public SettingsFolder {};

// The key root may be written short (HKLM) or in full. A missing file, a missing Company value or
// a file that does not parse all give an empty name.
TEST_F(SettingsRegistry, CompanyNameComesFromTheRegistryFile) {
  EXPECT_EQ(vq::registryCompanyName(), "") << "no registry file";

  write("registry.reg", "[HKLM\\Software\\Zelt]\n\"Company\"=\"上海时尚服饰有限公司\"\n");
  EXPECT_EQ(vq::registryCompanyName(), "上海时尚服饰有限公司");

  write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n\"Other\"=\"x\"\n");
  EXPECT_EQ(vq::registryCompanyName(), "") << "value missing";

  write("registry.reg", "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n\"Company\"=\"unterminated\n");
  EXPECT_EQ(vq::registryCompanyName(), "") << "malformed file";
}

// Every value type comes back as text. A dword is read as unsigned hex, so 0000000a gives "10" and
// ffffffff gives "4294967295". An expand string keeps %HOME% unexpanded, and the empty name reads
// the "@" default. Root, key and value names match without case, while another root or a parent
// key finds nothing.
TEST_F(SettingsRegistry, ReadsEachTypeAsText) {
  write("registry.reg",
        "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n"
        "\"Retries\"=dword:0000000a\n"
        "\"Max\"=dword:ffffffff\n"
        "\"Home\"=expand:\"%HOME%\\zelt\"\n"
        "@=\"default\"\n");
  struct Case {
    const char* root;
    const char* subKey;
    const char* name;
    const char* expected;
  } cases[] = {
      {"HKEY_LOCAL_MACHINE", "Software\\Zelt", "Retries", "10"},
      {"HKLM", "software\\zelt", "MAX", "4294967295"},
      {"HKEY_LOCAL_MACHINE", "Software\\Zelt", "Home", "%HOME%\\zelt"},
      {"HKEY_LOCAL_MACHINE", "Software\\Zelt", "", "default"},
      {"HKEY_CURRENT_USER", "Software\\Zelt", "Retries", ""},
      {"HKEY_LOCAL_MACHINE", "Software", "Retries", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vq::ReadRegistryValue(c.root, c.subKey, c.name), c.expected) << c.root << "\\" << c.subKey << " " << c.name;
}

TEST_F(SettingsRegistry, TextIsCutAtZeroAndMustFitTheReadBuffer) {
  // The read has 1024 bytes: a text of up to 1023 bytes of code page 936 plus its zero fits;
  // a longer one fails the read, which gives an empty result.
  using platform::RegistryFile;
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\Zelt";
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  struct Case {
    std::string stored;
    std::string expected;
  } cases[] = {
      {std::string("ab\0cd", 5), "ab"},
      {repeat("x", 1023), repeat("x", 1023)},
      {repeat("x", 1024), ""},
      {repeat("中", 511), repeat("中", 511)},  // 1022 bytes in code page 936 (1533 in UTF-8)
      {repeat("中", 512), ""},
  };
  for (const auto& c : cases) {
    RegistryFile reg;
    // The value is stored as a string through RegistryFile and saved over the previous file each
    // round. For example, 512 characters of "中" take 1024 bytes in code page 936, which leaves no
    // room for the zero, so the read fails and gives "".
    reg.set(key, "Company", {RegistryFile::Type::String, c.stored, 0});
    reg.save(dir_ + "/registry.reg");
    EXPECT_EQ(vq::registryCompanyName(), c.expected) << c.stored.size() << " bytes stored";
  }
}

// Module rights and options on the demo database, read-only.
class SettingsRights : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts from a reset state on the demo database. useDatabase swaps in a database
    // built from its script, and the shared pointer releases the one before.
    vq::resetState();
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  }
  void TearDown() override { vq::resetState(); }

  void useDatabase(const std::string& name, const std::string& script) {
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::makeDatabase(name, script)));
  }
};

TEST_F(SettingsRights, HasModuleRightReadsTheUsersRightAddRow) {
  struct Case {
    const char* user;
    const char* module;
    bool expected;
  } cases[] = {
      {"admin", "BrowseCostPrice", true},
      {"clerk", "BrowseUnitPrice", true},       // ReadRec alone is enough
      {"clerk", "ShowTaxPrice", false},         // Post alone is not
      {"clerk", "BrowseCostPrice", false},      // no row
      {"viewer", "BrowseUnitPrice", false},
      {"", "BrowseUnitPrice", false},
      {"CLERK", "browseunitprice", true},       // the server compares text without case
      // The user number goes into the statement untrimmed, but the server compares text
      // ignoring trailing blanks, so a trailing blank still finds the row; a leading one does not.
      {"clerk   ", "BrowseUnitPrice", true},
      {" clerk", "BrowseUnitPrice", false},
  };
  for (const auto& c : cases) {
    // HasModuleRight takes the user from state().UserNo, so each case sets it before the call.
    vq::state().UserNo = c.user;
    EXPECT_EQ(vq::HasModuleRight(c.module), c.expected) << "'" << c.user << "' " << c.module;
  }
}

// A quote in the user number still finds its row, and an injection-shaped module name finds none.
// NULL flags count as unset. Modify or DeleteRec alone grants the right, just as ReadRec does.
TEST_F(SettingsRights, HasModuleRightQuotesItsValuesAndReadsWhatColumnsThereAre) {
  useDatabase("settings-rights",
              "CREATE TABLE RightAdd (UserNo VARCHAR(20) COLLATE TSQL_CI, ModuleID VARCHAR(50) COLLATE TSQL_CI,"
              " AddIn BIT, AddNew BIT, DeleteRec BIT, Modify BIT, Post BIT, ReadRec BIT);"
              "INSERT INTO RightAdd VALUES ('O''Neil','M',0,0,0,1,0,0), ('u','Import',1,0,0,0,1,0),"
              " ('u','Nulls',NULL,NULL,NULL,NULL,NULL,NULL), ('u','Delete',0,0,1,0,0,0);");
  struct Case {
    const char* user;
    const char* module;
    bool expected;
  } cases[] = {
      {"O'Neil", "M", true},
      {"u", "Import", false},  // AddIn and Post do not count
      {"u", "Nulls", false},
      {"u", "Delete", true},
      {"u", "x' OR '1'='1", false},
  };
  for (const auto& c : cases) {
    vq::state().UserNo = c.user;
    EXPECT_EQ(vq::HasModuleRight(c.module), c.expected) << c.user << " " << c.module;
  }

  // A RightAdd with only some of the flag columns: the missing ones count as not set.
  useDatabase("settings-rights-narrow",
              "CREATE TABLE RightAdd (UserNo VARCHAR(20) COLLATE TSQL_CI, ModuleID VARCHAR(50) COLLATE TSQL_CI, ReadRec BIT);"
              "INSERT INTO RightAdd VALUES ('u','M',1), ('u','N',0);");
  vq::state().UserNo = "u";
  EXPECT_TRUE(vq::HasModuleRight("M"));
  EXPECT_FALSE(vq::HasModuleRight("N"));
}

// A missing RightAdd table or a missing connection gives false rather than an exception.
TEST_F(SettingsRights, HasModuleRightIsFalseWhenTheLookupFails) {
  vq::state().UserNo = "admin";
  useDatabase("settings-no-rightadd", "CREATE TABLE Other (x INT);");
  EXPECT_FALSE(vq::HasModuleRight("BrowseUnitPrice"));
  vq::state().Conn.reset();
  EXPECT_FALSE(vq::HasModuleRight("BrowseUnitPrice"));
}

TEST_F(SettingsRights, GetOptionReadsTheInstallationOptions) {
  struct Case {
    const char* name;
    const char* text;
    long number;
  } cases[] = {
      {"DayBefore", "7", 7},
      {"EnableMaterialPrice", "1", 1},
      {"showpriceofsh", "1", 1},
      {"NoSuchOption", "", 0},
  };
  for (const auto& c : cases) {
    // Option names match without case, as "showpriceofsh" shows. An unknown option gives empty
    // text, which optionNumber turns into 0.
    std::string text = vq::GetOption(c.name);
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(vq::optionNumber(text), c.number) << c.name;
  }
}

TEST(SettingsOptionNumber, TakesTheLeadingDigits) {
  struct Case {
    const char* text;
    long number;
  } cases[] = {{"7", 7}, {" 30 days", 30}, {"12abc", 12}, {"-3", -3}, {"abc", 0}, {"", 0}, {"1.5", 1}};
  // Leading blanks are skipped, an optional sign and the digits are read, and reading stops at the
  // first other character. With no digits the result is 0, and "1.5" gives 1.
  for (const auto& c : cases) EXPECT_EQ(vq::optionNumber(c.text), c.number) << c.text;
}

// Unlike HasModuleRight, GetOption does not swallow errors. A database without the options
// procedure raises DatabaseError with kNoProcedure, and the message names the procedure.
TEST_F(SettingsRights, GetOptionLetsAMissingProcedureRaise) {
  useDatabase("settings-no-options", "CREATE TABLE Other (x INT);");
  try {
    vq::GetOption("DayBefore");
    FAIL() << "no error";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kNoProcedure);
    EXPECT_NE(std::string(e.what()).find("p_SetAndGet_Options"), std::string::npos) << e.what();
  }
}

TEST_F(SettingsRights, AllowToExcelNeedsTheRightOnlyWhenModuleGroupListsIt) {
  // The demo database lists AllowToExcel in ModuleGroup; only admin holds the right.
  for (auto [user, expected] : {std::pair{"admin", true}, {"clerk", false}, {"viewer", false}}) {
    vq::state().UserNo = user;
    EXPECT_EQ(vq::AllowToExcelRule(), expected) << user;
  }

  // This database lists a different module in ModuleGroup and has an empty RightAdd. The viewer
  // still may export, because the rule applies only when AllowToExcel is listed.
  useDatabase("settings-modulegroup",
              "CREATE TABLE ModuleGroup (ModuleID VARCHAR(50) COLLATE TSQL_CI);"
              "INSERT INTO ModuleGroup VALUES ('BrowseUnitPrice');"
              "CREATE TABLE RightAdd (UserNo VARCHAR(20) COLLATE TSQL_CI, ModuleID VARCHAR(50) COLLATE TSQL_CI,"
              " AddIn BIT, AddNew BIT, DeleteRec BIT, Modify BIT, Post BIT, ReadRec BIT);");
  vq::state().UserNo = "viewer";
  EXPECT_TRUE(vq::AllowToExcelRule()) << "not listed: everyone may export";

  useDatabase("settings-no-modulegroup", "CREATE TABLE Other (x INT);");
  // Without a ModuleGroup table the lookup raises rather than answering.
  EXPECT_THROW(vq::AllowToExcelRule(), db::DatabaseError);
}

}  // namespace
