// The embedded backend answers as the server does where types meet: fixed-size storage,
// text meeting numbers, numeric scale, LIKE classes, cuts that never split a character and
// lengths the server refuses. Statement → rows, as the velquist command prints them.
#include <gtest/gtest.h>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/database.h"

namespace {

using testing_support::query;

// Three rows cover a CHAR(10) value, a double-byte value and a row of NULLs. Name holds the texts
// '1', '2' and NULL, and Nums holds the numbers 1, 1 and NULL. The text-meets-number cases rely on
// these values.
const char* kSchema = R"(
CREATE TABLE Kinds (Code CHAR(10) COLLATE TSQL_CI, Name VARCHAR(20) COLLATE TSQL_CI, Flag BIT, Small SMALLINT,
  Price MONEY, Made DATETIME, Amount NUMERIC(10,2), Nums INT);
INSERT INTO Kinds VALUES ('abc', '1', 1, 7, 12.5, '2008-01-31 00:00:00', 3, 1),
                         ('上海', NULL, 0, -2, 0, NULL, 4.5, 1),
                         ('xyz', '2', NULL, NULL, NULL, NULL, NULL, NULL);
)";

// The file is built once for the suite, and each test opens its own connection to it.
class TsqlTypesCorpus : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { path_ = new std::string(testing_support::makeDatabase("types-corpus", kSchema)); }
  void SetUp() override { conn_ = db::openSqlite(*path_); }
  static std::string* path_;
  std::unique_ptr<db::Connection> conn_;
};
std::string* TsqlTypesCorpus::path_ = nullptr;

// In the corpus, rows is the expected output of query. In WhatTheServerRefusesFails it holds a
// piece of the expected error text instead.
struct Case {
  const char* what;
  const char* tsql;
  const char* rows;
};

// Worked examples. IsNull(Name, Nums) = 1 gives '1' for abc, converted to 1, and Nums 1 for 上海,
// whose Name is NULL; xyz's '2' does not match. In '21' LIKE Name + '%', abc's pattern '1%' does
// not match, 上海's NULL pattern matches nothing, and xyz's '2%' matches. Convert(char(3), '上海') has
// room for 上 (two bytes) but not for half of 海, so the freed byte becomes a blank.
const Case kCases[] = {
    {"char(n) is n bytes whatever the value", "SELECT DATALENGTH(Convert(char(10),'abc')) AS n, DATALENGTH(Code) AS c FROM Kinds WHERE Code='abc'",
     "n\tc\n10\t10\n"},
    {"fixed-size types have their storage size", "SELECT DATALENGTH(Flag) AS b, DATALENGTH(Small) AS s, DATALENGTH(Price) AS m, DATALENGTH(Made) AS d FROM Kinds WHERE Code='abc'",
     "b\ts\tm\td\n1\t2\t8\t8\n"},
    {"DATALENGTH of NULL stays NULL", "SELECT DATALENGTH(Flag) AS b, DATALENGTH(Made) AS d FROM Kinds WHERE Code='xyz'", "b\td\nNULL\tNULL\n"},
    {"DATALENGTH of a converted datetime and of a varchar", "SELECT DATALENGTH(Convert(datetime,'2008-01-01')) AS d, DATALENGTH('上海a') AS t",
     "d\tt\n8\t5\n"},
    {"a text meeting a number is converted to the number", "SELECT Code FROM Kinds WHERE IsNull(Name, Nums) = 1 ORDER BY Code",
     "Code\nabc\n上海\n"},
    {"a text literal meeting a computed number", "SELECT Code FROM Kinds WHERE IsNull(Small, 0) + 0 = '7'", "Code\nabc\n"},
    {"numeric(p,s) as text keeps its scale", "SELECT Convert(varchar(20), Convert(numeric(10,2), 3)) AS a, Convert(varchar(20), Convert(numeric(18,10), 1.123)) AS b",
     "a\tb\n3.00\t1.1230000000\n"},
    {"a numeric(p,s) column and its SUM as text keep the scale", "SELECT Convert(varchar(20), SUM(Amount)) AS s, Convert(varchar(20), MAX(Amount)) AS m FROM Kinds",
     "s\tm\n7.50\t4.50\n"},
    {"decimal(18,2) holds its largest value", "SELECT Convert(decimal(18,2), 9999999999999999.99) * 0 AS z", "z\n0\n"},
    {"LIKE classes: set, range, negation, letters without case",
     "SELECT Code FROM Kinds WHERE Code LIKE '[a-c]%' OR Code LIKE '[xq]Y_' ORDER BY Code", "Code\nabc\nxyz\n"},
    {"LIKE [^…] excludes", "SELECT Code FROM Kinds WHERE Code NOT LIKE '[^x]%' ORDER BY Code", "Code\nxyz\n"},
    {"LIKE classes over double-byte text", "SELECT Code FROM Kinds WHERE Code LIKE '[上下]%'", "Code\n上海\n"},
    {"LIKE with a pattern from a column", "SELECT Code FROM Kinds WHERE '21' LIKE Name + '%' ORDER BY Code", "Code\nxyz\n"},
    {"char(n) cuts by bytes and never splits a character", "SELECT Convert(char(3), '上海') + '|' AS c, Convert(varchar(3), '上海') + '|' AS v",
     "c\tv\n上 |\t上|\n"},
    {"LEFT and SUBSTRING count whole characters", "SELECT Left('上海一店', 2) AS l, Substring('上海一店', 2, 2) AS s, Substring('abc', 0, 2) AS z",
     "l\ts\tz\n上海\t海一\ta\n"},
};

// Each case runs even after an earlier one fails. An exception becomes a failure that names the
// statement.
TEST_F(TsqlTypesCorpus, StatementsGiveTheServersRows) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      EXPECT_EQ(query(*conn_, c.tsql), c.rows) << c.tsql;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.tsql << "\n  failed: " << e.what();
    }
  }
}

// Each statement must throw db::DatabaseError with a message that contains the expected text. For
// abc, Name + 'q' is '1q', which cannot become the int it is compared with.
TEST_F(TsqlTypesCorpus, WhatTheServerRefusesFails) {
  const Case cases[] = {
      {"a text that is no number meeting a number", "SELECT Code FROM Kinds WHERE Name + 'q' = 1",
       "Conversion failed when converting the varchar value '1q' to data type int."},
      {"LEFT with a negative length", "SELECT Left(Code, -1) FROM Kinds", "Invalid length parameter passed to the LEFT or SUBSTRING function."},
      {"SUBSTRING with a negative length", "SELECT Substring(Code, 1, -1) FROM Kinds", "Invalid length parameter passed to the LEFT or SUBSTRING function."},
      {"decimal(18,2) beyond its largest value", "SELECT Convert(decimal(18,2), 100000000000000000)", "Arithmetic overflow"},
  };
  // A statement that runs without error is reported with its label. Any exception other than
  // db::DatabaseError fails the test.
  for (const Case& c : cases) {
    try {
      query(*conn_, c.tsql);
      ADD_FAILURE() << c.what << ": no error for " << c.tsql;
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.rows), std::string::npos) << c.what << "\n  said: " << e.what();
    }
  }
}

}  // namespace
