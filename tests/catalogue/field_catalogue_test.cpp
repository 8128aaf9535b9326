// The output-field catalogue: which fields a report type offers to whom, and how chosen
// captions become the SELECT list and the output columns.
#include <gtest/gtest.h>

#include "catalogue/field_catalogue.h"
#include "catalogue/output_catalogue.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

using vq::state;

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : "|") + s;
  return out;
}

// Fixture giving each test a fresh global query state, a recording sink in place of real message
// boxes, and a cQuery host on the demo database; TearDown undoes these steps in reverse order, so
// no state carries into the next test.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
    host_ = std::make_unique<vq::cQuery>();
    // The host must exist before this call, because useDatabase hands the connection to it through
    // SetConn.
    useDatabase(testing_support::demoDatabase());
  }
  void TearDown() override {
    host_.reset();
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  // Opens the SQLite file and gives the connection to the host as a shared pointer; tests call
  // this again to switch the host to a modified copy of the database.
  void useDatabase(const std::string& path) { host_->SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path))); }
  // The captions the field list offers to `user` for `type`, as the query window loads them.
  std::string offered(int type, const std::string& user, int edition = 1, bool league = false) {
    host_->RptType(type);  // title and goods-fields mark, as a host sets them
    host_->IsLeague(league);
    state().Edition = static_cast<std::int16_t>(edition);
    state().UserNo = user;
    vq::ListBox list;
    // Fills state().OutPutFields and the list box for the settings above; a false return means a
    // loader failed, and the test still goes on with whatever was loaded.
    EXPECT_TRUE(vq::Set_frmameOutputFields(list)) << type;
    std::vector<std::string> own;
    // Only the type's own fields are returned, while the whole list box, which also holds the
    // goods fields, is kept in lastList_ for tests that look at it.
    for (const auto& f : state().OutPutFields) own.push_back(f.caption);
    lastList_ = list.items();
    return joined(own);
  }
  std::unique_ptr<vq::cQuery> host_;
  std::vector<std::string> lastList_;
  vq::RecordingDialogs dialogs_;
};

TEST_F(Catalogue, QuantitySumAddsTheSizeColumnsWithoutTablePrefix) {
  // QuantitySum(0) gives an empty string, and QuantitySum(2) joins one IsNull term per size
  // column, S1 and S2, with " + ", each term ending in a space.
  EXPECT_EQ(vq::QuantitySum(0), "");
  EXPECT_EQ(vq::QuantitySum(2), "IsNull(S1 ,0)  + IsNull(S2 ,0) ");
  // An Own row carries its whole expression in the fourth member, and fieldExpression replaces %Q
  // with the sum passed in; with 3 the three terms S1 to S3 appear inside the brackets.
  vq::FieldRow amount{"订货金额", vq::Form::Own, "", "SUM((%Q) * IsNull([OrderGoods].[Unitprice],0))", vq::Numeric};
  EXPECT_EQ(vq::fieldExpression(amount, vq::QuantitySum(3)),
            "SUM((IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0) ) * IsNull([OrderGoods].[Unitprice],0))");
  // The other forms take a column from the third member: Text wraps it in IsNull(…,''), Zero wraps
  // it in IsNull(…,0), and AsIs leaves it unchanged.
  vq::FieldRow text{"店铺编号", vq::Form::Text, "[Customer].[Customer_Id]"};
  vq::FieldRow zero{"吊牌价", vq::Form::Zero, "[Goods].[UnitPrice]"};
  vq::FieldRow asIs{"备注", vq::Form::AsIs, "CAST([Orders].[Remark] AS VarChar(200))"};
  EXPECT_EQ(vq::fieldExpression(text, ""), "IsNull([Customer].[Customer_Id],'')");
  EXPECT_EQ(vq::fieldExpression(zero, ""), "IsNull([Goods].[UnitPrice],0)");
  EXPECT_EQ(vq::fieldExpression(asIs, ""), "CAST([Orders].[Remark] AS VarChar(200))");
}

TEST_F(Catalogue, OrderReportForAdminAndForAUserWithoutPriceRights) {
  const std::string common =
      "店铺编号|店铺名称|区域|组别|经营方式|地址|电话|传真|联系人|订单日期|订货单|手工单号|订货类型|币种|方式|备注|货号|"
      "货品名称|交货日期|说明|颜色编号|颜色说明|内长|数量|吊牌价";
  // admin gets the 25 common captions followed by five price captions, and viewer, without price
  // rights, gets exactly the 25, which is why the goods attributes in lastList_ start at index 25
  // after the viewer call.
  EXPECT_EQ(offered(1, "admin"), common + "|折扣|订货价|订货金额|不含税价|不含税金额");
  EXPECT_EQ(offered(1, "viewer"), common);
  // The field list holds the goods attributes after the own fields, without price-gated ones.
  EXPECT_EQ(joined(std::vector<std::string>(lastList_.begin() + 25, lastList_.end())),
            "类别|系列|年份|季节|品牌|面料|款型|项目|授权|上货日期|性别|厂家编号|供应商编号|单位|属性|货品性质|货品备注|"
            "货品期货价|货品补货价|货品铺货价|货品买断价");
  // clerk holds the order-price right; his tax-price row only allows posting.
  EXPECT_EQ(offered(1, "clerk"), common + "|折扣|订货价|订货金额");
}

TEST_F(Catalogue, GatesOfRightsOptionsColumnsAndEditions) {
  struct Case {
    int type;
    const char* user;
    int edition;
    const char* present;  // captions that must be offered, '|'-separated
    const char* absent;   // captions that must not be
  };
  // Edition decides between the 对应… captions and 仓库调出单 for types 12 and 13, so one type offers
  // different fields in edition 0 and edition 1.
  const Case cases[] = {
      {3, "admin", 1, "折扣|采购价格|采购金额|物料价|物料金额|外币|外币金额", ""},
      {3, "viewer", 1, "外币|外币金额", "吊牌价|折扣|采购价格|物料价|物料金额|不含税价"},
      {4, "admin", 1, "货号性质|物料价|金额", ""},
      {6, "viewer", 1, "货品性质|吊牌价", ""},
      {14, "admin", 1, "货品性质|不含税价", ""},
      {19, "admin", 1, "采购价|金额|物料价|物料金额", ""},
      {19, "clerk", 1, "吊牌价", "采购价|金额|物料价|物料金额|不含税价"},
      {12, "admin", 1, "对应装箱单|对应调出通知", ""},
      {12, "admin", 0, "", "对应装箱单|对应调出通知"},
      {13, "admin", 1, "对应仓库调出|对应调出通知", "仓库调出单"},
      {13, "admin", 0, "仓库调出单", "对应仓库调出|对应调出通知"},
      {290, "viewer", 1, "折扣", "订货价|订货金额"},
  };
  for (const Case& c : cases) {
    // Wrapping the list in '|' at both ends lets each caption match only as a whole "|caption|"
    // item, never inside a longer caption.
    std::string list = "|" + offered(c.type, c.user, c.edition) + "|";
    for (const std::string& cap : {std::string(c.present)}) {
      std::stringstream in(cap);
      std::string one;
      // Empty pieces, such as those from an empty present string, are skipped, so a case with ""
      // checks nothing on that side.
      while (std::getline(in, one, '|'))
        if (!one.empty()) {
          EXPECT_NE(list.find("|" + one + "|"), std::string::npos) << c.type << " " << c.user << " lacks " << one;
        }
    }
    // The absent captions are split the same way, and each must be missing from the list.
    std::stringstream in(c.absent);
    std::string one;
    while (std::getline(in, one, '|'))
      if (!one.empty()) {
        EXPECT_EQ(list.find("|" + one + "|"), std::string::npos) << c.type << " " << c.user << " offers " << one;
      }
  }
}

TEST_F(Catalogue, OptionAndOptionalColumnVariantsOfTheHostDatabase) {
  // Switches the host to a copy of the demo database in which the EnableMaterialPrice option is
  // '0' and PuReceipt has no GoodsType column.
  useDatabase(testing_support::copyDatabase(testing_support::demoDatabase(), "catalogue-variant",
                                            "UPDATE Options SET Data='0' WHERE Name='EnableMaterialPrice';"
                                            "ALTER TABLE PuReceipt DROP COLUMN GoodsType;"));
  // On this copy none of types 3, 4 and 19 offers the two material-price captions, even to admin.
  for (int type : {3, 4, 19}) {
    std::string list = "|" + offered(type, "admin") + "|";
    EXPECT_EQ(list.find("|物料价|"), std::string::npos) << type;
    EXPECT_EQ(list.find("|物料金额|"), std::string::npos) << type;
  }
  // Type 4 offers 货号性质 on the demo database, as the gates test shows, but not on this copy.
  EXPECT_EQ(("|" + offered(4, "admin") + "|").find("|货号性质|"), std::string::npos);
}

TEST_F(Catalogue, GoodsFieldsAvoidDuplicatesButKeepTheGoodsTypeTwin) {
  offered(3, "admin");  // purchases have their own 供应商编号 and 单位
  std::string goods;
  for (const auto& f : state().GoodsOutPutFields) goods += "|" + f.caption;
  goods += "|";
  // Among the goods fields of type 3, 供应商编号 comes back as 供应商编号(货品), while 单位 is left out
  // altogether.
  EXPECT_NE(goods.find("|供应商编号(货品)|"), std::string::npos);
  EXPECT_EQ(goods.find("|单位|"), std::string::npos);
  EXPECT_NE(goods.find("|吊牌价2|"), std::string::npos);
  EXPECT_NE(goods.find("|计划成本-成本额|"), std::string::npos);

  offered(6, "admin");
  // Type 6 has 货品性质 both as its own field and as a goods field, so the list box shows it twice.
  EXPECT_EQ(std::count(lastList_.begin(), lastList_.end(), "货品性质"), 2);
  std::string list = vq::BuildFieldList({"货品性质"}, state().OutPutFields);
  EXPECT_EQ(list, "IsNull([Arrival].[GoodsType],'') As [货品性质],AAAATEST");  // the type's own field wins

  offered(35, "admin");  // the goods report describes goods itself: no goods fields
  EXPECT_EQ(std::count(lastList_.begin(), lastList_.end(), "类别"), 1);
}

TEST_F(Catalogue, BuildFieldListOrdersDescriptiveBeforeNumericAndSkipsTheUnknown) {
  offered(1, "admin");
  // Unknown captions such as nosuch and DICTCOLOR are dropped; the descriptive captions keep their
  // chosen order and the numeric 数量 moves behind them, although it was chosen first; every list
  // ends with ",AAAATEST".
  std::string list = vq::BuildFieldList({"数量", "nosuch", "店铺编号", "颜色说明", "颜色编号", "DICTCOLOR", "品牌"}, state().OutPutFields);
  EXPECT_EQ(list,
            "IsNull([Customer].[Customer_Id],'') As [店铺编号],"
            "CASE WHEN IsNull([DictGoodsColor].[ColorID],'')='' THEN IsNull([DictColor].[Color],'') ELSE "
            "IsNull([DictGoodsColor].[Color],'') END As [颜色说明],"
            "IsNull([DictGoodsColor].[ColorID],[DictColor].[ColorID]) As [颜色编号],"
            "IsNull([Goods].[Brand],'') As [品牌],"
            "SUM(IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0)  + IsNull(S4 ,0)  + IsNull(S5 ,0)  + IsNull(S6 ,0)  + "
            "IsNull(S7 ,0)  + IsNull(S8 ,0)  + IsNull(S9 ,0)  + IsNull(S10 ,0) )  As [数量],AAAATEST");
  // The same call fills OutputColumns with one entry per recognised caption, five here, in SELECT
  // order, each holding an expression, group columns and a kind.
  const auto& cols = state().OutputColumns;
  ASSERT_EQ(cols.size(), 5u);
  EXPECT_EQ(cols[1].caption, "颜色说明");
  // A column's expression can differ from its SELECT text: the colour caption keeps only the
  // [DictColor] part, while its group list names every column that the CASE reads.
  EXPECT_EQ(cols[1].expression, "IsNull([DictColor].[Color],'')");
  EXPECT_EQ(cols[1].groupColumns, "[DictColor].[Color],[DictGoodsColor].[ColorID],[DictGoodsColor].[Color] ");
  EXPECT_EQ(cols[2].groupColumns, "[DictColor].[ColorID],[DictGoodsColor].[ColorID] ");
  // 数量, the numeric column placed last, has kind "2".
  EXPECT_EQ(cols[4].kind, "2");
  // With no recognised caption the SELECT list is only the trailing item, and OutputColumns is
  // emptied rather than kept from the previous call.
  EXPECT_EQ(vq::BuildFieldList({"nothing"}, state().OutPutFields), "AAAATEST");
  EXPECT_TRUE(state().OutputColumns.empty());
  // Latin letters of a caption match without regard to case.
  offered(34, "admin");
  // Both spellings find the same index, and the index is at least 0, so the lookup really found a
  // row.
  EXPECT_EQ(vq::FindFieldRow(state().OutPutFields, "vip卡号"), vq::FindFieldRow(state().OutPutFields, "VIP卡号"));
  EXPECT_GE(vq::FindFieldRow(state().OutPutFields, "vip卡号"), 0);
}

TEST_F(Catalogue, GoodsJoinSplitsAtWholeWordsAndAddsTheGoodsJoins) {
  offered(1, "admin");
  const std::string q = "Select a As [x] From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] "
                        "INNER JOIN [orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID]  WHERE  [Orders].[Posted]=1 ";
  // With 1 as the second argument the select list becomes [OrderGoods].[Goods_No], and the only
  // other change is a line break before From and before WHERE.
  EXPECT_EQ(vq::GoodsJoin(q, 1),
            "SELECT [OrderGoods].[Goods_No] \r\nFrom [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = "
            "[OrderGoods].[OrderID] INNER JOIN [orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID]  "
            "\r\nWHERE  [Orders].[Posted]=1 ");
  // With 0 the select list stays, and the colour and plan LEFT JOINs go after the last join, keyed
  // on [orderDetail] spelled as in the query; the result ends in an extra \r\n.
  EXPECT_EQ(vq::GoodsJoin(q, 0),
            "Select a As [x] \r\nFrom [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] "
            "INNER JOIN [orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID]  "
            " LEFT JOIN [DictGoodsColor] ON [DictGoodsColor].[ColorID]=[orderDetail].[ColorID] And "
            "[DictGoodsColor].[Goods_No]=[OrderGoods].[Goods_No]  LEFT JOIN [Plan] ON [Plan].[Goods_No]=[OrderGoods].[Goods_No] "
            "\r\nWHERE  [Orders].[Posted]=1 \r\n");
  // A price report gets the planned-cost join only; a type without goods fields gets nothing.
  state().ReportType = 40;
  // Report type 40 gets only the [Plan] join, keyed on [Price]; with no WHERE the line breaks are
  // still added, which gives the doubled \r\n at the end.
  EXPECT_EQ(vq::GoodsJoin("Select x From [Price]", 0), "Select x \r\nFrom [Price] LEFT JOIN [Plan] ON [Plan].[Goods_No]=[Price].[Goods_No] \r\n\r\n");
  // Clearing HasGoodsFields drops every join, but the line breaks remain.
  state().HasGoodsFields = false;
  EXPECT_EQ(vq::GoodsJoin("Select x From [Price]", 0), "Select x \r\nFrom [Price]\r\n\r\n");
}

TEST_F(Catalogue, AFailingRoutineShowsTheBoxNamedAfterTheLoader) {
  // No detail tables: the host cannot say how many size columns there are.
  useDatabase(testing_support::makeDatabase("catalogue-nosizes", "CREATE TABLE RightAdd (UserNo VARCHAR(9));"));
  state().ReportType = 27;  // payments: built by Get_OutPutFields1
  vq::ListBox list;
  EXPECT_FALSE(vq::Set_frmameOutputFields(list));
  // The failure shows exactly one box, titled after the outer routine, whose text names the inner
  // routine and GetSizeCount.
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_EQ(dialogs_.shown()[0].title, "Set_frmameOutputFields");
  EXPECT_NE(dialogs_.shown()[0].text.find("错误源:Velquist.Database --> Get_OutPutFields1[1]"), std::string::npos)
      << dialogs_.shown()[0].text;
  EXPECT_NE(dialogs_.shown()[0].text.find("GetSizeCount"), std::string::npos);
  // Nothing is put into the list box when loading fails.
  EXPECT_EQ(list.listCount(), 0);
}

TEST_F(Catalogue, ChosenFieldsLeaveTheAvailableListAndSavedCaptionsAreRecognised) {
  offered(3, "admin");
  vq::ListBox available, chosen;
  available.setItems({"采购单号", "数量", "品牌", "货号"});
  // Chosen items are matched after their spaces are trimmed, so " 数量 " still removes 数量, and the
  // remaining available items keep their order.
  chosen.setItems({" 数量 ", "货号"});
  vq::RemoveChosenFields(available, chosen);
  EXPECT_EQ(joined(available.items()), "采购单号|品牌");
  // The check covers the own fields and the goods fields of the type loaded last.
  EXPECT_TRUE(vq::IsCatalogueCaption("采购单号"));
  EXPECT_TRUE(vq::IsCatalogueCaption("供应商编号(货品)"));  // a goods field
  EXPECT_FALSE(vq::IsCatalogueCaption("物料金额 "));       // exactly the caption only
  // HasMainCaption looks only at the type's own fields: 单位 is one of them for type 3, and 品牌 is
  // not.
  EXPECT_TRUE(vq::HasMainCaption("单位"));
  EXPECT_FALSE(vq::HasMainCaption("品牌"));
  offered(3, "viewer");  // a right withdrawn: the saved caption is no longer offered
  EXPECT_FALSE(vq::IsCatalogueCaption("采购金额"));
}

TEST_F(Catalogue, TypesWithoutFieldsOfferNothing) {
  offered(1, "admin");
  EXPECT_EQ(offered(15, "admin"), "");  // never the order fields shown before
  // An unknown type number also offers nothing, and Set_frmameOutputFields still returns true for
  // it, as offered expects.
  EXPECT_EQ(offered(9999, "admin"), "");
}

// Sends every row of all six families to the SQLite backend, once as a SELECT of its expression
// and once as a GROUP BY of its non-empty group list; a throw from nativeText counts as rejection.
TEST_F(Catalogue, EveryExpressionAndGroupListIsUnderstoodByTheEmbeddedBackend) {
  auto& conn = state().conn();
  // Ten size columns, S1 to S10, take the place of %Q in Own rows.
  std::string sum = vq::QuantitySum(10);
  int checked = 0;
  for (auto family : {vq::ordersPurchasingFields, vq::warehouseDistributionFields, vq::shopDocumentFields,
                      vq::priceFields, vq::financeFields, vq::masterDataFields}) {
    for (const vq::TypeFields& t : family()) {
      for (const vq::FieldRow& row : t.rows) {
        std::string expr = vq::fieldExpression(row, sum);
        EXPECT_NO_THROW(conn.nativeText("SELECT " + expr + " As [x]")) << t.type << " " << row.caption << ": " << expr;
        // group is a C string, and an empty one means the row has no group list.
        if (*row.group) {
          EXPECT_NO_THROW(conn.nativeText("SELECT 1 GROUP BY " + std::string(row.group))) << t.type << " " << row.caption;
        }
        ++checked;
      }
    }
  }
  // The total pins the size of the catalogue, so adding or removing a row means changing this
  // number.
  EXPECT_EQ(checked, 2105);
}

}  // namespace
