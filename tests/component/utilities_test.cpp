/*
 * Tests the component's helpers on small fixed inputs: text measured in code-page bytes, nullable
 * values, recordsets, list and combo controls, date pickers, pulling report queries apart and
 * building packing-list criteria. The byte helpers count a Chinese character as two bytes and
 * never split one. FindWord and FindQualifiedName return positions and names that let a query be
 * cut into its select, from, where and group by parts. Only the FillComboFromSql cases use a
 * database, built per test.
 */
#include "component/utilities.h"

#include <gtest/gtest.h>

#include "support/database.h"

namespace {

using vq::Date;
using vq::DatePicker;

// --- Text in code-page bytes -------------------------------------------------------------------

TEST(UtilitiesBytes, PadRightBytesLaysOutPickListLines) {
  // The value is trimmed and then padded to the width in bytes: "店铺" is 4 bytes, so 16 blanks
  // follow. A longer text is not cut, as the 25-byte case comes back whole. Only the first
  // character of the fill is used, so "SH01" takes six "*".
  EXPECT_EQ(vq::PadRightBytes("店铺", 20, " "), "店铺" + std::string(16, ' '));
  const std::string wide = "一二三四五六七八九十一二A";  // 25 bytes
  EXPECT_EQ(vq::PadRightBytes(" " + wide + " ", 20, " "), wide);
  EXPECT_EQ(vq::PadRightBytes(" SH01 ", 10, "*x"), "SH01******");
  EXPECT_EQ(vq::PadRightBytes(db::Value::null(), 3, " "), "   ");  // NULL counts as empty
  EXPECT_EQ(vq::PadRightBytes(db::Value::integer(7), 3, "0"), "700");
  EXPECT_EQ(vq::DisplayWidth("A店B"), 4);
}

TEST(UtilitiesBytes, LeftAndMidBytesReadTheFixedWidthKey) {
  // The line is a key padded to 10 bytes followed by a name. MidBytes counts from 1, so start 11
  // is the first byte after the key; length 0 reads to the end and length 4 takes two characters.
  const std::string line = vq::PadRightBytes("SH0001", 10, " ") + "上海一店";
  EXPECT_EQ(vq::LeftBytes(line, 10), "SH0001    ");
  EXPECT_EQ(vq::MidBytes(line, 11, 0), "上海一店");
  EXPECT_EQ(vq::MidBytes(line, 11, 4), "上海");
  // A cut inside a double-byte character leaves that character out.
  EXPECT_EQ(vq::LeftBytes("上海", 3), "上");
  // Bytes 2 to 5 run from the second half of 上 to the first half of 一. Both partial characters are
  // dropped, leaving 海.
  EXPECT_EQ(vq::MidBytes("上海一店", 2, 4), "海");
}

// --- Values ------------------------------------------------------------------------------------

TEST(UtilitiesValues, IsSizeColumnNameWantsSAndDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"S1", true},    {"s12", true}, {"S0", true},   {"S", false},     {"Size", false}, {"S1a", false},
      {"Sum", false},  {"X1", false}, {"", false},    {"S 1", false},   {"1", false},    {"S-1", false},
  };
  // True only for an S of either case followed by one or more digits and nothing else.
  for (const auto& [name, expected] : cases) EXPECT_EQ(vq::IsSizeColumnName(name), expected) << name;
}

TEST(UtilitiesValues, NullToGivesTheDefaultForNullOnly) {
  // Only NULL yields the default, since empty text is kept. The value is converted to the
  // default's type: text "12" becomes 12 and integer 42 becomes "42". An empty std::optional is
  // treated like NULL.
  EXPECT_EQ(vq::NullTo(db::Value::null(), "无"), "无");
  EXPECT_EQ(vq::NullTo(db::Value::text(""), "无"), "");
  EXPECT_EQ(vq::NullTo(db::Value::text("A01"), "无"), "A01");
  EXPECT_EQ(vq::NullTo(db::Value::integer(42), ""), "42");
  EXPECT_EQ(vq::NullTo(db::Value::null(), 0), 0);
  EXPECT_EQ(vq::NullTo(db::Value::text("12"), 0), 12);
  EXPECT_DOUBLE_EQ(vq::NullTo(db::Value::real(2.5), 0.0), 2.5);
  EXPECT_DOUBLE_EQ(vq::NullTo(db::Value::null(), 1.5), 1.5);
  EXPECT_TRUE(vq::NullTo(db::Value::boolean(true), false));
  EXPECT_EQ(vq::NullTo(std::optional<std::string>(), "x"), "x");
  EXPECT_EQ(vq::NullTo(std::optional<std::string>("y"), "x"), "y");
}

// A recordset that only records whether it was closed.
class RecordingRecordset : public db::Recordset {
 public:
  // A second close throws, so a double close by CloseRecordset would fail the test. The close
  // count lives in the caller's int, which must outlive the recordset.
  RecordingRecordset(bool open, int& closes) : open_(open), closes_(closes) {}
  bool isOpen() const override { return open_; }
  bool eof() const override { return true; }
  void moveNext() override {}
  void moveFirst() override {}
  long long recordCount() override { return 0; }
  int fieldCount() const override { return 0; }
  const std::string& fieldName(int) const override { throw std::out_of_range("no fields"); }
  const db::Value& field(int) const override { throw std::out_of_range("no fields"); }
  void close() override {
    if (!open_) throw std::logic_error("already closed");
    open_ = false;
    ++closes_;
  }

 private:
  bool open_;
  int& closes_;
};

TEST(UtilitiesValues, CloseRecordsetClosesOnlyAnOpenOneAndDropsIt) {
  int closes = 0;
  std::unique_ptr<db::Recordset> rs = std::make_unique<RecordingRecordset>(true, closes);
  // An open recordset is closed once and the pointer reset. A closed one is only reset, and a null
  // pointer is accepted.
  vq::CloseRecordset(rs);
  EXPECT_EQ(rs, nullptr);
  EXPECT_EQ(closes, 1);

  rs = std::make_unique<RecordingRecordset>(false, closes);
  vq::CloseRecordset(rs);  // closing a closed recordset would fail
  EXPECT_EQ(rs, nullptr);
  EXPECT_EQ(closes, 1);

  vq::CloseRecordset(rs);  // an empty reference
  EXPECT_EQ(rs, nullptr);
}

// --- Lists and combos ----------------------------------------------------------------------------

class UtilitiesFillCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Regions include a padded one, a NULL and a duplicate, to show trimming, NULL handling and
    // kept duplicates.
    path_ = testing_support::makeDatabase("utilities-fill", R"(
      CREATE TABLE Customer (Customer_ID VARCHAR(10) COLLATE TSQL_CI, Region VARCHAR(10) COLLATE TSQL_CI);
      INSERT INTO Customer VALUES ('C1', '  华东 '), ('C2', NULL), ('C3', 'North'), ('C4', '华东');
    )");
    conn_ = db::openSqlite(path_);
  }
  std::string path_;
  std::unique_ptr<db::Connection> conn_;
};

TEST_F(UtilitiesFillCombo, EmptyFirstEntryThenTrimmedFirstColumnInRowOrder) {
  vq::ComboBox combo("CmbRegion");
  combo.addItem("old");
  combo.setText("old");
  vq::FillComboFromSql("SELECT Region, Customer_ID FROM Customer ORDER BY Customer_ID", combo, *conn_);
  // The old entry is cleared, an empty entry goes first, then each row's first column is trimmed
  // in query order. C1 gives "华东", C2's NULL gives "", C3 gives North and C4 repeats "华东". The
  // text is cleared and nothing is selected.
  EXPECT_EQ(combo.items(), (std::vector<std::string>{"", "华东", "", "North", "华东"}));
  EXPECT_EQ(combo.text(), "");
  EXPECT_EQ(combo.listIndex(), -1);
}

TEST_F(UtilitiesFillCombo, QueryWithoutRowsLeavesTheEmptyEntry) {
  vq::ListBox list("ListSupply");
  vq::FillComboFromSql("SELECT Region FROM Customer WHERE 1 = 0", list, *conn_);
  EXPECT_EQ(list.items(), (std::vector<std::string>{""}));
}

TEST_F(UtilitiesFillCombo, DatabaseErrorsGoToTheCallerAndTheListStays) {
  vq::ListBox list("ListSupply");
  list.addItem("kept");
  // The list keeps its old item, so a failing query leaves it untouched.
  EXPECT_ANY_THROW(vq::FillComboFromSql("SELECT Region FROM NoSuchTable", list, *conn_));
  EXPECT_EQ(list.items(), (std::vector<std::string>{"kept"}));
}

TEST(UtilitiesLists, ListIndexOfComparesTrimmedWithoutCase) {
  vq::ListBox chosen("ListSelOutPutFileds");
  for (const char* e : {"单号 ", "Goods_No", "  尺码", "单号"}) chosen.addItem(e);
  const std::pair<const char*, int> cases[] = {
      {"单号", 0}, {" 尺码 ", 2}, {"GOODS_NO", 1}, {"goods_no  ", 1}, {"数量", -1}, {"", -1}, {"尺", -1},
  };
  // Both sides are trimmed and compared without case, and the first match wins: "单号" finds index
  // 0, not the copy at 3. A partial text such as "尺" does not match.
  for (const auto& [text, expected] : cases) EXPECT_EQ(vq::ListIndexOf(chosen, text), expected) << text;
  EXPECT_EQ(vq::ListIndexOf(vq::ListBox(), "x"), -1);
}

TEST(UtilitiesLists, SyncDateRangeKeepsStartNotAfterEnd) {
  struct Case {
    int mode;
    Date start, end;
    Date startAfter, endAfter;
  };
  const Date mar1{2008, 3, 1}, mar5{2008, 3, 5};
  const Case cases[] = {
      {1, mar5, mar1, mar5, mar5},  // start moved past the end: the end follows
      {1, mar1, mar5, mar1, mar5},  // already in order: nothing changes
      {2, mar5, mar1, mar1, mar1},  // end moved before the start: the start follows
      {2, mar1, mar5, mar1, mar5},
      {1, mar1, mar1, mar1, mar1},
      {0, mar5, mar1, mar5, mar1},  // other modes do nothing
      {3, mar5, mar1, mar5, mar1},
  };
  for (const auto& c : cases) {
    // Fresh pickers per case keep one case's values out of the next. Equal dates are left as they
    // are.
    DatePicker start("DTOrderDate", 0), end("DTOrderDate", 1);
    start.setValue(c.start);
    end.setValue(c.end);
    vq::SyncDateRange(start, end, c.mode);
    EXPECT_EQ(start.value(), c.startAfter) << "mode " << c.mode << " " << c.start.text() << ".." << c.end.text();
    EXPECT_EQ(end.value(), c.endAfter) << "mode " << c.mode << " " << c.start.text() << ".." << c.end.text();
  }
}

// --- Taking report queries apart -----------------------------------------------------------------

const std::string kOrderQuery =
    "Select A.Order_ID As [单号], B.Goods_No As [货号] From [Orders] A INNER JOIN [OrderGoods] B ON "
    "A.Order_ID=B.Order_ID LEFT JOIN [Goods] ON [Goods].Goods_No=B.Goods_No\r\nwhere A.Posted=1 "
    "Group By A.Order_ID, B.Goods_No ";

TEST(UtilitiesFindWord, FindsWholeWordsAwayFromTheEdges) {
  struct Case {
    std::string text;
    const char* word;
    int start;
    const char* tail;  // how the text goes on from the position found; nullptr for -1
  };
  const Case cases[] = {
      {kOrderQuery, "from", 0, "From [Orders] A"},
      {kOrderQuery, "WHERE", 0, "where A.Posted=1"},  // after CR LF
      {kOrderQuery, "group by", 0, "Group By A.Order_ID"},
      {kOrderQuery, "from", 60, nullptr},  // start after the only "From"
      {kOrderQuery, "order", 0, nullptr},  // only inside names
      {"select * from t where x nowhere y", "where", 0, "where x nowhere y"},
      {"select a from t nowhere x", "where", 0, nullptr},
      {"from t where x=1", "from", 0, nullptr},          // never in the first two characters
      {" from t where x=1", "from", 0, nullptr},
      {"  from t where x=1", "from", 0, "from t where x=1"},
      {"select a from t where ", "where", 0, nullptr},  // the blank after it is the last character
      {"select a from t where", "where", 0, nullptr},
      {"select a from t where  ", "where", 0, "where  "},
      {"select a\nfrom\nt", "from", 0, "from\nt"},
      {"select a\tfrom t", "from", 0, nullptr},  // a tab is no word break
      {"select a from t where x from y", "from", 10, "from y"},
      {"select a from t", "", 0, nullptr},
      {"", "from", 0, nullptr},
  };
  for (const auto& c : cases) {
    // The search ignores case, starts at the given 0-based position and returns the 0-based match.
    // A match counts only when a blank, CR or LF comes before it and after it, and it cannot begin
    // in the first two characters. At least one more character must follow that break, so "where "
    // at the very end is missed while "where  " is found. The space inside "group by" is matched
    // as written.
    const int pos = vq::FindWord(c.text, c.word, c.start);
    if (c.tail == nullptr) {
      EXPECT_EQ(pos, -1) << c.text << " / " << c.word;
    } else {
      ASSERT_GE(pos, 0) << c.text << " / " << c.word;
      EXPECT_TRUE(std::string_view(c.text).substr(static_cast<size_t>(pos)).starts_with(c.tail))
          << c.text << " / " << c.word << " found at " << pos;
    }
  }
}

TEST(UtilitiesFindWord, PositionsSplitTheQueryIntoItsParts) {
  // Each search starts where the previous part was found. The select list is then everything
  // before from, and the where part runs up to group by.
  const int from = vq::FindWord(kOrderQuery, "from", 0);
  const int where = vq::FindWord(kOrderQuery, "where", from);
  const int group = vq::FindWord(kOrderQuery, "group by", where);
  EXPECT_EQ(kOrderQuery.substr(0, from), "Select A.Order_ID As [单号], B.Goods_No As [货号] ");
  EXPECT_EQ(kOrderQuery.substr(where, group - where), "where A.Posted=1 ");
  EXPECT_EQ(kOrderQuery.substr(group), "Group By A.Order_ID, B.Goods_No ");
}

TEST(UtilitiesFindQualifiedName, FindsTheBracketedNameEndingInTheWord) {
  struct Case {
    std::string text;
    const char* word;
    std::string expected;
  };
  auto repeat = [](const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const std::string x48(48, 'x'), x49(49, 'x'), shop30 = repeat("店", 30);
  const Case cases[] = {
      {kOrderQuery, "goods]", "[OrderGoods]"},
      {kOrderQuery, "GOODS]", "[OrderGoods]"},  // the text keeps its own case
      {kOrderQuery, "detail]", ""},
      {"From [Goods] LEFT JOIN [Goods] ON x", "goods]", ""},  // the bare name is passed over
      {"From [PurchaseGoods] P LEFT JOIN [Goods] G ON P.Goods_No=G.Goods_No WHERE 1=1", "goods]",
       "[PurchaseGoods]"},
      {"FROM [Stock] LEFT JOIN [WareInDetail] D ON D.ID=[Stock].ID", "detail]", "[WareInDetail]"},
      // No "[" within 49 characters: the search goes on to the next occurrence.
      {"From Orders" + std::string(60, 'x') + "goods] JOIN [ShopGoods] ON 1=1", "goods]", "[ShopGoods]"},
      {"From [" + x48 + "goods]", "goods]", "[" + x48 + "goods]"},
      {"From [" + x49 + "goods]", "goods]", ""},
      // Counted in characters, not bytes: 30 Chinese characters are 90 bytes.
      {"From [" + shop30 + "Goods] A", "goods]", "[" + shop30 + "Goods]"},
      {"goods] x", "goods]", ""},
  };
  // The word is searched for without case and then a "[" is looked for before it. With 48 x the
  // bracket is the 49th character back and is found; with 49 it is the 50th, so the result is
  // empty. A match that is just the bare "[Goods]" is passed over, and a word at the very start
  // has no bracket before it.
  for (const auto& c : cases) EXPECT_EQ(vq::FindQualifiedName(c.text, c.word), c.expected) << c.text;
}

// --- Packing-list criteria -------------------------------------------------------------------------

TEST(UtilitiesSelectionClause, EveryKindInBothModes) {
  struct Case {
    int kind;
    int mode;
    const char* alias;
    const char* expected;
  };
  // Mode 1 opens with WHERE and mode 2 with AND. Kinds 1 to 4 and 7 test a column against the same
  // column of the given table, kind 5 tests Posted and kind 6 tests Flag. A non-empty alias is
  // prefixed with a dot. Any other kind or mode gives an empty string.
  const Case cases[] = {
      {1, 1, "", " WHERE (Goods_no IN (SELECT Goods_no FROM ##t))"},
      {1, 2, "P", " AND (P.Goods_no IN (SELECT Goods_no FROM ##t))"},
      {2, 1, "", " WHERE (Customer_id IN (SELECT Customer_id FROM ##t))"},
      {2, 2, "P", " AND (P.Customer_id IN (SELECT Customer_id FROM ##t))"},
      {3, 1, "E", " WHERE (E.Warehouse_No IN (SELECT Warehouse_No FROM ##t))"},
      {3, 2, "", " AND (Warehouse_No IN (SELECT Warehouse_No FROM ##t))"},
      {4, 1, "", " WHERE (BuisnessManID IN (SELECT BuisnessManID FROM ##t))"},
      {4, 2, "P", " AND (P.BuisnessManID IN (SELECT BuisnessManID FROM ##t))"},
      {5, 1, "", " WHERE (Posted = 1)"},
      {5, 2, "P", " AND (P.Posted = 1)"},
      {6, 1, "P", " WHERE (P.Flag = 0)"},
      {6, 2, "", " AND (Flag = 0)"},
      {7, 1, "", " WHERE (Supply_No IN (SELECT Supply_No FROM ##t))"},
      {7, 2, "P", " AND (P.Supply_No IN (SELECT Supply_No FROM ##t))"},
      {1, 3, "P", ""},
      {5, 0, "", ""},
      {0, 1, "", ""},
      {8, 2, "P", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vq::SelectionClause(c.kind, "##t", c.mode, c.alias), c.expected)
        << "kind " << c.kind << " mode " << c.mode << " alias " << c.alias;
}

}  // namespace
