/*
 * Tests the attribute-value picker dialog against a small SQLite database built once for the
 * suite. Each test resets the shared query state and opens its own connection to that file. It
 * then sets an attribute name and the values already picked, loads the dialog, and checks the
 * query text, the offered and picked lists, moves between them and the comma-joined result left by
 * OK. Cancel and a fresh load leave the result empty, an unknown attribute fills nothing, and an
 * attribute whose table is absent makes the load throw.
 */
#include "search/frm_select_all.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "platform/db/connection.h"
#include "support/database.h"

namespace {

using Entries = std::vector<std::string>;

// Brand holds two values differing only in letter case, one with an apostrophe, one padded with
// spaces and a NULL, so the cases can see the case-insensitive distinct, the doubled quote,
// trimming and NULL shown as empty text. The name-mapping test never loads, so tables such as
// Goods need not exist here.
const char* kSchema = R"(
CREATE TABLE DictBrand (Brand VARCHAR(50) COLLATE TSQL_CI);
INSERT INTO DictBrand VALUES ('Zelt'), ('O''Neil'), (' Nova '), ('zelt'), (NULL);
CREATE TABLE DictGroup ([Group] VARCHAR(50) COLLATE TSQL_CI);
INSERT INTO DictGroup VALUES ('A'), ('B');
CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI, Province VARCHAR(20) COLLATE TSQL_CI);
INSERT INTO Customer VALUES ('SH01', '上海'), ('SH02', '上海'), ('NJ01', '江苏');
)";

class FrmSelectAllTest : public ::testing::Test {
 protected:
  // The file is built once and only its path is kept; every test opens a new connection to the
  // same file.
  static void SetUpTestSuite() { path_ = new std::string(testing_support::makeDatabase("select-all", kSchema)); }
  void SetUp() override {
    // Resetting before the connection is installed starts each test from empty shared state, and
    // TearDown resets again so no connection outlives the test.
    vq::resetState();
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(*path_));
  }
  void TearDown() override { vq::resetState(); }

  // The dialog loaded for an attribute and the values already picked.
  static void load(vq::FrmSelectAll& dialog, const std::string& attribute, const std::string& picked) {
    dialog.setTableName(attribute);
    dialog.setSelectedItem(picked);
    // The table name and picked text must be set before Form_Load, which builds the query from
    // both.
    dialog.Form_Load();
  }
  // The offered values in text order: the database gives distinct values in no fixed order.
  static Entries offered(const vq::FrmSelectAll& dialog) {
    Entries values = dialog.ListProduct.items();
    std::sort(values.begin(), values.end());
    return values;
  }

  static std::string* path_;
};
std::string* FrmSelectAllTest::path_ = nullptr;

// setTableName alone decides table and column, matching names whole but in any letter case; the
// reserved-looking Group comes back bracketed.
TEST_F(FrmSelectAllTest, AttributeNamesChooseTableAndColumn) {
  struct Case {
    std::vector<const char*> names;  // set in turn on one dialog
    const char* table;
    const char* column;
  } cases[] = {
      {{"Brand"}, "DictBrand", "Brand"},
      {{"gRoUp"}, "DictGroup", "[Group]"},
      {{"NewOld"}, "Goods", "NewOld"},
      {{"province"}, "Customer", "Province"},
      {{"Region", "Colour"}, "DictRegion", "Region"},  // an unknown name keeps the attribute
      {{"Colour"}, "", ""},
      {{"Brand "}, "", ""},  // names are compared whole
  };
  for (const auto& c : cases) {
    vq::FrmSelectAll dialog;
    // Only the last name goes into the failure message, although an earlier name can decide the
    // result.
    for (const char* name : c.names) dialog.setTableName(name);
    EXPECT_EQ(dialog.table(), c.table) << c.names.back();
    EXPECT_EQ(dialog.column(), c.column) << c.names.back();
  }
}

// With nothing picked the query has no Where clause; otherwise each comma-separated part becomes a
// quoted literal with apostrophes doubled, so "Zelt,O'Neil" gives ('Zelt','O''Neil').
TEST_F(FrmSelectAllTest, LoadOffersDistinctValuesLessThePickedOnes) {
  struct Case {
    const char* attribute;
    const char* picked;
    const char* query;
    Entries offered;  // in text order
    Entries pickedList;
  } cases[] = {
      // Values come trimmed, NULL as empty text; the server's distinct ignores case.
      {"Brand", "", "Select Distinct Brand From DictBrand", {"", "Nova", "O'Neil", "Zelt"}, {}},
      {"Brand", "Zelt", "Select Distinct Brand From DictBrand Where Brand Not IN ('Zelt')", {"Nova", "O'Neil"}, {"Zelt"}},
      {"Brand", "Zelt,O'Neil", "Select Distinct Brand From DictBrand Where Brand Not IN ('Zelt','O''Neil')", {"Nova"},
       {"Zelt", "O'Neil"}},
      {"Group", "A", "Select Distinct [Group] From DictGroup Where [Group] Not IN ('A')", {"B"}, {"A"}},
      {"Province", "", "Select Distinct Province From Customer", {"上海", "江苏"}, {}},
      // The picked list drops blank parts and brackets; the exclusion list takes the parts as
      // they are, so "[Zelt]" does not exclude Zelt.
      {"Brand", "[Zelt], ,O'Neil,", "Select Distinct Brand From DictBrand Where Brand Not IN ('[Zelt]',' ','O''Neil','')",
       {"Nova", "Zelt"}, {"Zelt", "O'Neil"}},
      // A single value is shown as it was given.
      {"Brand", "[Zelt]", "Select Distinct Brand From DictBrand Where Brand Not IN ('[Zelt]')", {"Nova", "O'Neil", "Zelt"},
       {"[Zelt]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + " less \"" + c.picked + "\"");
    vq::FrmSelectAll dialog;
    load(dialog, c.attribute, c.picked);
    EXPECT_EQ(dialog.query(), c.query);
    EXPECT_EQ(offered(dialog), c.offered);
    EXPECT_EQ(dialog.ListSelProduct.items(), c.pickedList);
    // The result stays empty until OK is clicked.
    EXPECT_EQ(dialog.SelectData(), "");
  }
}

// Even with picked text "a,b" neither list is filled, and OK then returns an empty result.
TEST_F(FrmSelectAllTest, UnknownAttributeOnAFreshDialogOffersNothing) {
  vq::state().Conn.reset();  // no query may be sent
  vq::FrmSelectAll dialog;
  load(dialog, "Colour", "a,b");
  EXPECT_EQ(dialog.ListProduct.listCount(), 0);
  EXPECT_EQ(dialog.ListSelProduct.listCount(), 0);
  dialog.CmdOK_Click();
  EXPECT_EQ(dialog.SelectData(), "");
}

// The two Group values are kept in the order the database gave them, so the expectations hold for
// either order.
TEST_F(FrmSelectAllTest, MovesAndDoubleClicksPickValues) {
  vq::FrmSelectAll dialog;
  load(dialog, "Group", "");
  Entries all = dialog.ListProduct.items();
  ASSERT_EQ(all.size(), 2u);

  dialog.ListProduct.setListIndex(1);
  dialog.ListProduct_DblClick();
  EXPECT_EQ(dialog.ListSelProduct.items(), (Entries{all[1]}));
  EXPECT_EQ(dialog.ActiveControl, "ListSelProduct");

  dialog.cmdSelect2_Click(1);  // ">>"
  // The remaining entry is appended after the one already picked.
  EXPECT_EQ(dialog.ListSelProduct.items(), (Entries{all[1], all[0]}));
  EXPECT_EQ(dialog.ListProduct.listCount(), 0);

  dialog.ListSelProduct.setListIndex(0);
  dialog.ListSelProduct_DblClick();  // "<"
  EXPECT_EQ(dialog.ListProduct.items(), (Entries{all[1]}));

  dialog.cmdSelect2_Click(3);  // "<<"
  // "<<" appends all[0] after all[1], so the round trip does not restore the first order.
  EXPECT_EQ(dialog.ListProduct.items(), (Entries{all[1], all[0]}));
  EXPECT_EQ(dialog.ListSelProduct.listCount(), 0);
}

// OK joins the picked list in its order, so a value moved across with button 0 follows the loaded
// ones; cancel drops even a non-empty pick, and both close the dialog.
TEST_F(FrmSelectAllTest, OkReturnsThePickedValuesJoinedByCommas) {
  struct Case {
    const char* picked;
    bool pickNova;  // move "Nova" across before closing
    bool ok;
    const char* result;
  } cases[] = {
      {"Zelt,O'Neil", false, true, "Zelt,O'Neil"},
      {"Zelt,O'Neil", true, true, "Zelt,O'Neil,Nova"},
      {"", true, true, "Nova"},
      {"", false, true, ""},
      {"Zelt,O'Neil", true, false, ""},  // "取消"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    vq::FrmSelectAll dialog;
    load(dialog, "Brand", c.picked);
    if (c.pickNova) {
      // findString finds Nova whatever order the offered list came in.
      dialog.ListProduct.setListIndex(dialog.ListProduct.findString("Nova"));
      dialog.cmdSelect2_Click(0);
    }
    c.ok ? dialog.CmdOK_Click() : dialog.CmdCancel_Click();
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(dialog.SelectData(), c.result);
  }

  // Loading again starts without a result.
  vq::FrmSelectAll dialog;
  load(dialog, "Brand", "Zelt");
  dialog.CmdOK_Click();
  ASSERT_EQ(dialog.SelectData(), "Zelt");
  // Form_Load alone clears the earlier result, without setting the attribute or picked text again.
  dialog.Form_Load();
  EXPECT_EQ(dialog.SelectData(), "");
}

// Unlike an unknown name, which queries nothing, Season is expected to map to a table this
// database lacks, so the load's query fails and Form_Load throws.
TEST_F(FrmSelectAllTest, MissingTableFailsTheLoad) {
  vq::FrmSelectAll dialog;
  dialog.setTableName("Season");
  EXPECT_ANY_THROW(dialog.Form_Load());
}

}  // namespace
