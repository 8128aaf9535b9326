// The translator never dies on its input: nesting beyond the bound, type lengths and numbers
// the server cannot hold, and mangled statements all end in an error naming what is wrong.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/database.h"
#include "support/golden.h"

namespace {

std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// The database is built once for the suite, and SetUp opens a fresh connection to it for every
// test. The text columns use the TSQL_CI collation.
class TranslatorLimits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = new std::string(testing_support::makeDatabase(
        "translator-limits",
        "CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI, Customer_Na VARCHAR(50) COLLATE TSQL_CI, Discount REAL);"
        "INSERT INTO Customer VALUES ('SH01','上海一店',0.8),('BJ02',NULL,1);"
        "CREATE TABLE Orders (OrderID VARCHAR(20) COLLATE TSQL_CI, Customer_ID VARCHAR(10) COLLATE TSQL_CI, Order_Date DATETIME, Nums INT);"
        "INSERT INTO Orders VALUES ('O1','SH01','2008-01-31 00:00:00',3);"));
  }
  void SetUp() override { conn_ = db::openSqlite(*path_); }
  // The error text of a statement, or "" when it runs.
  std::string errorOf(const std::string& tsql) {
    try {
      testing_support::query(*conn_, tsql);
      return "";
    } catch (const db::DatabaseError& e) {
      return e.what();
    }
  }
  static std::string* path_;
  std::unique_ptr<db::Connection> conn_;
};
std::string* TranslatorLimits::path_ = nullptr;

// A depth of 5000 is fifty times the bound of 100. Every shape, the unclosed one included, must
// report the depth together with a position, not some other syntax error.
TEST_F(TranslatorLimits, DeepNestingIsRefusedWithItsPosition) {
  const int deep = 5000;
  struct Case {
    const char* what;
    std::string tsql;
  };
  const Case cases[] = {
      {"parentheses", "SELECT " + repeat("(", deep) + "1" + repeat(")", deep)},
      {"IsNull", "SELECT " + repeat("IsNull(", deep) + "NULL" + repeat(",1)", deep)},
      {"CASE", "SELECT " + repeat("CASE WHEN 1=1 THEN ", deep) + "1" + repeat(" END", deep)},
      {"unary minus", "SELECT " + repeat("- ", deep) + "1"},
      {"NOT", "SELECT 1 FROM Customer WHERE " + repeat("NOT ", deep) + "1=1"},
      {"subqueries", "SELECT " + repeat("(SELECT ", deep) + "1" + repeat(")", deep)},
      {"derived tables", "SELECT 1 FROM " + repeat("(", deep) + "Customer" + repeat(")", deep)},
      {"unclosed parentheses", "SELECT " + repeat("(", deep)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error = errorOf(c.tsql);
    // Only the first 200 characters of the error are printed when it fails.
    EXPECT_NE(error.find("nested more than 100 levels deep at"), std::string::npos) << error.substr(0, 200);
    EXPECT_NE(error.find(" at position "), std::string::npos) << error.substr(0, 200);
  }
  // Below the bound the same shapes run.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT " + repeat("(", 40) + "1" + repeat(")", 40) + " AS n"), "n\n1\n");
  // With 30 levels of IsNull around NULL, each level falls back to 2, so the result is 2.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT " + repeat("IsNull(", 30) + "NULL" + repeat(",2)", 30) + " AS n"), "n\n2\n");
}

TEST_F(TranslatorLimits, LengthsAndNumbersThatDoNotFitAreErrors) {
  struct Case {
    const char* tsql;
    const char* message;
  };
  const Case cases[] = {
      {"SELECT Convert(Char(99999999999), Customer_ID) FROM Customer", "a length must lie from 1 to 8000, found '99999999999' at position 21"},
      {"SELECT Convert(Char(0), Customer_ID) FROM Customer", "a length must lie from 1 to 8000, found '0'"},
      {"SELECT Convert(Varchar(8001), Customer_ID) FROM Customer", "a length must lie from 1 to 8000, found '8001'"},
      {"SELECT Convert(Char(1.5), Customer_ID) FROM Customer", "expected a length but found '1.5'"},
      {"SELECT Cast(Discount AS Numeric(39,2)) FROM Customer", "a precision must lie from 1 to 38 for 'Numeric'"},
      {"SELECT Cast(Discount AS Numeric(5,6)) FROM Customer", "a scale must not exceed the precision for 'Numeric'"},
      {"SELECT Cast(Discount AS Numeric(10,99999999999)) FROM Customer", "a scale must lie from 0 to 38"},
      {"SELECT Convert(Char(10), Order_Date, 99999999999) FROM Orders", "a style number must lie from 0 to 999"},
      {"SELECT 123456789012345678901234567890123456789", "a number outside the range of the server's numbers: '123456789012345678901234567890123456789'"},
      {"SELECT 1e999", "a number outside the range of the server's numbers: '1e999'"},
  };
  for (const Case& c : cases) {
    std::string error = errorOf(c.tsql);
    EXPECT_NE(error.find(c.message), std::string::npos) << c.tsql << "\n  said: " << error;
  }
  // The largest that fit still run.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT 12345678901234567890123456789012345678 AS n").substr(0, 2), "n\n");
  // Char(3) cuts 'abcdef' to its first three characters.
  EXPECT_EQ(testing_support::query(*conn_, "SELECT Convert(Char(3), 'abcdef') AS n"), "n\nabc\n");
}

// Mutated real statements: whatever comes out either runs or is refused with a message; the
// process never dies. Bounded in cases and in time.
TEST_F(TranslatorLimits, MangledStatementsNeverCrash) {
  std::vector<std::string> seeds = {
      "SELECT IsNull([Customer].[Customer_ID],'') As [店铺编号],SUM(IsNull([Orders].[Nums],0)) As [数量] FROM [Orders] "
      "LEFT JOIN [Customer] ON [Orders].[Customer_ID]=[Customer].[Customer_ID] WHERE [Orders].[Order_Date]>='2008-01-01' "
      "And [Orders].[Customer_ID] IN (SELECT Customer_ID FROM Customer WHERE Discount > 0.5) "
      "Group by [Customer].[Customer_ID] ORDER BY [Customer].[Customer_ID]",
      "SELECT Convert(Char(05),IsNull([Customer].[Customer_ID],''))+IsNull([Customer].[Customer_Na],'') As [店铺] FROM Customer",
      "SELECT IsNull(Convert(Char(10),[Orders].[Order_Date],120),'') As [订单日期], CASE WHEN Nums > 2 THEN 'big' "
      "ELSE 'small' END AS k FROM [Orders] WITH (NOLOCK)",
      "SELECT TOP 10 OrderID, Cast(Nums AS Numeric(10,2)) / 3 AS share FROM Orders WHERE NOT (Nums BETWEEN 1 AND 2) "
      "AND OrderID LIKE 'O%' AND Customer_ID IS NOT NULL",
      "SELECT COUNT(*) AS n FROM (SELECT DISTINCT Customer_ID FROM Orders) AS t",
  };
  // Report statements as the builders write them (their tables are not in this database:
  // the translator still reads them whole before the backend refuses them).
  for (const char* report : {"builders/orders/every-condition-1.sql", "builders/orders/clerk-310.sql",
                             "builders/warehouse/every-condition-12.sql", "builders/warehouse/clerk-60.sql"})
    seeds.push_back(testing_support::golden(report));
  const std::vector<std::string> pieces = {"(", ")", ",", "'", "[", "]", "SELECT ", " FROM ", "IsNull(", "Convert(", "CASE ",
                                           " WHEN ", " END", "-", "+", "*", "/", "NOT ", " IN ", "99999999999", "1e999",
                                           "Char(", "''", "N'", ".", "=", "<>", " AND ", " OR ", "@", "--", "中"};
  // A fixed seed gives the same sequence of cases on every run, so a failure can be reproduced.
  std::mt19937 random(20260101);
  // pick(n) returns a uniform value from 0 to n - 1, and n must be at least 1; every call below
  // passes 1 or more.
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int cases = 0, refused = 0;
  // The run stops at 4000 cases or after 30 seconds, whichever comes first.
  for (; cases < 4000 && std::chrono::steady_clock::now() < deadline; ++cases) {
    std::string tsql = seeds[pick(seeds.size())];
    // Each case applies between one and four edits to a seed chosen at random.
    for (int edits = 1 + static_cast<int>(pick(4)); edits > 0; --edits) {
      size_t at = pick(tsql.size() + 1);
      // The five kinds of edit: insert a piece, erase up to 11 bytes, cut off the rest of the
      // text, insert up to 299 copies of '(', ')' or ',', or overwrite one byte with any value
      // from 0 to 255, which can leave invalid UTF-8 or a zero byte.
      switch (pick(5)) {
        case 0: tsql.insert(at, pieces[pick(pieces.size())]); break;
        case 1: tsql.erase(at, pick(12)); break;
        case 2: tsql = tsql.substr(0, at); break;
        case 3: tsql.insert(at, repeat(pieces[pick(3)], static_cast<int>(pick(300)))); break;
        default:
          // at can equal the size, and then there is no byte to overwrite.
          if (at < tsql.size()) tsql[at] = static_cast<char>(pick(256));
      }
    }
    try {
      // Rows are read too: the backend's own functions see the mangled values.
      testing_support::query(*conn_, tsql);
    } catch (const db::DatabaseError& e) {
      ++refused;
      EXPECT_FALSE(std::string(e.what()).empty()) << tsql;
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a database error: " << e.what() << "\n  for: " << tsql;
    }
  }
  // At least 500 cases must fit in the time allowed, and more than half of them must be refused.
  EXPECT_GE(cases, 500);
  EXPECT_GT(refused, cases / 2);
}

}  // namespace
