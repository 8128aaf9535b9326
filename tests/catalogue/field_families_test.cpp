// Field lists of the shop-document, price, finance and master-data families, and the franchise
// rules of the shop receipt and return reports.
#include <gtest/gtest.h>

#include "catalogue/output_catalogue.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

using vq::state;

// Same setup and teardown as the catalogue fixture, with a helper that returns the offered
// captions as one '|'-framed string.
class FieldFamilies : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    host_ = std::make_unique<vq::cQuery>();
    use(testing_support::demoDatabase());
  }
  void TearDown() override {
    host_.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  void use(const std::string& path) { host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path))); }
  // "|caption|caption|…|" of the type's own offered fields.
  std::string offered(int type, const std::string& user, bool league = false) {
    host_->RptType(type);
    host_->IsLeague(league);
    state().UserNo = user;
    // Edition is fixed at 1 in this file, and league defaults to false.
    state().Edition = 1;
    vq::ListBox list;
    EXPECT_TRUE(vq::Set_frmameOutputFields(list)) << type;
    std::string out = "|";
    // The result starts and ends with '|', so "|cap|" matches whole captions, and a type with no
    // fields gives "|".
    for (const auto& f : state().OutPutFields) out += f.caption + "|";
    return out;
  }
  std::unique_ptr<vq::cQuery> host_;
  vq::RecordingDialogs dialogs_;
};

TEST_F(FieldFamilies, WhatAUserWithoutPriceRightsLoses) {
  // Per type: the fields admin sees and viewer (no module rights at all) does not.
  struct Case {
    int type;
    const char* withheld;
  };
  const Case cases[] = {
      {16, "|吊牌金额|零售价|零售金额|结算价|结算金额|调入价|调入金额|"},
      {21, "|吊牌价|吊牌额|零售价|零售金额|生意额|结算价|结算金额|不含税价|不含税金额|"},
      {22, "|零售价|零售金额|结算价|结算金额|"},
      {23, "|零售价|零售金额|结算价|结算金额|"},
      {26, "|零售价|零售金额|结算价|结算金额|"},
      {1010, "|采购价|采购金额|"},
  };
  for (const Case& c : cases) {
    std::string admin = offered(c.type, "admin");
    std::string viewer = offered(c.type, "viewer");
    std::string lost = "|";
    // Each step takes the text from at up to the next '|', starting at 1 past the leading '|';
    // after the final '|', next+1 equals the size and the walk ends.
    for (size_t at = 1; at < admin.size();) {
      size_t next = admin.find('|', at);
      std::string cap = admin.substr(at, next - at);
      if (viewer.find("|" + cap + "|") == std::string::npos) lost += cap + "|";
      at = next + 1;
    }
    // Only the gated fields go, and the rest keep their order.
    std::string kept = "|";
    // kept is admin's list with the lost captions removed, in admin's order.
    for (size_t at = 1; at < admin.size();) {
      size_t next = admin.find('|', at);
      std::string cap = admin.substr(at, next - at);
      if (lost.find("|" + cap + "|") == std::string::npos) kept += cap + "|";
      at = next + 1;
    }
    // Every withheld caption must be among the lost ones, although lost may hold more than the
    // table lists.
    for (size_t at = 1; at < std::string(c.withheld).size();) {
      std::string w = c.withheld;
      size_t next = w.find('|', at);
      std::string cap = w.substr(at, next - at);
      EXPECT_NE(lost.find("|" + cap + "|"), std::string::npos) << c.type << ": viewer still sees " << cap;
      at = next + 1;
    }
    // Equality holds only if viewer's list is exactly admin's minus the lost captions, in the same
    // order and with nothing extra.
    EXPECT_EQ(kept, viewer) << c.type;
  }
}

TEST_F(FieldFamilies, FranchiseShopsSeeSettlementPricesOnlyWhereAllowed) {
  // buyer: the settlement-price right, but not the franchise ones.
  const std::string grant =
      "INSERT INTO RightAdd (UserNo, ModuleID, AddNew, Modify, DeleteRec, ReadRec, Post, AddIn) VALUES "
      "('buyer','BrowseBalancePrice',0,0,0,1,0,0);";
  struct Case {
    int type;
    const char* option;  // ShowPriceOfSH / ShowPriceOfTH
    const char* value;
    bool league;
    const char* user;
    bool offered;
  };
  // Outside franchise shops the settlement captions follow the buyer's general right alone; with
  // league set they also need the option at "1" and a right that buyer lacks and admin has.
  const Case cases[] = {
      {23, "ShowPriceOfSH", "1", false, "buyer", true},   // own shops: the general right decides
      {23, "ShowPriceOfSH", "0", false, "buyer", true},
      {23, "ShowPriceOfSH", "1", true, "buyer", false},   // franchise: needs the franchise right too
      {23, "ShowPriceOfSH", "1", true, "admin", true},
      {23, "ShowPriceOfSH", "0", true, "admin", false},   // the installation hides them
      {23, "ShowPriceOfSH", "1", true, "viewer", false},
      {26, "ShowPriceOfTH", "1", true, "admin", true},
      {26, "ShowPriceOfTH", "0", true, "admin", false},
      {26, "ShowPriceOfTH", "0", false, "admin", true},
      {26, "ShowPriceOfTH", "1", true, "buyer", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh copy of the demo database holding the grant and its own option
    // value, so no option setting carries over to the next case.
    use(testing_support::copyDatabase(testing_support::demoDatabase(), "franchise",
                                      grant + "UPDATE Options SET Data='" + c.value + "' WHERE Name='" + c.option + "';"));
    std::string list = offered(c.type, c.user, c.league);
    EXPECT_EQ(list.find("|结算价|") != std::string::npos, c.offered)
        << c.type << " " << c.option << "=" << c.value << " league=" << c.league << " " << c.user;
    EXPECT_EQ(list.find("|结算金额|") != std::string::npos, c.offered);
    // Only admin sees 零售价, whatever the option, the league flag or buyer's grant.
    EXPECT_EQ(list.find("|零售价|") != std::string::npos, c.user == std::string("admin"));  // untouched by the rule
  }
}

TEST_F(FieldFamilies, FirstCaptionsOfEachFamily) {
  struct Case {
    int type;
    const char* start;
  };
  const Case cases[] = {
      {21, "|单号|手工单号|客户编号|客户名称|区    域|组    别|经营方式|"},
      {27, "|单号|手工单号|付款日期|制单|审核|区域|组别|经营方式|付款单位编号|付款单位名称|"},
      {30, "|供应商编号|供应商名称|供应商简称|税率|电话一|电话二|地址|E-Mail|邮编|"},
      {34, "|VIP卡号|发卡日期|失效日期|姓名|"},
      {40, "|店铺编号|店铺名称|区    域|组    别|经营方式|货号|货名|零售价|结算价|"},
      {178, "|调价单|手工单号|调价日期|操作员|"},
  };
  for (const Case& c : cases) {
    // Checked as viewer, so these leading captions need no rights at all; the comparison is a
    // prefix match that includes the padded captions such as 区    域.
    std::string list = offered(c.type, "viewer");
    EXPECT_EQ(list.substr(0, std::string(c.start).size()), c.start) << c.type;
  }
}

}  // namespace
