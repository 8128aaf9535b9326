// The goods-number query of a report with sizes in its narrower form: the same goods, so the
// same size classes, without a join over every detail row.
#include "query/goods_query.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "catalogue/output_catalogue.h"
#include "component/report_types.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/builder_engine.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using vq::state;

// One row of the narrowing table: a label shown through SCOPED_TRACE, the statement given to
// NarrowGoodsQuery, and the statement it must return.
struct NarrowCase {
  const char* what;
  std::string query;
  std::string expected;  // empty: the query stays as it is
};

TEST(GoodsQuery, NarrowsOnlyWhatNobodyReads) {
  // Shared base statement: it selects only the goods number but joins orders, detail rows, goods,
  // colours and customers. The \r\n and the lowercase "From" show that a narrowed result is
  // written with single spaces and an upper-case FROM.
  const std::string orders =
      "SELECT [OrderGoods].[Goods_No] \r\n From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
      "[OrderGoods].[OrderID] INNER JOIN [orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] "
      "LEFT JOIN [Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN [DictColor] ON "
      "[orderDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN [Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] ";
  // The cases show the rule. Joins whose tables no column or criterion names are dropped. An inner
  // join to the detail table becomes an IN test on its join key, so orders without detail rows
  // still drop out. An existing WHERE goes in parentheses before AND is added. Grouping, a union,
  // a right join, a comma join, a text without FROM, an unclosed quote, or a dropped table named
  // only inside a subquery leave the query as it is.
  const NarrowCase cases[] = {
      {"unread joins leave; the detail becomes a test",
       orders + "\r\n WHERE  [Orders].[Type] <> '期货' ",
       "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
       "[OrderGoods].[OrderID] WHERE ([Orders].[Type] <> '期货') AND [OrderGoods].[OrderGoodsID] IN (SELECT "
       "[OrderDetail].[OrderGoodsID] FROM [orderDetail])"},
      {"a criterion on the detail and the goods keeps them",
       orders + "\r\n WHERE [OrderDetail].[ColorID]='01' AND [Goods].[Sort] LIKE 'A%'",
       "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
       "[OrderGoods].[OrderID] INNER JOIN [orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] "
       "LEFT JOIN [Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] WHERE ([OrderDetail].[ColorID]='01' AND "
       "[Goods].[Sort] LIKE 'A%')"},
      {"without WHERE", orders,
       "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
       "[OrderGoods].[OrderID] WHERE [OrderGoods].[OrderGoodsID] IN (SELECT [OrderDetail].[OrderGoodsID] FROM "
       "[orderDetail])"},
      {"an alias and a derived table",
       "SELECT A.Goods_No FROM Sales A LEFT OUTER JOIN (SELECT DISTINCT Goods_No, ColorID FROM GoodsColor) GC ON "
       "A.Goods_No = GC.Goods_No WHERE A.Flag = 1 OR A.Flag = 2",
       "SELECT A.Goods_No FROM Sales A WHERE (A.Flag = 1 OR A.Flag = 2)"},
      {"a criterion in a subquery still counts",
       "SELECT [S].[Goods_No] FROM [S] LEFT JOIN [C] ON [S].[C_ID]=[C].[C_ID] WHERE [S].[X] IN (SELECT X FROM T "
       "WHERE T.Y = [C].[Y])",
       ""},
      {"a detail joined on two columns stays",
       "SELECT [G].[Goods_No] FROM [G] INNER JOIN [D] ON [G].[A]=[D].[A] AND [G].[B]=[D].[B] LEFT JOIN [C] ON "
       "[G].[C]=[C].[C]",
       "SELECT [G].[Goods_No] FROM [G] INNER JOIN [D] ON [G].[A]=[D].[A] AND [G].[B]=[D].[B]"},
      {"nothing to leave out", "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON "
                               "[Orders].[OrderID] = [OrderGoods].[OrderID] WHERE [Orders].[Type]='A'", ""},
      {"grouped", orders + " WHERE 1=1 GROUP BY [OrderGoods].[Goods_No]", ""},
      {"a union", orders + " UNION SELECT Goods_No FROM Goods", ""},
      {"a right join", "SELECT [A].[Goods_No] FROM [A] RIGHT JOIN [B] ON [A].[K]=[B].[K] LEFT JOIN [C] ON [A].[K]=[C].[K]", ""},
      {"old-style join", "SELECT [A].[Goods_No] FROM [A], [B] LEFT JOIN [C] ON [B].[K]=[C].[K]", ""},
      {"the bare select text of a type without FROM", "Select IsNull([Goods].[Goods_No],'') As [货号],AAAATEST", ""},
      {"an unclosed quote", orders + " WHERE [Orders].[Type] <> '期货", ""},
  };
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty expected value means the query must come back unchanged, so the input itself
    // becomes the value compared.
    EXPECT_EQ(vq::NarrowGoodsQuery(c.query), c.expected.empty() ? c.query : c.expected);
  }
}

// The report types that open the general query window and have a builder.
std::vector<int> builderTypes() {
  std::vector<int> types;
  // Walks the report type table by pointer from begin to end. It keeps a type only when it opens
  // the search window and has a registered builder.
  for (const vq::ReportTypeInfo* t = vq::reportTypesBegin(); t != vq::reportTypesEnd(); ++t)
    if (vq::windowFor(t->value) == vq::WindowKind::Search && vq::findBuilder(t->value)) types.push_back(t->value);
  return types;
}

// For each such type, checks that CountSizeClasses gives the same count whether SizeGoodsSql holds
// the goods query as built or its narrowed form.
TEST(GoodsQuery, CountSizeClassesKeepsItsAnswerForEveryType) {
  vq::RecordingDialogs quiet;
  // Dialogs go to a recording object so that no message box stops the loop. The pointer is reset
  // to nullptr after the loop.
  vq::setDialogs(&quiet);
  int narrowed = 0, compared = 0;
  for (int type : builderTypes()) {
    SCOPED_TRACE(type);
    // FieldList and SizeGoodsSql live in the shared state(), so they are reset for each type to
    // keep values from carrying over.
    vq::resetState();
    auto host = std::make_unique<vq::cQuery>();
    host->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
    host->RptType(type);
    host->showWindow(1, "admin");
    auto form = std::make_unique<vq::frmSearch>();
    form->Form_Load();
    std::vector<std::string> chosen;
    // Takes at most the first four output fields the form lists, or fewer if the list is shorter.
    for (int i = 0; i < form->ListOutPutFields.listCount() && chosen.size() < 4; ++i)
      chosen.push_back(form->ListOutPutFields.list(i));
    state().FieldList = vq::BuildFieldList(chosen, state().OutPutFields);
    // The goods-number query as the report run builds it before narrowing.
    std::string goods;
    try {
      goods = vq::GoodsJoin(vq::BuildTypeQuery(*form, true, "Select " + state().FieldList), 1);
    } catch (const std::exception&) {
      form->Form_Unload();
      continue;  // a type whose builder needs more than the dialog's defaults
    }
    const std::string narrow = vq::NarrowGoodsQuery(goods);
    state().SizeGoodsSql = goods;
    // -1 marks a goods query that could not be counted as built. Such a type is skipped rather
    // than failed, so only types counted both ways add to compared.
    int before = -1;
    try {
      before = vq::CountSizeClasses();
    } catch (const std::exception&) {
    }
    if (before >= 0) {
      state().SizeGoodsSql = narrow;
      EXPECT_EQ(vq::CountSizeClasses(), before) << narrow;
      ++compared;
      // narrowed counts only the types where narrowing actually changed the text.
      if (narrow != goods) ++narrowed;
    }
    form->Form_Unload();
  }
  vq::setDialogs(nullptr);
  vq::resetState();
  // The comparison covers the document reports, most of them narrowed.
  EXPECT_GE(compared, 20);
  EXPECT_GE(narrowed, 10);
}

// GoodsQueryHasRows takes the query by reference and may replace it. The two halves check that it
// replaces the query only when the narrowed form runs.
TEST(GoodsQuery, TheReportRunKeepsTheNarrowerQueryOnlyWhenItRuns) {
  auto conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  // A criterion naming a column of a left-out table without its table: the narrower form fails
  // to run, and the query is kept as it was.
  std::string query =
      "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
      "[OrderGoods].[OrderID] LEFT JOIN [Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] WHERE Goods_Name <> ''";
  const std::string asWritten = query;
  // Precondition: the narrowed form must differ, or the check of the kept query below would prove
  // nothing.
  ASSERT_NE(vq::NarrowGoodsQuery(query), query);
  // The criterion's Goods_Name belongs to the Goods table that narrowing drops, so only the
  // statement as written can run. It runs, and the text stays untouched.
  EXPECT_TRUE(vq::GoodsQueryHasRows(*conn, query));
  EXPECT_EQ(query, asWritten);
  // A query the narrower form answers is replaced by it.
  query = "SELECT [OrderGoods].[Goods_No] FROM [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
          "[OrderGoods].[OrderID] LEFT JOIN [Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] WHERE [Orders].[Type] = 'none'";
  // Type 'none' matches no order, so there are no rows. The narrowed form still ran, so the query
  // is replaced even though the answer is false.
  EXPECT_FALSE(vq::GoodsQueryHasRows(*conn, query));
  EXPECT_EQ(query, vq::NarrowGoodsQuery(query));
  // Confirms that the Goods join is gone from the replaced query.
  EXPECT_EQ(query.find("[Goods] ON"), std::string::npos);
}

}  // namespace
