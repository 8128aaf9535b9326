// Report queries of the shop documents and of prices and adjustments: whole statements per
// report type, built from the query dialog as the host opens it on the demo database, compared
// with the statements written out in tests/golden/builders/typeN.sql, and run there.
//
// A golden file holds one section per case: a line "-- case" and the statement on the lines that
// follow (one line, or the report run's lines).
// {cust}, {cust2}, {ware}, {supply}, {company} and {goods} stand for the selection tables the
// dialog created. VELQUIST_WRITE_GOLDEN=1 writes the files from the statements built (to be read
// over before they are committed).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/output_catalogue.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "query/builder_engine.h"
#include "query/report_run.h"
#include "query/selection_tables.h"
#include "search/ctl_list_move.h"
#include "search/frm_search.h"
#include "support/database.h"
#include "support/query_dialog.h"

namespace {

using testing_support::choose;
using testing_support::query;
using testing_support::replaced;
using testing_support::tick;
using vq::QueryState;
using vq::state;

constexpr const char* kSelect = "Select Count(*) As N,AAAATEST";

const std::pair<const char*, std::string QueryState::*> kTables[] = {
    {"{cust}", &QueryState::SelCustTable},       {"{cust2}", &QueryState::SelCustTable2},
    {"{ware}", &QueryState::SelWareTable},       {"{supply}", &QueryState::SelSupplyTable},
    {"{company}", &QueryState::SelCompanyTable}, {"{goods}", &QueryState::SelGoodsTable},
};


// The statement with the selection tables' names taken out again (longest names first, so that
// no name is taken for the beginning of another).
std::string withTokens(std::string s) {
  std::vector<std::pair<std::string, const char*>> names;
  for (const auto& [token, table] : kTables)
    if (!(state().*table).empty()) names.emplace_back(state().*table, token);
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [name, token] : names) s = replaced(s, name, token);
  return s;
}

std::string goldenPath(int type, const std::string& suffix = "") {
  return std::string(VELQUIST_SOURCE_DIR) + "/tests/golden/builders/type" + std::to_string(type) + suffix + ".sql";
}

using Sections = std::vector<std::pair<std::string, std::string>>;

Sections readGolden(int type, const std::string& suffix = "") {
  Sections sections;
  std::ifstream in(goldenPath(type, suffix));
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("-- ")) sections.emplace_back(line.substr(3), "");
    else if (!sections.empty()) {
      // A statement of the report run keeps its line breaks.
      std::string& statement = sections.back().second;
      if (!statement.empty()) statement += '\n';
      statement += line;
    }
  }
  return sections;
}

void writeGolden(int type, const Sections& sections, const std::string& suffix = "") {
  std::ofstream out(goldenPath(type, suffix));
  for (const auto& [name, statement] : sections) out << "-- " << name << '\n' << statement << '\n';
}



// The report types of the two families.
const int kTypes[] = {16,   17,   18,   21,   23,   24,  25,  26,  36,  39,  210, 220, 1000, 1010, 1020, 1030,
                      1040, 1050, 40,   42,   48,   50,  51,  110, 140, 150, 160, 170, 175,  178,  260};

class ShopPriceBuilders : public testing_support::QueryDialogTest {
 protected:
  void SetUp() override {
    QueryDialogTest::SetUp();
    vq::setDialogs(&dialogs_);
  }
  void TearDown() override {
    form_.reset();
    host_.reset();
    vq::setDialogs(nullptr);
    QueryDialogTest::TearDown();
  }

  vq::frmSearch& open(int type, const char* user, bool league = false) {
    return openDialog(type, 1, user, testing_support::demoDatabase(), league);
  }

  // A pick in every pick list the type shows; clerk's picks are keys he holds rights for.
  void pickEverything() {
    vq::frmSearch& f = *form_;
    f.listSelCust.addItem(vq::PadRightBytes("SH0001", 12) + "上海店");
    f.ListShopTinSel.addItem(vq::PadRightBytes("SH0001", 12) + "上海店");
    f.ListShopToutSel.addItem(vq::PadRightBytes("SH0002", 12) + "杭州店");
    f.ListSelWareHouse.addItem(vq::PadRightBytes("HD01", 10) + "华东配送中心");
    f.ListSelSupply.addItem(vq::PadRightBytes("GYS001", 12) + "宁波织造");
    f.ListSelProduct.addItem(vq::PadRightBytes("25S-TX-0001", 16) + "T恤");
    if (f.pageVisible(vq::kPageCompany)) {
      vq::ctlListMove& mover = *f.ctlCompany;
      int at = mover.lstAll.findString(vq::PadRightBytes("C01", 20));
      if (at >= 1) {
        mover.lstAll.setListIndex(at);
        mover.cmdRightOne_Click();
      }
    }
  }

  // Every condition of the conditions page, an apostrophe in the auditor's name.
  void setEveryCondition() {
    vq::frmSearch& f = *form_;
    tick(f.chk_DeliverDate, f.DTDeliver, {2024, 1, 1}, {2024, 1, 31});
    tick(f.chk_OrderDate, f.DTOrderDate, {2024, 2, 1}, {2024, 2, 29});
    tick(f.chk_PostDate, f.DTPostDate, {2024, 3, 1}, {2024, 3, 31});
    f.cmbAuditer.setText(" O'Hara ");
    f.cboSaleMan.setText("B02");
    f.txtOther1.text = " T1 ";
    f.txtOther2.text = "T2";
    choose(f.OptAuditflag, 2);
    f.CmbSaleType.setItems({"", "退货"});
    f.CmbSaleType.setListIndex(1);
    f.cboOrderType.setItems({"", "B"});
    f.cboOrderType.setListIndex(1);
  }

  std::string build(int type, bool sizes) { return vq::RunBuilder(*vq::findBuilder(type), *form_, sizes, kSelect); }

  vq::RecordingDialogs dialogs_;
};

// Per type: nothing chosen (and with sizes where the type has them), every control set, and the
// restricted clerk without and with picks. Each statement is the golden one, and it runs.
TEST_F(ShopPriceBuilders, WholeStatementsPerType) {
  const bool write = std::getenv("VELQUIST_WRITE_GOLDEN") != nullptr;
  for (int type : kTypes) {
    SCOPED_TRACE("type " + std::to_string(type));
    ASSERT_NE(vq::findBuilder(type), nullptr);
    Sections built;
    auto record = [&](const std::string& name, const std::string& sql) {
      built.emplace_back(name, withTokens(sql));
      try {
        std::string rows = query(state().conn(), sql);
        EXPECT_TRUE(rows.starts_with("N\n") || rows.starts_with("N\t")) << name << ": " << rows.substr(0, 80);
      } catch (const std::exception& e) {
        ADD_FAILURE() << name << ": " << e.what() << "\n" << sql;
      }
    };
    open(type, "admin");
    record("admin, nothing chosen", build(type, false));
    if (*vq::findBuilder(type)->sizeTable) record("admin, nothing chosen, sizes", build(type, true));
    pickEverything();
    setEveryCondition();
    record("admin, every control set", build(type, false));
    open(type, "clerk");
    record("clerk, nothing picked", build(type, false));
    pickEverything();
    record("clerk, every pick", build(type, false));

    if (write) {
      writeGolden(type, built);
      continue;
    }
    const Sections golden = readGolden(type);
    ASSERT_EQ(golden.size(), built.size()) << goldenPath(type);
    for (size_t i = 0; i < golden.size(); ++i) {
      EXPECT_EQ(golden[i].first, built[i].first);
      EXPECT_EQ(built[i].second, golden[i].second) << golden[i].first;
    }
  }
}

// A franchise user's sales report reads the franchise twins of the check tables, sizes
// included; the statement is the golden one and finds the franchise shops' sales.
TEST_F(ShopPriceBuilders, FranchiseSalesReadTheFranchiseCheckTables) {
  const bool write = std::getenv("VELQUIST_WRITE_GOLDEN") != nullptr;
  Sections built;
  for (bool sizes : {false, true}) {
    vq::frmSearch& f = open(21, "admin", true);
    f.ListSelOutPutFileds.setItems({"客户编号", "数量"});
    state().FieldList = vq::BuildFieldList(f.ListSelOutPutFileds.items(), state().OutPutFields);
    f.chkSizeFields.value = sizes ? 1 : 0;
    f.chkSizeFields.enabled = true;
    vq::ReportRequest request;
    ASSERT_TRUE(vq::PrepareReport(f, request));
    built.emplace_back(sizes ? "franchise, sizes" : "franchise", withTokens(request.query));
    std::string rows = query(state().conn(), request.query);
    EXPECT_GT(std::count(rows.begin(), rows.end(), '\n'), 1) << rows.substr(0, 200);
    auto franchise = state().conn().open(
        "SELECT COUNT(*) FROM CheckL h JOIN Customer c ON c.Customer_ID=h.Customer_ID");
    EXPECT_GT(franchise->field(0).toInt(), 0);
  }
  if (write) return writeGolden(21, built, "_franchise");
  const Sections golden = readGolden(21, "_franchise");
  ASSERT_EQ(golden.size(), built.size());
  for (size_t i = 0; i < golden.size(); ++i) EXPECT_EQ(built[i].second, golden[i].second) << golden[i].first;
}

}  // namespace
