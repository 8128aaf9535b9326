// Keys compared under the case- and trailing-blank-insensitive collation match in joins whatever
// plan the embedded backend chooses: a sale whose shop code was keyed 'sh0001 ' belongs to shop
// SH0001 also when the shop's rights narrow the joined shop table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "support/database.h"

namespace {

long long count(db::Connection& conn, const std::string& sql) { return conn.open(sql)->field(0).toInt(); }

TEST(CollatedJoin, KeysDifferingInCaseOrTrailingBlanksStillMatch) {
  auto conn = db::openSqlite(testing_support::demoDatabase());
  // The demo database holds such keys.
  ASSERT_GT(count(*conn, "SELECT COUNT(*) FROM [Check] h JOIN Customer c ON h.Customer_ID=c.Customer_ID "
                         "WHERE DATALENGTH(h.Customer_ID) <> DATALENGTH(c.Customer_ID)"),
            0);
  const std::string rights = " IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk')";
  const long long direct = count(*conn, "SELECT COUNT(*) FROM [Check] WHERE [Check].[Customer_ID]" + rights);
  EXPECT_GT(direct, 0);
  // The shop table joined, narrowed by the rights: the planner may look the shops up first.
  EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM [Check] LEFT JOIN [Customer] ON [Check].[Customer_ID]=[Customer].[Customer_ID] "
                         "WHERE [Customer].[Customer_ID]" + rights),
            direct);
  EXPECT_EQ(count(*conn, "SELECT COUNT(*) FROM [Check] INNER JOIN [CheckGoods] ON [Check].[CheckID]=[CheckGoods].[CheckID] "
                         "LEFT JOIN [Customer] ON [Check].[Customer_ID]=[Customer].[Customer_ID] WHERE [Customer].[Customer_ID]" +
                         rights),
            count(*conn, "SELECT COUNT(*) FROM [Check] INNER JOIN [CheckGoods] ON [Check].[CheckID]=[CheckGoods].[CheckID] "
                         "WHERE [Check].[Customer_ID]" + rights));
}

}  // namespace
