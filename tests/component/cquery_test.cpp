// The component as a host uses it: create, SetConn, RptType, switches, showWindow, release.
#include <gtest/gtest.h>

#include <thread>

#include "component/cquery.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

using vq::state;

// Each test gets fresh per-thread state and a shared connection to the demo database.
class CQuery : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  }
  void TearDown() override {
    // Clears the window runner, so a lambda set by one test, which may capture that test's locals,
    // is never called in the next.
    vq::cQuery::setWindowRunner(nullptr);
    vq::resetState();
  }
  std::shared_ptr<db::Connection> conn_;
};

TEST_F(CQuery, SetConnReadsTheServersDate) {
  vq::cQuery q;
  // SetConn puts the same connection in both Conn and Conn2 and reads the server's date as
  // yyyy-MM-dd text, checked here by its length of 10 and the dash at index 4.
  q.SetConn(conn_);
  EXPECT_EQ(state().Conn, conn_);
  EXPECT_EQ(state().Conn2, conn_);
  EXPECT_EQ(state().ServerDate.size(), 10u);
  EXPECT_EQ(state().ServerDate[4], '-');
}

TEST_F(CQuery, ReportTypeSetsTitleAndGoodsFieldsMark) {
  vq::cQuery q;
  struct Step {
    int type;
    const char* title;
    bool goods;
  };
  // Values without a title of their own keep what the previous type set.
  const Step steps[] = {{1, "订货单", true},     {27, "回款单", false}, {250, "回款单", false}, {35, "货品", true},
                        {500, "货品", true},     {9999, "货品", true},  {175, "仓库调价单", true}, {15, "采购单附件", true}};
  // The steps run in order because a type without a title of its own keeps the previous title: 250
  // follows 27, and 500 and 9999 follow 35.
  for (const Step& s : steps) {
    q.RptType(s.type);
    EXPECT_EQ(state().ReportType, s.type);
    EXPECT_EQ(state().ReportTitle, s.title) << s.type;
    EXPECT_EQ(state().HasGoodsFields, s.goods) << s.type;
  }
}

TEST_F(CQuery, ShowWindowPicksTheWindowAndComputesRights) {
  std::vector<vq::WindowKind> opened;
  // The runner stands in for the windows and records the kind each call would open. Types 80 and
  // 250 get their own kinds, while 1 and 9999 both get the search window.
  vq::cQuery::setWindowRunner([&](vq::WindowKind k) {
    opened.push_back(k);
    EXPECT_EQ(state().RightCustOn, state().UserNo == "clerk");  // rights are known before the window loads
  });
  vq::cQuery q;
  q.SetConn(conn_);
  for (int type : {80, 250, 1, 9999}) {
    q.RptType(type);
    q.showWindow(0, "clerk");
  }
  EXPECT_EQ(opened, (std::vector<vq::WindowKind>{vq::WindowKind::PackSearch, vq::WindowKind::TokenCoil,
                                                 vq::WindowKind::Search, vq::WindowKind::Search}));
  EXPECT_EQ(state().Edition, 0);
  // With no arguments the edition is 1 and the user is empty, so the customer rights flag is off.
  q.showWindow();  // edition and user omitted
  EXPECT_EQ(state().Edition, 1);
  EXPECT_EQ(state().UserNo, "");
  EXPECT_FALSE(state().RightCustOn);
}

TEST_F(CQuery, ShowWindowWithoutAConnectionFails) {
  vq::cQuery q;
  q.RptType(1);
  EXPECT_THROW(q.showWindow(1, "clerk"), std::exception);
}

TEST_F(CQuery, CreationAndReleaseRules) {
  // liveObjects counts objects constructed and not yet destroyed. Destroying the object clears the
  // connections and the goods flag but keeps title, league switch and Para for the next object.
  long before = vq::cQuery::liveObjects();
  {
    vq::cQuery first;
    EXPECT_EQ(vq::cQuery::liveObjects(), before + 1);
    first.SetConn(conn_);
    first.RptType(3);
    first.JudgeMathod(false);
    first.IsLeague(true);
    first.Para("pos");
    first.showWindow(1, "admin");
    EXPECT_FALSE(first.JudgeMathod());
  }
  EXPECT_EQ(vq::cQuery::liveObjects(), before);
  // Released: no connection, no goods fields; everything else stays for the next object.
  EXPECT_EQ(state().Conn, nullptr);
  EXPECT_EQ(state().Conn2, nullptr);
  EXPECT_FALSE(state().HasGoodsFields);
  EXPECT_EQ(state().ReportTitle, "采购单");
  EXPECT_TRUE(state().IsLeague);
  EXPECT_EQ(state().Para, "pos");
  vq::cQuery second;
  // JudgeMathod is back on for each new object, while ReportType still holds the value set through
  // the object before.
  EXPECT_TRUE(second.JudgeMathod());  // a new object switches the filter on again
  EXPECT_EQ(state().ReportType, 3);
}

TEST_F(CQuery, EventsCanBeConnectedAndAreNeverRaised) {
  int raised = 0;
  vq::cQuery q;
  q.onOktoPrt([&] { ++raised; });
  q.onCancelPrt([&] { ++raised; });
  q.SetConn(conn_);
  q.RptType(1);
  q.showWindow(1, "admin");
  EXPECT_EQ(raised, 0);
}

TEST_F(CQuery, StateIsPerThread) {
  state().ReportTitle = "here";
  std::string seen = "unset";
  // state() gives each thread its own instance, so the new thread sees an empty title and not the
  // one set here.
  std::thread([&] { seen = state().ReportTitle; }).join();
  EXPECT_EQ(seen, "");
}

TEST(QueryState, OutputTitle) {
  struct Case {
    bool withCompany;
    const char* company;
    bool league;
    const char* title;
  };
  // The company name comes before the title only when TitleWithCompany is set. IsLeague adds the
  // suffix in the last two cases.
  const Case cases[] = {{false, "时尚服饰", false, "订货单"},
                        {true, "时尚服饰", false, "时尚服饰订货单"},
                        {true, "", true, "订货单(加盟店)"},
                        {false, "时尚服饰", true, "订货单(加盟店)"}};
  for (const Case& c : cases) {
    vq::QueryState s;
    s.ReportTitle = "订货单";
    s.TitleWithCompany = c.withCompany;
    s.CompanyName = c.company;
    s.IsLeague = c.league;
    EXPECT_EQ(s.outputTitle(), c.title);
  }
}

}  // namespace
