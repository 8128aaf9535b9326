// Size columns: the SQL pieces compared whole, the size count taken from the database, and the
// pieces run on the embedded backend.
#include "query/size_columns.h"

#include <gtest/gtest.h>

#include "component/query_state.h"
#include "support/database.h"

namespace {

using testing_support::query;
using vq::SizeListMode;
using vq::state;

// TearDown resets the state, so a connection opened by connect never leaks into the next test.
class SizeColumns : public ::testing::Test {
 protected:
  void TearDown() override { vq::resetState(); }
  // Opens the database at path and points both connection slots, Conn and Conn2, at that one
  // connection.
  static void connect(const std::string& path) {
    vq::resetState();
    state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
    state().Conn2 = state().Conn;
  }
  // Returns the result as text: a tab-separated header line, then one line per row, with NULL
  // written as "NULL".
  static std::string run(const std::string& sql) { return query(state().conn(), sql); }
};

#define DISPLAY(T, I)                                                                                      \
  ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull(" T "S" #I " ,0)))))='0' THEN ' ' ELSE Convert(" \
  "varchar(8),SUM(IsNull(" T "S" #I " ,0))) END As S" #I " "

// With a count of 0 and no connection made in this test, both modes give an empty text. A
// non-empty table name is followed by a dot, and an empty one leaves the bare S1.
TEST_F(SizeColumns, ListTexts) {
  struct Case {
    int count;
    const char* table;
    SizeListMode mode;
    const char* text;
  };
  const Case cases[] = {
      {0, "[orderdetail]", SizeListMode::Display, ""},
      {0, "", SizeListMode::Sum, ""},
      {2, "", SizeListMode::Sum, "IsNull(S1 ,0)  + IsNull(S2 ,0) "},
      {2, "[orderdetail]", SizeListMode::Display,
       ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S1 ,0)))))='0' THEN ' ' ELSE "
       "Convert(varchar(8),SUM(IsNull([orderdetail].S1 ,0))) END As S1 "
       ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0)))))='0' THEN ' ' ELSE "
       "Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0))) END As S2 "},
      {3, "[orderdetail]", SizeListMode::Display,
       ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S1 ,0)))))='0' THEN ' ' ELSE "
       "Convert(varchar(8),SUM(IsNull([orderdetail].S1 ,0))) END As S1 "
       ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0)))))='0' THEN ' ' ELSE "
       "Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0))) END As S2 "
       ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S3 ,0)))))='0' THEN ' ' ELSE "
       "Convert(varchar(8),SUM(IsNull([orderdetail].S3 ,0))) END As S3 "},
      {3, "D", SizeListMode::Sum, "IsNull(D.S1 ,0)  + IsNull(D.S2 ,0)  + IsNull(D.S3 ,0) "},
      {10, "", SizeListMode::Sum,
       "IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0)  + IsNull(S4 ,0)  + IsNull(S5 ,0)  + IsNull(S6 ,0)  + "
       "IsNull(S7 ,0)  + IsNull(S8 ,0)  + IsNull(S9 ,0)  + IsNull(S10 ,0) "},
      {10, "[DeliveryDetail]", SizeListMode::Display,
       DISPLAY("[DeliveryDetail].", 1) DISPLAY("[DeliveryDetail].", 2) DISPLAY("[DeliveryDetail].", 3)
           DISPLAY("[DeliveryDetail].", 4) DISPLAY("[DeliveryDetail].", 5) DISPLAY("[DeliveryDetail].", 6)
               DISPLAY("[DeliveryDetail].", 7) DISPLAY("[DeliveryDetail].", 8) DISPLAY("[DeliveryDetail].", 9)
                   DISPLAY("[DeliveryDetail].", 10)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vq::SizeColumnList(c.table, c.mode, c.count), c.text) << c.count << " " << c.table;
}

// The summed form wraps the terms in SUM, and the other form only in parentheses. The prefix goes
// between the table's dot and the S, so "P" and "Src" give P.SrcS1.
TEST_F(SizeColumns, PackingListTexts) {
  struct SumCase {
    int count;
    bool summed;
    const char* table;
    const char* prefix;
    const char* text;
  };
  const SumCase sums[] = {
      {2, true, "", "", "SUM(ISNULL(S1,0)+ISNULL(S2,0))"},
      {3, false, "E", "", "(ISNULL(E.S1,0)+ISNULL(E.S2,0)+ISNULL(E.S3,0))"},
      {2, true, "P", "Src", "SUM(ISNULL(P.SrcS1,0)+ISNULL(P.SrcS2,0))"},
  };
  for (const SumCase& c : sums) EXPECT_EQ(vq::SizeQuantitySum(c.count, c.summed, c.table, c.prefix), c.text);

  struct SelectCase {
    vq::SizeSelect select;
    const char* text;
  };
  // Fields left out take their defaults. factor multiplies the column, and without nullSafe there
  // is no ISNULL. asNull puts NULL in place of the column but keeps the alias. columnPrefix joins
  // with no dot, giving DS1.
  const SelectCase selects[] = {
      {{.count = 2, .summed = true, .nullSafe = true, .aliased = true},
       ",SUM(ISNULL(S1,0)) AS S1,SUM(ISNULL(S2,0)) AS S2"},
      {{.count = 2, .summed = true, .factor = -1, .table = "E", .aliasPrefix = "Out", .aliased = true},
       ",SUM(-1*E.S1) AS OutS1,SUM(-1*E.S2) AS OutS2"},
      {{.count = 3, .table = "P", .nullSafe = true}, ",ISNULL(P.S1,0),ISNULL(P.S2,0),ISNULL(P.S3,0)"},
      {{.count = 2}, ",S1,S2"},
      {{.count = 1, .factor = 2, .columnPrefix = "D"}, ",2*DS1"},
      {{.count = 2, .summed = true, .nullSafe = true, .aliased = true, .asNull = true},
       ",SUM(ISNULL(NULL,0)) AS S1,SUM(ISNULL(NULL,0)) AS S2"},
  };
  for (const SelectCase& c : selects) EXPECT_EQ(vq::SizeColumnSelect(c.select), c.text);
}

TEST_F(SizeColumns, ACountOfZeroAsksTheDatabase) {
  // The demo database has S1 to S10, so every piece called with no count, or with a count of 0,
  // covers ten sizes.
  connect(testing_support::demoDatabase());  // every detail table has S1..S10
  EXPECT_EQ(vq::SizeColumnList("", SizeListMode::Sum),
            "IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0)  + IsNull(S4 ,0)  + IsNull(S5 ,0)  + IsNull(S6 ,0)  + "
            "IsNull(S7 ,0)  + IsNull(S8 ,0)  + IsNull(S9 ,0)  + IsNull(S10 ,0) ");
  EXPECT_EQ(vq::SizeColumnList("T", SizeListMode::Display), vq::SizeColumnList("T", SizeListMode::Display, 10));
  EXPECT_EQ(vq::SizeQuantitySum(0, true, "", ""),
            "SUM(ISNULL(S1,0)+ISNULL(S2,0)+ISNULL(S3,0)+ISNULL(S4,0)+ISNULL(S5,0)+ISNULL(S6,0)+ISNULL(S7,0)+"
            "ISNULL(S8,0)+ISNULL(S9,0)+ISNULL(S10,0))");
  EXPECT_EQ(vq::SizeColumnSelect({.aliased = true}), ",S1 AS S1,S2 AS S2,S3 AS S3,S4 AS S4,S5 AS S5,S6 AS S6,S7 AS S7,"
                                                     "S8 AS S8,S9 AS S9,S10 AS S10");

  // This database's only table, OrderDetail, has S1 to S3, and the list then stops at S3 even for
  // the table name "D".
  connect(testing_support::makeDatabase("sizes-three", "CREATE TABLE OrderDetail (OrderGoodsID INTEGER, S1 INT, S2 INT, S3 INT);"));
  EXPECT_EQ(vq::SizeColumnList("D", SizeListMode::Sum), "IsNull(D.S1 ,0)  + IsNull(D.S2 ,0)  + IsNull(D.S3 ,0) ");
}

TEST_F(SizeColumns, DisplayShowsABlankForAZeroSumAndTheSumOtherwise) {
  connect(testing_support::demoDatabase());
  // Display shows the SUM of each size as text, or a single blank where that text is '0'.
  std::string list = vq::SizeColumnList("[OrderDetail]", SizeListMode::Display);
  const std::string shown = run("SELECT OrderGoodsID" + list + " FROM OrderDetail WHERE OrderGoodsID IN (1,2,3,4,5) "
                                "GROUP BY OrderGoodsID ORDER BY OrderGoodsID");

  std::string sums = "SELECT OrderGoodsID";
  for (int i = 1; i <= 10; ++i) sums += ",SUM(IsNull(S" + std::to_string(i) + ",0)) AS S" + std::to_string(i);
  std::string expected = run(sums + " FROM OrderDetail WHERE OrderGoodsID IN (1,2,3,4,5) GROUP BY OrderGoodsID "
                                    "ORDER BY OrderGoodsID");
  // The same table with every cell that is 0 turned into a single blank.
  for (std::string::size_type at; (at = expected.find("\t0\t")) != std::string::npos;) expected.replace(at, 3, "\t \t");
  // Each pass searches from the start again. A replacement removes its match, so the loop ends,
  // and cells such as "\t0\t0\t" that share a tab are both turned blank.
  for (std::string::size_type at; (at = expected.find("\t0\n")) != std::string::npos;) expected.replace(at, 3, "\t \n");
  ASSERT_NE(expected.find("\t \t"), std::string::npos) << expected;  // some zero sums
  // Requires at least one digit other than 0 past the start of the data, so the table is not blank
  // throughout.
  ASSERT_NE(expected.find_first_of("123456789", expected.find('\n') + 2), std::string::npos);
  EXPECT_EQ(shown, expected);
}

TEST_F(SizeColumns, SumsOfMoreThanEightDigitsAreCut) {
  connect(testing_support::makeDatabase(
      "sizes-wide", "CREATE TABLE OrderDetail (OrderGoodsID INTEGER, S1 INT, S2 INT, S3 INT);"
                    "INSERT INTO OrderDetail VALUES (1, 123456789, 0, 99999999), (2, 100000000, NULL, -1234567),"
                    "(3, 5, NULL, -12345678), (3, -5, NULL, 0);"));
  // Convert to varchar(8) keeps the first eight characters. For id 1, 123456789 shows as 12345678.
  // For id 3, S1's 5 and -5 cancel to a blank, and S3's -12345678 loses its last digit. S2 is 0 or
  // NULL in every row, so it is blank throughout.
  EXPECT_EQ(run("SELECT OrderGoodsID" + vq::SizeColumnList("OrderDetail", SizeListMode::Display) +
                " FROM OrderDetail GROUP BY OrderGoodsID ORDER BY OrderGoodsID"),
            "OrderGoodsID\tS1\tS2\tS3\n"
            "1\t12345678\t \t99999999\n"
            "2\t10000000\t \t-1234567\n"
            "3\t \t \t-1234567\n");  // sums that cancel out show blank; nine characters are cut too
}

TEST_F(SizeColumns, PackingListPiecesRunOnTheDatabase) {
  connect(testing_support::makeDatabase(
      "sizes-pack", "CREATE TABLE PackSRCDetail (PackGoodsID INTEGER, S1 INT, S2 INT);"
                    "CREATE TABLE OrderDetail (OrderGoodsID INTEGER, S1 INT, S2 INT);"
                    "INSERT INTO PackSRCDetail VALUES (1, 3, NULL), (1, 4, 5), (2, NULL, NULL);"));
  // The count 0 takes the two sizes from the database. For goods 1, Q is 3+0+4+5=12, with S1 7 and
  // S2 5. The NULL columns sum to 0 under ISNULL, as do goods 2's all-NULL sizes.
  EXPECT_EQ(run("SELECT PackGoodsID, " + vq::SizeQuantitySum(0, true, "D", "") + " AS Q" +
                vq::SizeColumnSelect({.summed = true, .table = "D", .nullSafe = true, .aliased = true}) +
                vq::SizeColumnSelect({.summed = true, .aliasPrefix = "N", .nullSafe = true, .aliased = true, .asNull = true}) +
                " FROM PackSRCDetail D GROUP BY PackGoodsID ORDER BY PackGoodsID"),
            "PackGoodsID\tQ\tS1\tS2\tNS1\tNS2\n"
            "1\t12\t7\t5\t0\t0\n"
            "2\t0\t0\t0\t0\t0\n");
}

TEST_F(SizeColumns, GoodsColourJoinNamesEachColourOfTheGoods) {
  const char* derived =
      "     LEFT OUTER JOIN"
      "           (SELECT DISTINCT A.Goods_No, A.ColorID, ISNULL(B.Color, C.color) AS Color"
      "            FROM dbo.GoodsColor A LEFT OUTER JOIN dbo.DictGoodsColor B ON A.Goods_No = B.Goods_No AND "
      "A.ColorID = B.ColorID"
      "            LEFT OUTER JOIN dbo.DictColor C ON A.ColorID = C.ColorID) GC";
  // With a colour alias, the goods number comes from the first alias and ColorID from the second.
  // An empty colour alias takes both from the first alias.
  EXPECT_EQ(vq::GoodsColourJoin("G", "D"), std::string(derived) + "     ON G.Goods_No = GC.Goods_No AND D.ColorID = GC.ColorID");
  EXPECT_EQ(vq::GoodsColourJoin("E", ""), std::string(derived) + "     ON E.Goods_No = GC.Goods_No AND E.ColorID = GC.ColorID");

  connect(testing_support::makeDatabase(
      "sizes-colour",
      "CREATE TABLE GoodsColor (Goods_No VARCHAR(15) COLLATE TSQL_CI, ColorID VARCHAR(10) COLLATE TSQL_CI);"
      "CREATE TABLE DictGoodsColor (Goods_No VARCHAR(15) COLLATE TSQL_CI, ColorID VARCHAR(10) COLLATE TSQL_CI,"
      " Color VARCHAR(50) COLLATE TSQL_CI);"
      "CREATE TABLE DictColor (ColorID VARCHAR(10) COLLATE TSQL_CI, Color VARCHAR(50) COLLATE TSQL_CI);"
      "CREATE TABLE PackSRCDetail (Goods_No VARCHAR(15) COLLATE TSQL_CI, ColorID VARCHAR(10) COLLATE TSQL_CI);"
      "INSERT INTO GoodsColor VALUES ('A','01'),('A','02'),('B','01');"
      "INSERT INTO DictGoodsColor VALUES ('A','01','雾霾蓝');"
      "INSERT INTO DictColor VALUES ('01','蓝色'),('02','黑色'),('03','白色');"
      "INSERT INTO PackSRCDetail VALUES ('A','01'),('A','02'),('A','03'),('B','01');"));
  // A colour named in DictGoodsColor for that goods is preferred over DictColor's name. A pair
  // missing from GoodsColor finds no GC row and shows NULL.
  EXPECT_EQ(run("SELECT E.Goods_No, E.ColorID, GC.Color FROM PackSRCDetail E" + vq::GoodsColourJoin("E", "") +
                " ORDER BY E.Goods_No, E.ColorID"),
            "Goods_No\tColorID\tColor\n"
            "A\t01\t雾霾蓝\n"  // the goods' own name for the colour
            "A\t02\t黑色\n"
            "A\t03\tNULL\n"  // not a colour of the goods
            "B\t01\t蓝色\n");
}

}  // namespace
