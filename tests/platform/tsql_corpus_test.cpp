// The embedded backend answers the component's T-SQL as the host's SQL Server does. Each case
// is a statement and the rows it must give, printed as the velquist command prints them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <regex>

#include "platform/db/connection.h"
#include "platform/db/error.h"
#include "support/database.h"

namespace {

using testing_support::query;

// Rows are chosen for the cases below. Keys differ only by case or a trailing blank ('sh01 ' in
// Orders, 'bj02' against 'BJ02' and 'o2'), NULLs sit in text, number and date columns, and the
// Chinese names are double-byte in the code page. Text columns carry COLLATE TSQL_CI, which the
// cases expect to compare without regard to case and trailing blanks. Big gets the numbers 1 to
// 2000 through a recursive query, so joining it with itself three times makes 8,000,000,000 rows
// for the timeout and streaming tests.
const char* kSchema = R"(
CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI PRIMARY KEY, Customer_Na VARCHAR(50) COLLATE TSQL_CI,
  Mathod VARCHAR(10) COLLATE TSQL_CI, Region VARCHAR(10) COLLATE TSQL_CI, [Group] VARCHAR(10) COLLATE TSQL_CI,
  Discount REAL, Level INT);
INSERT INTO Customer VALUES
  ('SH01','上海一店','自营','华东','A',0.8,1),
  ('bj02','北京二店','加盟店','华北','a',0.75,2),
  ('GZ03','O''Neil 专柜','专柜','华南','B',NULL,3),
  ('CD04','成都代理','代理','西南',NULL,1,1);
CREATE TABLE Supply (Supply_No VARCHAR(10) COLLATE TSQL_CI PRIMARY KEY, Supply_Abv VARCHAR(20) COLLATE TSQL_CI);
INSERT INTO Supply VALUES ('S01','东方'),('S02',NULL);
CREATE TABLE Goods (Goods_No VARCHAR(15) COLLATE TSQL_CI PRIMARY KEY, Goods_Name VARCHAR(50) COLLATE TSQL_CI,
  UnitPrice REAL, Year VARCHAR(4) COLLATE TSQL_CI);
INSERT INTO Goods VALUES ('G1','衬衫',100,'2008'),('G2','长裤',0,'2009');
CREATE TABLE Orders (OrderID VARCHAR(20) COLLATE TSQL_CI PRIMARY KEY, Customer_ID VARCHAR(10) COLLATE TSQL_CI,
  Order_Date DATETIME, PostedDate DATETIME, Posted BIT, Type VARCHAR(10) COLLATE TSQL_CI, Remark TEXT COLLATE TSQL_CI);
INSERT INTO Orders VALUES
  ('O1','sh01 ','2008-01-31 00:00:00',NULL,1,'期货','first'),
  ('O2','BJ02','2008-01-31 10:00:00','2008-02-01 09:30:15',0,'补货',NULL),
  ('O3','SH01','2008-01-15 08:00:00','2008-01-16 00:00:00',1,'铺货','third');
CREATE TABLE OrderGoods (OrderGoodsID INTEGER PRIMARY KEY, OrderID VARCHAR(20) COLLATE TSQL_CI,
  Goods_No VARCHAR(15) COLLATE TSQL_CI, UnitPrice REAL);
INSERT INTO OrderGoods VALUES (1,'O1','G1',80),(2,'o2','g2',50),(3,'O3','G1',90);
CREATE TABLE OrderDetail (OrderGoodsID INT, ColorID VARCHAR(10) COLLATE TSQL_CI, S1 INT, S2 INT, S3 INT);
INSERT INTO OrderDetail VALUES (1,'01',1,2,NULL),(1,'02',0,0,0),(2,'01',5,NULL,1),(3,'01',2,2,2);
CREATE TABLE Delivery (DeliveryID VARCHAR(10) COLLATE TSQL_CI, Type INT);
INSERT INTO Delivery VALUES ('D1',1),('D2',2),('D3',3);
CREATE TABLE Options (Name VARCHAR(50) COLLATE TSQL_CI PRIMARY KEY, Data VARCHAR(255) COLLATE TSQL_CI);
INSERT INTO Options VALUES ('DayBefore','7');
CREATE TABLE Big (N INT);
WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 2000) INSERT INTO Big SELECT x FROM c;
CREATE VIEW vCustomer AS SELECT Customer_ID, Customer_Na FROM Customer;
)";

// The database file is built once for the suite, and every test opens its own connection in SetUp.
// State kept by a connection, such as ## tables, therefore starts empty in each test.
// ComponentTableIsCreatedAndReadBack drops its ordinary table again before it ends.
class TsqlCorpus : public ::testing::Test {
 protected:
  // makeDatabase runs the schema once. The path is held in a static so SetUp and the tests that
  // open a second connection reach the same file.
  static void SetUpTestSuite() { path_ = new std::string(testing_support::makeDatabase("corpus", kSchema)); }
  // Each test starts on a connection of its own.
  void SetUp() override { conn_ = db::openSqlite(*path_); }
  static std::string* path_;
  // The current test's connection. GlobalTemporaryTablesLiveWithTheConnection closes it and
  // assigns a fresh one, so tests reach it only through this member.
  std::unique_ptr<db::Connection> conn_;
};
std::string* TsqlCorpus::path_ = nullptr;

// One row of the corpus: a label, the statement, and the exact text query must print for it.
struct Case {
  // Printed by SCOPED_TRACE with each failure of the case.
  const char* what;
  // Worked byte counts the cases expect, with each Chinese character two bytes: '配货单' + Space(10)
  // + Convert(Char(11),12345) is 6 + 10 + 11 = 27 bytes, '仓库调出通知单' + space(2) + a char(11) is 14 +
  // 2 + 11 = 27, and DATALENGTH('上海 ') is 5.
  const char* tsql;
  // A header line of column names comes first, then one line per row, with fields split by tabs
  // and each line ended by a newline. NULL prints as the word NULL and empty text as nothing. A
  // column without an alias is headed by its expression text, as COUNT(*) is. Blanks added by
  // char(n) stay in the text, as in 'SH01  '.
  const char* rows;
};

// Statement → rows. Each row of the table is one construct the component sends.
const Case kCases[] = {
    {"IsNull of a datetime with '' is the zero date",
     "SELECT OrderID, IsNull(Convert(Char(10),IsNull([Orders].[PostedDate],''),120),'') As [审核日期] FROM [Orders] ORDER BY OrderID",
     "OrderID\t审核日期\nO1\t1900-01-01\nO2\t2008-02-01\nO3\t2008-01-16\n"},
    {"Convert(Char(10), datetime, 120) of NULL stays NULL, IsNull makes it empty",
     "SELECT Convert(Char(10),[Orders].[PostedDate],120) AS a, IsNull(Convert(Char(10),[Orders].[PostedDate],120),'') AS b FROM Orders WHERE OrderID='O1'",
     "a\tb\nNULL\t\n"},
    {"Convert(Char(20), datetime, 120) is 19 characters and a blank",
     "SELECT '[' + Convert(Char(20),[Orders].[PostedDate],120) + ']' AS t FROM Orders WHERE OrderID='O2'",
     "t\n[2008-02-01 09:30:15 ]\n"},
    {"padded code + name concatenates in code-page bytes",
     "SELECT Convert(Char(05),IsNull([Customer].[Customer_ID],''))+IsNull([Customer].[Customer_Na],'') As [店铺] FROM Customer WHERE Customer_ID IN ('SH01','GZ03') ORDER BY Customer_ID",
     "店铺\nGZ03 O'Neil 专柜\nSH01 上海一店\n"},
    {"char(n) never splits a double-byte character and fills the freed byte",
     "SELECT '[' + Convert(Char(5),Customer_Na) + ']' AS t, '[' + CAST(Customer_Na AS VarChar(5)) + ']' AS v FROM Customer WHERE Customer_ID='SH01'",
     "t\tv\n[上海 ]\t[上海]\n"},
    {"literal + Space + padded number is 27 bytes in both carton branches",
     "SELECT DATALENGTH('配货单'+Space(10)+Convert(Char(11),12345)) AS a, DATALENGTH('仓库调出通知单'+space(2)+Convert(Char(11),678)) AS b, DATALENGTH(Space(27)) AS c",
     "a\tb\tc\n27\t27\t27\n"},
    {"+ adds size quantities, NULL-safe with IsNull",
     "SELECT OrderGoodsID, SUM(IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0) ) AS q FROM OrderDetail GROUP BY OrderGoodsID ORDER BY OrderGoodsID",
     "OrderGoodsID\tq\n1\t3\n2\t6\n3\t6\n"},
    {"+ with a NULL operand is NULL (the supplier combo entry)",
     "SELECT Supply_No + '|' + Supply_Abv AS Supply_No FROM Supply ORDER BY Supply_No",
     "Supply_No\nNULL\nS01|东方\n"},
    {"text meeting a number converts the text",
     "SELECT '1' + 2 AS a, 2 + '3' AS b, 'a' + 'b' AS c",
     "a\tb\tc\n3\t5\tab\n"},
    {"LEN ignores trailing blanks, DATALENGTH counts code-page bytes",
     "SELECT LEN('ab  ') AS a, DATALENGTH('上海 ') AS b, LEN(NULL) AS c, LEN(12) AS d, DATALENGTH(Customer_Na) AS e FROM Customer WHERE Customer_ID='SH01'",
     "a\tb\tc\td\te\n2\t5\tNULL\t2\t8\n"},
    {"Space(0) is empty, Space of a negative number is NULL",
     "SELECT 'a'+Space(0)+'b' AS a, Space(-1) AS b", "a\tb\nab\tNULL\n"},
    {"text equality ignores case and trailing blanks",
     "SELECT Customer_ID FROM Customer WHERE Customer_ID='sh01  '", "Customer_ID\nSH01\n"},
    {"a lower-cased statement still finds the upper-case key (the Excel export)",
     "select isnull(convert(char(10),[orders].[order_date],120),'') as d from [orders] where [orders].[orderid]='o3'",
     "d\n2008-01-15\n"},
    {"joins compare keys without regard to case and trailing blanks",
     "SELECT o.OrderID, c.Customer_Na FROM [Orders] o LEFT JOIN [Customer] c ON o.Customer_ID=c.Customer_ID ORDER BY o.OrderID",
     "OrderID\tCustomer_Na\nO1\t上海一店\nO2\t北京二店\nO3\t上海一店\n"},
    {"GROUP BY and DISTINCT fold case",
     "SELECT [Group], COUNT(*) AS n FROM Customer WHERE [Group] IS NOT NULL GROUP BY [Group] ORDER BY [Group]",
     "Group\tn\nA\t2\nB\t1\n"},
    {"GROUP BY an expression folds case too",
     "SELECT COUNT(DISTINCT IsNull([Group],'')) AS n, COUNT(*) AS m FROM Customer", "n\tm\n3\t4\n"},
    {"ORDER BY sorts Chinese names in code-page order",
     "SELECT Customer_Na FROM Customer ORDER BY Customer_Na",
     "Customer_Na\nO'Neil 专柜\n北京二店\n成都代理\n上海一店\n"},
    {"ORDER BY an output alias that hides a column",
     "SELECT CONVERT(char(6),Customer_ID) As Customer_ID,Customer_Na FROM Customer WHERE 1=1  ORDER BY Customer_ID DESC",
     "Customer_ID\tCustomer_Na\nSH01  \t上海一店\nGZ03  \tO'Neil 专柜\nCD04  \t成都代理\nbj02  \t北京二店\n"},
    {"LIKE with Chinese patterns",
     "SELECT Customer_ID FROM Customer WHERE Mathod Like '%加盟%' OR Mathod Like '%代理%' ORDER BY Customer_ID",
     "Customer_ID\nbj02\nCD04\n"},
    {"IN list of Chinese literals",
     "SELECT Customer_ID FROM Customer WHERE Mathod IN ('自营', '专柜') ORDER BY Customer_ID", "Customer_ID\nGZ03\nSH01\n"},
    {"an apostrophe doubled inside a literal is one apostrophe",
     "SELECT Customer_ID FROM Customer WHERE Customer_Na='O''Neil 专柜'", "Customer_ID\nGZ03\n"},
    {"a date literal compared with a datetime means midnight",
     "SELECT OrderID FROM Orders WHERE [Orders].[Order_date]>='2008-01-01'  and [Orders].[Order_date]<='2008-01-31' ORDER BY OrderID",
     "OrderID\nO1\nO3\n"},
    {"BETWEEN with date texts",
     "SELECT OrderID FROM Orders WHERE (Order_Date BETWEEN '2008-01-15' AND '2008-01-31') ORDER BY OrderID",
     "OrderID\nO1\nO3\n"},
    {"numbers compared with quoted texts",
     "SELECT DeliveryID FROM Delivery WHERE [Delivery].[Type] IN ('1','2') ORDER BY DeliveryID", "DeliveryID\nD1\nD2\n"},
    {"division of prices is real division",
     "SELECT Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN IsNull([OrderGoods].[Unitprice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END ) AS [折扣] FROM OrderGoods LEFT JOIN Goods ON OrderGoods.Goods_No=Goods.Goods_No ORDER BY OrderGoodsID",
     "折扣\n0.8\n0\n0.9\n"},
    {"integer division stays integer division",
     "SELECT 7/2 AS a, 7.0/2 AS b", "a\tb\n3\t3.5\n"},
    {"simple CASE on a bit gives the tick",
     "SELECT OrderID, CASE [Orders].[Posted] WHEN 1 THEN '√' ELSE '' END AS p FROM Orders ORDER BY OrderID",
     "OrderID\tp\nO1\t√\nO2\t\nO3\t√\n"},
    {"size column shows a blank for a zero sum",
     "SELECT CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0)))))='0' THEN ' ' ELSE Convert(varchar(8),SUM(IsNull([orderdetail].S2 ,0))) END As S2  FROM OrderDetail GROUP BY ColorID ORDER BY ColorID",
     "S2\n4\n \n"},
    {"the text of a number compares as the text the server would cut",
     "SELECT CASE WHEN Ltrim(Rtrim(Convert(varchar(8),123456789)))='12345678' THEN 'cut' ELSE 'no' END AS a, "
     "CASE WHEN Ltrim(Rtrim(Convert(varchar(8),0)))='0' THEN 'zero' ELSE 'no' END AS b, "
     "CASE WHEN Convert(varchar(8),100000000)='0' THEN 'zero' ELSE Convert(varchar(8),100000000) END AS c, "
     "'[' + Convert(char(4),7) + ']' AS d, Convert(varchar(3),-12) AS e",
     "a\tb\tc\td\te\ncut\tzero\t10000000\t[7   ]\t-12\n"},
    {"RIGHT, SUBSTRING of a converted date",
     "SELECT RIGHT(CONVERT(CHAR(10), Order_Date, 120), 5) AS md, SUBSTRING(CONVERT(VarChar(10), Order_Date, 120), 1, 4) AS y FROM Orders WHERE OrderID='O3'",
     "md\ty\n01-15\t2008\n"},
    {"Convert(Char(4), text, 120) ignores the style for text",
     "SELECT Convert(Char(4),IsNull([Goods].[Year],''),120) AS y FROM Goods WHERE Goods_No='G2'", "y\n2009\n"},
    {"IsNull of a text with 0 gives the text 0",
     "SELECT IsNull([Customer].[Group],0) AS g FROM Customer WHERE Customer_ID='CD04'", "g\n0\n"},
    {"TOP n keeps the first rows in order",
     "SELECT TOP 2 Customer_ID FROM Customer ORDER BY Customer_ID DESC", "Customer_ID\nSH01\nGZ03\n"},
    {"TOP 100000 inside a derived table keeps the outer ORDER BY outside",
     "Select oFields= CONVERT(char(5),A.[店]) + Space(2)+  CONVERT(char(4),A.[n]) FROM (SELECT TOP 100000 Customer_ID As [店], Level AS [n] FROM Customer ORDER BY Level) A  ORDER BY A.[店]",
     "oFields\nbj02   2   \nCD04   1   \nGZ03   3   \nSH01   1   \n"},
    {"alias = expression in a select list",
     "select manual_ID=isNull(Customer_Na,''),Supply_na=IsNull(Region,'')  from Customer where Customer_ID='GZ03'",
     "manual_ID\tSupply_na\nO'Neil 专柜\t华南\n"},
    {"dbo. owner and NOLOCK hint",
     "SELECT A.Customer_ID FROM dbo.Customer A WITH (NOLOCK) WHERE A.Customer_ID = 'gz03'", "Customer_ID\nGZ03\n"},
    {"glued join keywords and brackets",
     "SELECT Orders.OrderID FROM [Orders] LEFT JOIN[Customer] ON [Orders].[Customer_ID]=[Customer].[Customer_ID]LEFT JOIN [Goods] ON 1=0 WHERE Orders.OrderID='O2'",
     "OrderID\nO2\n"},
    {"unbracketed Chinese aliases",
     "SELECT Customer_ID AS 店铺编号, Customer_Na 名称 FROM Customer WHERE Customer_ID='SH01'", "店铺编号\t名称\nSH01\t上海一店\n"},
    {"CR LF between clauses",
     "SELECT Customer_ID\r\nFROM Customer\r\nWHERE Customer_ID='SH01'", "Customer_ID\nSH01\n"},
    {"a SELECT without rows still has its header", "SELECT Customer_ID FROM Customer WHERE 1=0", "Customer_ID\n"},
    {"sysobjects lists user tables, not views",
     "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='customer' ", "name\nCustomer\n"},
    {"sysobjects does not list a view as a user table",
     "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='vCustomer' ", "name\n"},
    {"sysobjects lists the host procedures the backend answers",
     "SELECT [name] FROM sysobjects WHERE Xtype='P' and [name]='p_droptable' ", "name\np_DropTable\n"},
    {"sysobjects does not list a procedure as a user table",
     "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='p_DropTable' ", "name\n"},
    {"a view reads like a table", "SELECT Customer_Na FROM [vCustomer] WHERE Customer_ID='bj02'", "Customer_Na\n北京二店\n"},
    {"COUNT(*) from a rights-like table", "SELECT COUNT(*) FROM [Customer] WHERE Level=1", "COUNT(*)\n2\n"},
    {"NULL is distinct from empty text", "SELECT NULL AS a, '' AS b", "a\tb\nNULL\t\n"},
    {"N'…' reads as a plain literal", "SELECT N'全部' AS a", "a\n全部\n"},
};

// Every case runs even when an earlier one fails. EXPECT_EQ does not stop the loop, and an
// exception from query becomes a failure that carries the statement and its message instead of
// ending the test.
TEST_F(TsqlCorpus, StatementsGiveTheServersRows) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    try {
      EXPECT_EQ(query(*conn_, c.tsql), c.rows) << c.tsql;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.tsql << "\n  failed: " << e.what();
    }
  }
}

// The date changes from run to run, so only its shape is checked. The header is the expression
// text itself, since the column has no alias, and it is followed by one line of four, two and two
// digits.
TEST_F(TsqlCorpus, GetDateGivesTheServersDate) {
  std::string out = query(*conn_, "SELECT CONVERT(varchar(10),GETDATE(),120)");
  EXPECT_TRUE(std::regex_match(out, std::regex("CONVERT\\(varchar\\(10\\),GETDATE\\(\\),120\\)\n\\d{4}-\\d{2}-\\d{2}\n"))) << out;
}

// An error case: a statement and a piece of text that the error message must contain.
struct ErrorCase {
  const char* tsql;
  const char* message;  // part of the error text
};

// Positions count characters from 1, not bytes. In the '!' case, "SELECT OrderID FROM Orders WHERE
// " takes 33 characters, 上 is the 34th, the blank the 35th and '!' the 36th; 'UNION' likewise
// starts at 34 and 'UPDATE' at 1. The later cases check messages worded as the server words them
// for unknown names, conversion, division by zero, overflow and missing procedures.
TEST_F(TsqlCorpus, StatementsOutsideTheDialectFailNamingTokenAndPosition) {
  const ErrorCase cases[] = {
      {"SELECT Customer_ID FROM Customer UNION SELECT Supply_No FROM Supply", "'UNION' at position 34"},
      {"SELECT Customer_ID FROM Customer WHERE EXISTS (SELECT 1)", "'EXISTS' at position 40"},
      {"SELECT ROUND(Discount, 1) FROM Customer", "unknown function 'ROUND' at position 8"},
      {"SELECT Customer_ID FROM Customer WHERE Customer_ID = @x", "'@x' at position 54"},
      {"SELECT 1 -- note", "'--' at position 10"},
      {"SELECT OrderID FROM Orders WHERE Order_Date <= '31/01/2008'", "''31/01/2008'' at position 48"},
      {"SELECT OrderID FROM Orders WHERE 上 ! 1", "'!' at position 36"},
      {"UPDATE Orders SET Posted = 1", "'UPDATE' at position 1"},
      {"SELECT AAAATEST From [Orders]", "no such column: AAAATEST"},
      {"SELECT Customer_ID FROM NoSuchTable", "no such table: NoSuchTable"},
      {"SELECT 'a' + 1", "Conversion failed when converting the varchar value 'a' to data type int."},
      {"SELECT 1/0", "Divide by zero error encountered."},
      {"SELECT Convert(Numeric(8,2), 1234567)", "Arithmetic overflow"},
      {"EXEC p_NoSuchProcedure", "Could not find stored procedure 'p_NoSuchProcedure'."},
  };
  // Only db::DatabaseError is caught, so any other exception fails the test. A statement that runs
  // without error is a failure too. The expected message is matched as a substring.
  for (const ErrorCase& c : cases) {
    try {
      query(*conn_, c.tsql);
      ADD_FAILURE() << "no error for " << c.tsql;
    } catch (const db::DatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.tsql << "\n  said: " << e.what();
    }
  }
}

// A ## table lives on the connection that created it. Other connections cannot read it, and
// closing the connection removes it.
TEST_F(TsqlCorpus, GlobalTemporaryTablesLiveWithTheConnection) {
  // TOP 0 with INTO copies the column but no rows, which gives an empty table to fill.
  query(*conn_, "SELECT TOP 0 Customer_ID INTO [##Z2538417] FROM Customer");
  // With no column list, the value goes to the single column. The lower-case 'sh01' is kept as
  // written.
  query(*conn_, "INSERT INTO ##Z2538417 VALUES ('sh01') ");
  // The doubled apostrophe stores O'X, which matches no order.
  query(*conn_, "INSERT INTO ##Z2538417 (Customer_ID) VALUES ('O''X') ");
  // The copy keeps the key's collation: membership ignores case and trailing blanks.
  EXPECT_EQ(query(*conn_, "SELECT OrderID FROM Orders WHERE [Orders].Customer_ID IN (SELECT Customer_ID FROM ##Z2538417 ) ORDER BY OrderID"),
            "OrderID\nO1\nO3\n");
  // The stored 'sh01' comes back as inserted, while the comparison with 'SH01' folds case. In the
  // IN query above, the same row matched O1, whose customer is 'sh01 ', and O3 ('SH01'), but not
  // O2 ('BJ02').
  EXPECT_EQ(query(*conn_, "SELECT Customer_ID FROM ##Z2538417 WHERE Customer_ID='SH01'"), "Customer_ID\nsh01\n");
  // The server keeps ## tables outside the database's catalogue.
  EXPECT_EQ(query(*conn_, "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='##Z2538417' "), "name\n");
  // A second table of the same name fails as on the server.
  EXPECT_THROW(query(*conn_, "SELECT TOP 0 Customer_ID INTO [##Z2538417] FROM Customer"), db::DatabaseError);
  // DELETE empties the table but keeps it, so the count below reads 0 rather than failing.
  query(*conn_, "DELETE FROM ##Z2538417");
  EXPECT_EQ(query(*conn_, "SELECT COUNT(*) AS n FROM ##Z2538417"), "n\n0\n");

  // Another connection does not see it; closing the connection removes it.
  auto other = db::openSqlite(*path_);
  // A second connection to the same file does not find the table.
  EXPECT_THROW(query(*other, "SELECT * FROM ##Z2538417"), db::DatabaseError);
  // The connection is closed before a new one is assigned, and the table does not survive into the
  // new one.
  conn_->close();
  conn_ = db::openSqlite(*path_);
  EXPECT_THROW(query(*conn_, "SELECT * FROM ##Z2538417"), db::DatabaseError);
}

// Posted = 1 keeps orders O1 and O3. O1 has two detail rows, 1+2 and 0+0, which sum to 3. O3 has
// one row, 2+2 = 4, because S3 is left out of Quantity. O1's date is exactly '2008-01-31
// 00:00:00', so it passes <= '2008-01-31' when the copied column is compared as a datetime with
// midnight.
TEST_F(TsqlCorpus, SelectIntoCopiesRowsAndTypes) {
  query(*conn_, "SELECT o.OrderID, o.Order_Date, (ISNULL(S1,0)+ISNULL(S2,0)) AS Quantity INTO ##pack FROM Orders o "
                "INNER JOIN OrderGoods g ON o.OrderID = g.OrderID INNER JOIN OrderDetail d ON g.OrderGoodsID = d.OrderGoodsID "
                "WHERE (o.Posted = 1)");
  EXPECT_EQ(query(*conn_, "SELECT OrderID, SUM(Quantity) AS q FROM ##pack WHERE Order_Date <= '2008-01-31' GROUP BY OrderID ORDER BY OrderID"),
            "OrderID\tq\nO1\t3\nO3\t4\n");
  // OrderID keeps its collation in the copy, so 'o3' finds O3.
  EXPECT_EQ(query(*conn_, "SELECT OrderID FROM ##pack WHERE OrderID = 'o3'"), "OrderID\nO3\n");
  // p_DropTable removes it, and is no failure when the table is gone.
  query(*conn_, "EXEC p_DropTable ##pack");
  EXPECT_NO_THROW(query(*conn_, "EXEC p_DropTable ##pack"));
  EXPECT_THROW(query(*conn_, "SELECT * FROM ##pack"), db::DatabaseError);
}

// An ordinary table made by the component's own statement. Unlike a ## table, it must appear in
// sysobjects as a user table, and it is dropped at the end of the test.
TEST_F(TsqlCorpus, ComponentTableIsCreatedAndReadBack) {
  query(*conn_, "CREATE TABLE TmpQuery ( Lst_No SmallInt NULL,Fld_Name nvarchar(50) NULL,Fld_Size nvarchar(1) NULL,Ord_Lst SmallInt Null) ");
  query(*conn_, "INSERT INTO TmpQuery (Lst_No,Fld_Name,Fld_Size,Ord_Lst) VALUES (1,'店铺编号','1',0) ");
  query(*conn_, "INSERT INTO TmpQuery (Lst_No,Fld_Name,Fld_Size,Ord_Lst) VALUES (1,'数量','1',1) ");
  EXPECT_EQ(query(*conn_, "SELECT Fld_Name,Fld_Size FROM TmpQuery WHERE Lst_No=1 ORDER BY Ord_Lst "),
            "Fld_Name\tFld_Size\n店铺编号\t1\n数量\t1\n");
  EXPECT_EQ(query(*conn_, "SELECT [name] FROM sysobjects WHERE Xtype='U' and [name]='TmpQuery' "), "name\nTmpQuery\n");
  query(*conn_, "DELETE FROM TmpQuery WHERE Lst_No=1");
  // With no rows left, SELECT * still prints the header of all four columns.
  EXPECT_EQ(query(*conn_, "SELECT * FROM TmpQuery WHERE Lst_No=1"), "Lst_No\tFld_Name\tFld_Size\tOrd_Lst\n");
  query(*conn_, "DROP TABLE TmpQuery");
}

// SP_COLUMNS finds the table and column regardless of case and gives one row per matching column,
// spelled as declared. An unknown column or table gives an empty recordset, not an error.
TEST_F(TsqlCorpus, ColumnCatalogueAnswersSpColumns) {
  auto rs = conn_->open("SP_COLUMNS @Table_Name='orders',@Column_Name='POSTED' ");
  ASSERT_TRUE(rs->isOpen());
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->field("COLUMN_NAME").toText(), "Posted");
  EXPECT_EQ(rs->field("TABLE_NAME").toText(), "Orders");
  // Only one column matches, so a single moveNext reaches eof.
  rs->moveNext();
  EXPECT_TRUE(rs->eof());
  EXPECT_TRUE(conn_->open("SP_COLUMNS @Table_Name='Orders',@Column_Name='GoodsType' ")->eof());
  EXPECT_TRUE(conn_->open("SP_COLUMNS @Table_Name='NoTable',@Column_Name='x' ")->eof());
}

// With @IsSet 0, the procedure reads the Options row named by @Name into @Data, which is '7' for
// DayBefore in the schema. With @IsSet 1, it writes @Data under that name. The reading command is
// reused, and only @Name changes between runs.
TEST_F(TsqlCorpus, HostProceduresTakeNamedParameters) {
  db::Command options(*conn_, "p_SetAndGet_Options");
  options.set("@IsSet", db::Value::integer(0)).set("@Name", db::Value::text("DayBefore"));
  options.set("@Data", db::Value::text(""), db::ParameterDirection::InputOutput);
  options.execute();
  EXPECT_EQ(options.get("@Data").toText(), "7");

  // After the first run, @Data held '7'. A name with no row replaces it with empty text.
  options.set("@Name", db::Value::text("NoSuchOption"));
  options.execute();
  EXPECT_EQ(options.get("@Data").toText(), "");

  // A separate command writes the option. Reading it back with the name in lower case still finds
  // it, because Options.Name folds case.
  db::Command write(*conn_, "p_SetAndGet_Options");
  write.set("@IsSet", db::Value::integer(1)).set("@Name", db::Value::text("ShowPriceOfSH")).set("@Data", db::Value::text("0"));
  write.execute();
  options.set("@Name", db::Value::text("showpriceofsh"));
  options.execute();
  EXPECT_EQ(options.get("@Data").toText(), "0");

  // @SizeCount goes in as 0 and is read back after execute.
  db::Command sizes(*conn_, "GetSizeCount");
  sizes.set("@SizeCount", db::Value::integer(0), db::ParameterDirection::InputOutput).set("@Posted", db::Value::integer(1));
  sizes.execute();
  EXPECT_EQ(sizes.get("@SizeCount").toInt(), 3);  // S1…S3 of the detail table
}

// In a database without an Options table, the procedure counts as missing. EXPECT_STREQ requires
// the whole message to equal the server's wording for an unknown procedure, not just contain it.
TEST_F(TsqlCorpus, MissingOptionsTableMeansNoProcedure) {
  std::string path = testing_support::makeDatabase("no-options", "CREATE TABLE T (a INT);");
  auto conn = db::openSqlite(path);
  db::Command options(*conn, "p_SetAndGet_Options");
  options.set("@IsSet", db::Value::integer(0)).set("@Name", db::Value::text("DayBefore")).set("@Data", db::Value::text(""));
  try {
    options.execute();
    FAIL() << "no error";
  } catch (const db::DatabaseError& e) {
    EXPECT_STREQ(e.what(), "Could not find stored procedure 'p_SetAndGet_Options'.");
  }
}

// A Static recordset can be counted and moved back. Field names match regardless of case, and each
// field's kind follows its declared column type: BIT as Boolean and DATETIME as DateTime.
TEST_F(TsqlCorpus, RecordsetsGiveTypedFieldsByIndexAndName) {
  auto rs = conn_->open("SELECT OrderID, Posted, Order_Date, PostedDate, Remark FROM Orders ORDER BY OrderID", db::CursorType::Static);
  ASSERT_EQ(rs->fieldCount(), 5);
  EXPECT_EQ(rs->fieldName(2), "Order_Date");
  EXPECT_EQ(rs->field("posted").kind(), db::Value::Kind::Boolean);
  EXPECT_EQ(rs->field("ORDER_DATE").kind(), db::Value::Kind::DateTime);
  EXPECT_EQ(rs->field(2).toText(), "2008-01-31 00:00:00");
  EXPECT_TRUE(rs->field("PostedDate").isNull());
  EXPECT_EQ(rs->recordCount(), 3);
  EXPECT_EQ(rs->field(0).toText(), "O1");  // counting did not move the cursor
  rs->moveNext();
  rs->moveNext();
  EXPECT_EQ(rs->field(0).toText(), "O3");
  rs->moveFirst();
  EXPECT_EQ(rs->field(0).toText(), "O1");
  // An unknown field name throws instead of giving an empty value.
  EXPECT_THROW(rs->field("NoSuchField"), db::DatabaseError);

  // A ForwardOnly recordset reports its count as -1 and cannot move back to the first row. After
  // close, reading a field throws.
  auto fwd = conn_->open("SELECT OrderID FROM Orders", db::CursorType::ForwardOnly);
  EXPECT_EQ(fwd->recordCount(), -1);
  EXPECT_THROW(fwd->moveFirst(), db::DatabaseError);
  fwd->close();
  EXPECT_THROW(fwd->field(0), db::DatabaseError);

  // A statement without a result set, here a DELETE that matches no row of Big, gives a recordset
  // that is not open.
  EXPECT_FALSE(conn_->open("DELETE FROM Big WHERE N < 0")->isOpen());
}

// Three copies of Big joined make 8,000,000,000 rows, far beyond the one-second limit. The error
// must carry kTimeout and the word timeout, and it must arrive within ten seconds.
TEST_F(TsqlCorpus, CommandTimeoutInterruptsALongStatement) {
  conn_->setCommandTimeout(1);
  auto started = std::chrono::steady_clock::now();
  try {
    query(*conn_, "SELECT COUNT(*) FROM Big a, Big b, Big c");
    FAIL() << "the statement was not interrupted";
  } catch (const db::DatabaseError& e) {
    EXPECT_EQ(e.number(), db::errors::kTimeout);
    EXPECT_NE(std::string(e.what()).find("timeout"), std::string::npos) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // The connection stays usable, and 0 means no limit.
  conn_->setCommandTimeout(0);
  EXPECT_EQ(conn_->commandTimeout(), 0);
  EXPECT_EQ(query(*conn_, "SELECT COUNT(*) AS n FROM Big a, Big b WHERE a.N < 10"), "n\n18000\n");
}

// Reading the first 1000 of 8,000,000,000 rows works only if rows are handed over as they are
// produced. The five-second limit interrupts the statement, instead of letting the test run on, if
// the recordset tries to read every row first.
TEST_F(TsqlCorpus, ForwardOnlyRecordsetsStream) {
  // Eight billion rows: only a recordset that reads row by row can hand over the first ones.
  conn_->setCommandTimeout(5);
  auto rs = conn_->open("SELECT a.N FROM Big a, Big b, Big c", db::CursorType::ForwardOnly);
  for (int k = 0; k < 1000; ++k) {
    ASSERT_FALSE(rs->eof());
    rs->moveNext();
  }
  rs->close();
}

// Opening a file that is missing, or that is not a database, must fail. For the missing file, the
// message must name the path.
TEST(SqliteOpen, MissingOrForeignFilesFailNamingTheFile) {
  try {
    db::openSqlite("/nonexistent/velquist.db");
    FAIL() << "opened a missing file";
  } catch (const db::DatabaseError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/velquist.db"), std::string::npos);
  }
  // The process id keeps parallel runs from sharing the file name.
  std::string foreign = testing_support::removeAtExit(::testing::TempDir() + "foreign-" + std::to_string(::getpid()) + ".db");
  FILE* f = fopen(foreign.c_str(), "w");
  fputs("this is not a database, just text that is long enough to be a page header.......................", f);
  fclose(f);
  // The text file must not open as a connection; openSqlite throws instead.
  EXPECT_THROW(db::openSqlite(foreign), db::DatabaseError);
}

}  // namespace
