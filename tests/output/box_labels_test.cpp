// Box labels of type 60: the goods lines and total of a box against the box's own rows, the
// pages of a label, the label run over the dialog's date ranges and its per-label failures.
#include "output/box_labels.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "platform/print/barcode.h"
#include "support/database.h"

namespace {

using vq::state;

class BoxLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    use(testing_support::demoDatabase());
  }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  void use(const std::string& path) {
    conn_ = std::shared_ptr<db::Connection>(db::openSqlite(path));
    state().Conn = state().Conn2 = conn_;
  }
  // Boxes created from `from` to `to`, as the date page's first range sets them.
  void createdBetween(const std::string& from, const std::string& to) {
    form_.chk_DeliverDate.value = 1;
    form_.DTDeliver[0].setValue(*vq::Date::fromText(from));
    form_.DTDeliver[1].setValue(*vq::Date::fromText(to));
  }
  double scalar(const std::string& sql) {
    auto rs = conn_->open(sql);
    return rs->field(0).toReal();
  }

  vq::RecordingDialogs dialogs_;
  std::shared_ptr<db::Connection> conn_;
  vq::frmSearch form_;
};

TEST_F(BoxLabels, LinesAndTotalOfABox) {
  vq::BoxLabel label = vq::BuildBoxLabel(form_, "XH2025010001");
  EXPECT_EQ(label.manualId, "SG884466");
  EXPECT_EQ(label.remark, "含赠品");
  EXPECT_EQ(label.total, scalar("SELECT SUM(IsNull(S1,0)+IsNull(S2,0)+IsNull(S3,0)+IsNull(S4,0)+IsNull(S5,0)+"
                                "IsNull(S6,0)+IsNull(S7,0)+IsNull(S8,0)+IsNull(S9,0)+IsNull(S10,0)) FROM BoxDetail "
                                "WHERE BoxNo='XH2025010001'"));
  EXPECT_EQ(label.total, 189);
  // Per goods an empty line and a heading with that goods' size names; one line per colour;
  // zero quantities print as blanks.
  ASSERT_EQ(label.lines.size(), 4u * 2 + 6);
  EXPECT_EQ(label.lines[0], "");
  EXPECT_EQ(label.lines[1],
            "货号            颜色编号 颜色名称       S    M    L   XL  XXL XXXL                      合计");
  EXPECT_EQ(label.lines[2],
            "25A-TX-0041     02       珍珠白色      11    1         2                                  14");
  EXPECT_EQ(label.lines[3],
            "25A-TX-0041     04       藏青           3    3        10   12    2                        30");
  EXPECT_EQ(label.lines[4], "");
  EXPECT_EQ(label.lines[5].rfind("货号            颜色编号 颜色名称      27   28", 0), 0u);
}

TEST_F(BoxLabels, ChosenGoodsRestrictTheLines) {
  state().SelGoodsTable = "##SelGoodsLabels";
  conn_->execute("SELECT TOP 0 Goods_No INTO [##SelGoodsLabels] FROM Goods");
  form_.ListSelProduct.addItem("25S-YD-0027    运动短裤");
  vq::BoxLabel label = vq::BuildBoxLabel(form_, "XH2025010001");
  ASSERT_EQ(label.lines.size(), 4u);
  EXPECT_EQ(label.lines[2].substr(0, 11), "25S-YD-0027");
  EXPECT_EQ(label.total, 56 + 31);
}

TEST_F(BoxLabels, PagesOfALabel) {
  print::PageModel model;
  model.sheetWidth = 11906;
  model.sheetHeight = 16838;
  vq::BoxLabel label{"XH2025010001", "SG884466", "含赠品", {"a", "b"}, 189};
  vq::AppendBoxLabelPages(label, model);
  ASSERT_EQ(model.pages.size(), 1u);
  const print::Page& page = model.pages[0];
  EXPECT_FALSE(page.bars.empty());
  std::vector<std::string> texts;
  for (const print::PageText& text : page.texts) texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"XH2025010001", "箱号:", "XH2025010001", "手工号:", "SG884466", "说明:",
                                             "含赠品", "a", "b", "本箱合计:", "189"}));
  // The barcode starts at its box and the total stands under the last line.
  EXPECT_EQ(page.bars.front().left, 50 + 1650);
  EXPECT_EQ(page.texts[8].top, 100 + 1605 + 375 + 75);
  EXPECT_EQ(page.texts[9].top, 100 + 1605 + 2 * 375 + 120);

  // 39 lines fill a page (14,673 twips between header and footer); the 40th and the total go
  // on a second page under the same heading and barcode.
  print::PageModel longer = model;
  longer.pages.clear();
  label.lines.assign(40, "x");
  vq::AppendBoxLabelPages(label, longer);
  ASSERT_EQ(longer.pages.size(), 2u);
  EXPECT_EQ(longer.pages[1].bars.size(), longer.pages[0].bars.size());
  EXPECT_EQ(longer.pages[1].texts.size(), 7u + 1 + 2);
}

TEST_F(BoxLabels, OnePagePerBoxOfTheDateRange) {
  createdBetween("2025-01-01", "2025-01-03");  // up to midnight starting the third: two boxes
  auto labels = vq::PrintBoxLabels(form_, print::Paper{});
  ASSERT_TRUE(labels);
  EXPECT_TRUE(dialogs_.shown().empty());
  ASSERT_EQ(labels->pages.size(), 2u);
  EXPECT_EQ(labels->pages[0].texts[0].text, "XH2025010001");
  EXPECT_EQ(labels->pages[1].texts[0].text, "XH2025010002");

  createdBetween("2030-01-01", "2030-12-31");
  EXPECT_FALSE(vq::PrintBoxLabels(form_, print::Paper{}));
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].text, "没有符合条件记录!");
}

TEST_F(BoxLabels, ALabelThatFailsIsReportedAndTheOthersPrint) {
  use(testing_support::copyDatabase(testing_support::demoDatabase(), "box-labels-bad-number",
                                    "INSERT INTO Boxes (BoxNo, Input_Date) VALUES ('XH箱2025', '2025-01-01 12:00:00');"));
  createdBetween("2025-01-01", "2025-01-03");
  auto labels = vq::PrintBoxLabels(form_, print::Paper{});
  ASSERT_TRUE(labels);
  EXPECT_EQ(labels->pages.size(), 2u);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  const auto& shown = dialogs_.shown()[0];
  EXPECT_EQ(shown.text.rfind("打印箱唛出错,请重试!\r\n\r\n错误源:", 0), 0u) << shown.text;
  EXPECT_NE(shown.text.find("\r\n错误编号:"), std::string::npos);
  EXPECT_NE(shown.text.find("\r\n错误描述:barcode: "), std::string::npos) << shown.text;
  EXPECT_EQ(shown.title, "");
  EXPECT_EQ(shown.buttons, vq::MessageButtons::Ok);
}

TEST(Code128, BarsOfASymbol) {
  // Start B, "A" (value 33), check value (104 + 33) mod 103 = 34, stop: 11 + 11 + 11 + 13 modules.
  print::Code128Symbol symbol = print::EncodeCode128("A");
  EXPECT_EQ(symbol.modules, 46);
  // Start B is 11010010000: bars of 2, 1, 1 modules at 0, 3, 6.
  ASSERT_GE(symbol.bars.size(), 3u);
  EXPECT_EQ(symbol.bars[0].start, 0);
  EXPECT_EQ(symbol.bars[0].width, 2);
  EXPECT_EQ(symbol.bars[1].start, 3);
  EXPECT_EQ(symbol.bars[2].start, 6);
  EXPECT_THROW(print::EncodeCode128("箱"), std::runtime_error);
  EXPECT_THROW(print::EncodeCode128(""), std::runtime_error);
}

}  // namespace

namespace {

// The labels of a restricted user: only boxes of his warehouses, shops and suppliers, as the
// box report shows them; a box without a shop or supplier carries none of that kind.
TEST_F(BoxLabels, ARestrictedUserGetsTheLabelsOfHisBoxesOnly) {
  const std::string outside =
      "SELECT COUNT(*) FROM Boxes WHERE BoxNo IN ({boxes}) AND ("
      "Warehouse_No NOT IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk') OR "
      "IsNull(Customer_ID,'')<>'' AND Customer_ID NOT IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk') OR "
      "IsNull(Supply_No,'')<>'' AND Supply_No NOT IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk'))";
  auto boxesOf = [&](bool restricted) {
    state().UserNo = restricted ? "clerk" : "admin";
    state().RightWareOn = state().RightCustOn = state().RightSupplyOn = restricted;
    std::string query = vq::BoxNumberQuery(form_);
    return "SELECT BoxNo FROM (" + query.substr(0, query.find(" ORDER BY")) + ") AS b";
  };
  auto count = [&](bool restricted) { return scalar("SELECT COUNT(*) FROM (" + boxesOf(restricted) + ") AS c"); };
  auto foreign = [&](bool restricted) {
    std::string sql = outside;
    return scalar(sql.replace(sql.find("{boxes}"), 7, boxesOf(restricted)));
  };
  // Three boxes wholly the clerk's, one of his with no shop; every other demo box has some
  // key outside his rights.
  use(testing_support::copyDatabase(
      testing_support::demoDatabase(), "boxes-of-clerk",
      "UPDATE Boxes SET Warehouse_No='ZC01', Customer_ID='SH0001', Supply_No='GYS001' WHERE BoxNo IN "
      "(SELECT BoxNo FROM Boxes ORDER BY BoxNo LIMIT 3);"
      "UPDATE Boxes SET Warehouse_No='HD01', Customer_ID=NULL, Supply_No='GYS002' WHERE BoxNo = "
      "(SELECT BoxNo FROM Boxes ORDER BY BoxNo LIMIT 1 OFFSET 3);"));
  EXPECT_GT(foreign(false), 0) << "the demo boxes reach beyond the clerk's rights";
  EXPECT_EQ(foreign(true), 0);
  EXPECT_EQ(count(true), 4);
  EXPECT_GT(count(false), 100);
}

}  // namespace
