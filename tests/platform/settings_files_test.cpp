// The two configuration files: INI keys read as the profile service reads them, and the
// registry file with its typed values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/settings/ini_file.h"
#include "platform/settings/registry_file.h"
#include "support/database.h"

namespace {

namespace fs = std::filesystem;
using platform::RegistryFile;

// A folder of this test alone (tests run in parallel processes).
std::string scratchFolder() {
  // The name of the running test, together with the process id, gives each test in each process a
  // folder of its own.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path dir = fs::path(::testing::TempDir()) /
                 ("velquist-settings-" + std::to_string(::getpid()) + "-" + test->name());
  // Anything left over from an earlier run with the same pid and test name is removed first.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return testing_support::removeAtExit(dir.string());
}

// The file is written in binary mode, so CR LF and raw bytes land exactly as given; any earlier
// content is replaced, and the temporary stream is closed when the statement ends. The path is
// returned so calls can be nested.
std::string writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// The file is read whole in binary mode, so line endings come back as they were written.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Gives n copies of s, or empty text when n is zero or less.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// One INI case: file content, section and key, and the text readIniValue should return; "" also
// stands for a key that is not found.
struct IniCase {
  const char* note;
  std::string content;
  const char* section;
  const char* key;
  std::string expected;
};

TEST(IniFile, ReadsKeysAsTheProfileServiceDoes) {
  // The cases pin down the reader's rules. Only ';' at the start of a line begins a comment. The
  // first '=' splits key from value. Indentation does not make a continuation line. Among
  // duplicates the first wins, even across repeated sections. A single pair of matching quotes is
  // stripped. Unparsable lines are skipped.
  const IniCase cases[] = {
      {"plain", "[Reports]\nAutoFit=0\n", "Reports", "AutoFit", "0"},
      {"names ignore case and blanks", "[ reports ]\n  autofit = 1 \n", "REPORTS", "AUTOFIT", "1"},
      {"key of another section", "[Other]\nAutoFit=0\n[Reports]\nFootPages=0\n", "Reports", "AutoFit", ""},
      {"';' in a value is text", "[Reports]\nTitle=a ; b\n", "Reports", "Title", "a ; b"},
      {"':' is no separator", "[Reports]\nx:y=1\n", "Reports", "x:y", "1"},
      {"'#' starts no comment", "[Reports]\n#x=2\n", "Reports", "#x", "2"},
      {"the first '=' separates", "[Reports]\nA=x=y\n", "Reports", "A", "x=y"},
      {"indented line is a key", "[Reports]\nA=1\n   B=2\n", "Reports", "B", "2"},
      {"indented line continues nothing", "[Reports]\nA=1\n   B=2\n", "Reports", "A", "1"},
      {"comment line", "[Reports]\n;AutoFit=0\n", "Reports", "AutoFit", ""},
      {"first occurrence counts", "[Reports]\nA=1\n[Reports]\nA=2\nA=3\n", "Reports", "A", "1"},
      {"enclosing quotes dropped", "[R]\nA=\"  padded \"\n", "R", "A", "  padded "},
      {"single quotes too", "[R]\nA='x'\n", "R", "A", "x"},
      {"unmatched quote kept", "[R]\nA=\"abc\n", "R", "A", "\"abc"},
      {"empty value", "[R]\nA=\n", "R", "A", ""},
      {"junk lines ignored", "[R]\ngarbage\n[broken\nA=1\n", "R", "A", "1"},
      {"BOM and CR LF", "\xEF\xBB\xBF[R]\r\nA=1\r\n", "R", "A", "1"},
      {"Chinese names", "[报表]\n标题=上海时尚\n", "报表", "标题", "上海时尚"},
      {"line longer than inih's buffer", "[R]\nA=" + repeat("x", 230) + "\n", "R", "A", repeat("x", 230)},
  };
  // All cases share one folder, and writeFile replaces the file each time, so every case sees only
  // its own content.
  std::string dir = scratchFolder();
  for (const auto& c : cases) {
    std::string path = writeFile(dir + "/case.ini", c.content);
    EXPECT_EQ(platform::readIniValue(path, c.section, c.key), c.expected) << c.note;
  }
}

// A missing file reads the same as a missing key, as empty text, and nothing is thrown.
TEST(IniFile, MissingFileGivesEmptyText) {
  EXPECT_EQ(platform::readIniValue(scratchFolder() + "/absent.ini", "Reports", "AutoFit"), "");
}

// Worked cases: 300 'x' are cut to 254. 200 '中', at two bytes each in code page 936, give 127
// characters, or 254 bytes. With a leading 'a' only 126 fit (1 + 252 = 253 bytes), because a 127th
// would end on byte 255.
TEST(IniFile, LongValueIsCutToTheBufferLessItsTerminatingZero) {
  // 255-byte buffer: 254 bytes of code page 936, never half a double-byte character.
  struct Case {
    std::string value;
    std::string expected;
  } cases[] = {
      {repeat("x", 300), repeat("x", 254)},
      {repeat("x", 254), repeat("x", 254)},
      {repeat("中", 200), repeat("中", 127)},
      {"a" + repeat("中", 200), "a" + repeat("中", 126)},
  };
  std::string dir = scratchFolder();
  for (const auto& c : cases) {
    std::string path = writeFile(dir + "/long.ini", "[R]\nA=" + c.value + "\n");
    EXPECT_EQ(platform::readIniValue(path, "R", "A"), c.expected) << c.value.size();
  }
  // An explicit buffer of 4 leaves room for 3 bytes, so "abcdef" reads as "abc".
  EXPECT_EQ(platform::readIniValue(writeFile(dir + "/short.ini", "[R]\nA=abcdef\n"), "R", "A", 4), "abc");
}

// The sample covers both comment marks, long and short root names, expand and dword values, the @
// default value, blanks around name and datum, escaped quotes and backslashes, upper-case DWORD,
// and one key opened twice under different case and with a trailing backslash.
const char* const kSample =
    "; comments start with ';' or '#'\n"
    "# another comment\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n"
    "\"Company\"=\"上海时尚服饰有限公司\"\n"
    "\"Home\"=expand:\"%HOME%\\zelt\"\n"
    "\"Retries\"=dword:0000000a\n"
    "@=\"default value of the key\"\n"
    "  \"Quoted\" = \"say \\\"hi\\\" in C:\\\\temp\"  \n"
    "\n"
    "[HKLM\\Software\\Other]\n"
    "\"Max\"=DWORD:FFFFFFFF\n"
    "\"Twice\"=\"first\"\n"
    "[hklm\\software\\zelt\\]\n"
    "\"Twice\"=\"reopened key\"\n";

// Lookups ignore the case of both path and name, and HKLM and HKEY_LOCAL_MACHINE name the same
// root.
TEST(RegistryFile, ReadsTypedValuesByPathAndNameIgnoringCase) {
  std::string dir = scratchFolder();
  RegistryFile reg = RegistryFile::load(writeFile(dir + "/registry.reg", kSample));

  auto company = reg.get("hkey_local_machine\\SOFTWARE\\zelt", "company");
  ASSERT_TRUE(company);
  EXPECT_EQ(company->type, RegistryFile::Type::String);
  EXPECT_EQ(company->text, "上海时尚服饰有限公司");

  auto home = reg.get("HKLM\\Software\\Zelt", "Home");
  ASSERT_TRUE(home);
  EXPECT_EQ(home->type, RegistryFile::Type::ExpandString);
  EXPECT_EQ(home->text, "%HOME%\\zelt");  // stored as written, never expanded

  auto retries = reg.get("HKEY_LOCAL_MACHINE\\Software\\Zelt", "Retries");
  ASSERT_TRUE(retries);
  EXPECT_EQ(retries->type, RegistryFile::Type::Dword);
  // The dword datum is hexadecimal: 0000000a gives 10.
  EXPECT_EQ(retries->number, 10u);
  EXPECT_EQ(reg.get("HKEY_LOCAL_MACHINE\\Software\\Other", "Max")->number, 0xFFFFFFFFu);

  // An empty name asks for the value written with '@'.
  EXPECT_EQ(reg.get("HKLM\\Software\\Zelt", "")->text, "default value of the key");
  EXPECT_EQ(reg.get("HKLM\\Software\\Zelt", "Quoted")->text, "say \"hi\" in C:\\temp");
  // A key written twice is one key; the other key's value of the same name stays apart.
  EXPECT_EQ(reg.get("HKLM\\Software\\Zelt", "Twice")->text, "reopened key");
  EXPECT_EQ(reg.get("HKLM\\Software\\Other", "Twice")->text, "first");

  EXPECT_FALSE(reg.get("HKLM\\Software\\Zelt", "Absent"));
  EXPECT_FALSE(reg.get("HKLM\\Software\\Absent", "Company"));
  EXPECT_FALSE(reg.get("HKLM\\Software", "Company"));  // values do not show through from below
  // A file that does not exist loads as an empty registry rather than throwing.
  EXPECT_FALSE(RegistryFile::load(dir + "/absent.reg").get("HKLM\\Software\\Zelt", "Company"));
}

TEST(RegistryFile, MalformedLineFailsNamingFileAndLine) {
  struct Case {
    const char* content;
    int line;
  } cases[] = {
      {"\"A\"=\"1\"\n", 1},                         // value before any key
      {"[K\n", 1},                                  // key line not closed
      {"[]\n", 1},                                  // empty key path
      {"[K]\nA=\"x\"\n", 2},                        // name not quoted
      {"[K]\n\"A\" \"x\"\n", 2},                    // no '='
      {"[K]\n\"A\"=dword:12\n", 2},                 // short dword
      {"[K]\n\"A\"=dword:0000000g\n", 2},           // not hex
      {"[K]\n; fine\n\"A\"=\"abc\n", 3},            // unterminated string
      {"[K]\n\"A\"=\"C:\\\"\n", 2},                 // \" escapes the closing quote
      {"[K]\n\"A\"=\"x\" y\n", 2},                  // text after the datum
      {"[K]\n\"A\"=hex:00\n", 2},                   // unknown type
      {"Windows text\n", 1},
  };
  // Each case overwrites the same file, so the expected path in the message is the same for all of
  // them.
  std::string path = scratchFolder() + "/bad.reg";
  for (const auto& c : cases) {
    writeFile(path, c.content);
    try {
      RegistryFile::load(path);
      ADD_FAILURE() << "accepted: " << c.content;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path + ":" + std::to_string(c.line) + ":"), std::string::npos)
          << c.content << " -> " << e.what();
    }
  }
}

// save creates the missing folders. The expected text shows the rules: keys and names appear in
// the order they were first set; a short root is written out in full; a later set under another
// case replaces the datum but keeps the first spelling; dwords are eight lower-case hex digits; a
// blank line separates keys.
TEST(RegistryFile, SavesAtomicallyAndLoadsBackEveryValue) {
  std::string dir = scratchFolder();
  std::string path = dir + "/new/folder/registry.reg";
  RegistryFile reg;
  reg.set("HKLM\\Software\\Zelt", "Company", {RegistryFile::Type::String, "上海 \"时尚\" C:\\dir\\", 0});
  reg.set("HKEY_LOCAL_MACHINE\\Software\\Zelt", "Home", {RegistryFile::Type::ExpandString, "%HOME%\\zelt", 0});
  reg.set("HKEY_LOCAL_MACHINE\\Software\\Zelt", "", {RegistryFile::Type::String, "default", 0});
  reg.set("HKEY_CLASSES_ROOT\\Velquist.cQuery\\CLSID", "", {RegistryFile::Type::String, "{1234}", 0});
  reg.set("hklm\\software\\ZELT", "Retries", {RegistryFile::Type::Dword, "", 0xDEADBEEF});
  // The name differs only in case, so the value of "Company" is replaced and the file still writes
  // the name "Company".
  reg.set("HKLM\\Software\\Zelt", "company", {RegistryFile::Type::String, "替换", 0});  // replaces "Company"
  reg.save(path);

  EXPECT_EQ(readFile(path),
            "[HKEY_LOCAL_MACHINE\\Software\\Zelt]\n"
            "\"Company\"=\"替换\"\n"
            "\"Home\"=expand:\"%HOME%\\\\zelt\"\n"
            "@=\"default\"\n"
            "\"Retries\"=dword:deadbeef\n"
            "\n"
            "[HKEY_CLASSES_ROOT\\Velquist.cQuery\\CLSID]\n"
            "@=\"{1234}\"\n");
  // Only registry.reg may remain in the folder after saving.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/new/folder"), fs::directory_iterator()), 1)
      << "no temporary file left behind";

  // The quote and the trailing backslash test escaping on the way back in, and "Nul" holds a zero
  // byte inside a five-byte string.
  reg.set("HKLM\\Software\\Zelt", "Company", {RegistryFile::Type::String, "上海 \"时尚\" C:\\dir\\", 0});
  reg.set("HKLM\\Software\\Zelt", "Nul", {RegistryFile::Type::String, std::string("ab\0cd", 5), 0});
  reg.save(path);
  RegistryFile back = RegistryFile::load(path);
  // "" here is the default value, saved as '@'.
  for (const char* name : {"Company", "Home", "", "Retries", "Nul"}) {
    auto before = reg.get("HKLM\\Software\\Zelt", name), after = back.get("HKLM\\Software\\Zelt", name);
    ASSERT_TRUE(after) << name;
    EXPECT_EQ(after->type, before->type) << name;
    EXPECT_EQ(after->text, before->text) << name;
    EXPECT_EQ(after->number, before->number) << name;
  }
}

TEST(RegistryFile, SetRefusesWhatTheFileCannotHold) {
  RegistryFile reg;
  EXPECT_THROW(reg.set("HKLM\\A", "x", {RegistryFile::Type::String, "two\nlines", 0}), std::invalid_argument);
  EXPECT_THROW(reg.set("HKLM\\A", "x\r", {}), std::invalid_argument);
  EXPECT_THROW(reg.set(" \\ ", "x", {}), std::invalid_argument);
  EXPECT_FALSE(reg.get("HKLM\\A", "x"));
}

// removeKey matches the path whatever its case and removes the keys below it only at a backslash
// boundary, so removing A\B takes A\B\C but leaves A\BC. It returns false when there is nothing to
// remove.
TEST(RegistryFile, RemoveKeyTakesTheKeysBelowItButNotItsNamesakes) {
  RegistryFile reg;
  RegistryFile::Value v{RegistryFile::Type::String, "v", 0};
  for (const char* key : {"HKLM\\Software\\A", "HKLM\\Software\\A\\B", "HKLM\\Software\\A\\B\\C",
                          "HKLM\\Software\\A\\BC", "HKLM\\Software\\X\\Y\\Z"})
    reg.set(key, "n", v);

  EXPECT_TRUE(reg.removeKey("hkey_local_machine\\software\\a\\b"));
  EXPECT_FALSE(reg.get("HKLM\\Software\\A\\B", "n"));
  EXPECT_FALSE(reg.get("HKLM\\Software\\A\\B\\C", "n"));
  EXPECT_TRUE(reg.get("HKLM\\Software\\A\\BC", "n"));
  EXPECT_TRUE(reg.get("HKLM\\Software\\A", "n"));
  EXPECT_FALSE(reg.removeKey("HKLM\\Software\\A\\B"));

  // A key that exists only as the parent of another is there to be removed.
  EXPECT_TRUE(reg.removeKey("HKLM\\Software\\X"));
  EXPECT_FALSE(reg.get("HKLM\\Software\\X\\Y\\Z", "n"));
  EXPECT_FALSE(reg.removeKey("HKLM\\Software\\Nothing"));
}

}  // namespace
