// Every report of the shop documents and of prices and adjustments, run end to end on the demo
// database with all offered fields chosen, for the unrestricted admin and for the clerk, who
// holds rights for a few shops, warehouses, suppliers, brands and companies: the statement runs
// and finds rows, its quantities (or its lines, for the price lists) equal an independent count
// over the detail tables under the same rights, and the clerk never sees a shop, warehouse,
// supplier, brand or company outside his rights tables.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "query/report_run.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace {

using vq::state;

// The quantity of a detail line d.
const std::string kQuantity = [] {
  // Builds "(ISNULL(d.S1,0)+ISNULL(d.S2,0)+…+ISNULL(d.S10,0))". The "+" is left out before the
  // first term, and a size that is NULL counts as 0. The independent queries below put this in
  // place of {q}.
  std::string s;
  for (int i = 1; i <= 10; ++i) s += (i > 1 ? "+" : "") + std::string("ISNULL(d.S") + std::to_string(i) + ",0)";
  return "(" + s + ")";
}();

// What a report column shows that rights restrict.
enum class Key { Shop, ShopOfAgent, Warehouse, Supplier, Brand, Company };

// A report column whose every shown value must lie inside the clerk's rights of kind key. It is
// checked only on the clerk's run.
struct Checked {
  const char* caption;
  Key key;
};

// One report type, given to RptType, with the SQL that recounts it without the report. from ends
// in a WHERE clause, so the clerk's conditions, each starting with " AND", can be appended to it
// directly.
struct Case {
  int type;
  const char* measure;      // caption summed; nullptr: the report's lines are counted
  const char* value;        // what the independent query sums (with {q} for a line's quantity)
  const char* from;         // the detail lines the report covers, for every user
  const char* clerk;        // the further conditions of the clerk's rights; nullptr: admin only
  // Captions whose values are checked against the rights. An empty list, as for type 48, leaves
  // only the totals to be checked.
  std::vector<Checked> checked;
};

// Each rights macro joins string literals, so its column must be a literal too. It yields "column
// IN (the clerk's rows of one rights table)".
#define SHOPS(c) c " IN (SELECT Customer_ID FROM RightCust WHERE UserNo='clerk')"
#define WARES(c) c " IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk')"
#define SUPPLIERS(c) c " IN (SELECT Supply_No FROM RightSupply WHERE UserNo='clerk')"
#define COMPANIES(c) c " IN (SELECT Company_ID FROM RightCompany WHERE UserNo='clerk')"
// Carries its own leading " AND" and always names gd.Brand, so every from it is appended to must
// join Goods as gd.
#define BRANDS " AND gd.Brand IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')"
// Joins the detail line d to its goods line g on gk, g to its header h on hk, and g's goods to
// Goods gd. The join to Goods is LEFT, so lines without a Goods row still count for the admin. The
// trailing space lets a WHERE or another JOIN follow.
#define LINES(h, g, gk, d, hk) \
  " FROM " d " d JOIN " g " g ON g." gk "=d." gk " JOIN " h " h ON h." hk "=g." hk " LEFT JOIN Goods gd ON gd.Goods_No=g.Goods_No "

// For transfers, both the sending and the receiving shop must be among the clerk's rights,
// matching the two SHOPS conditions of those cases.
const std::vector<Checked> kTransfer = {{"调出店铺编号", Key::Shop}, {"调入店铺编号", Key::Shop}, {"品牌", Key::Brand}};
const std::vector<Checked> kCustomer = {{"客户编号", Key::Shop}, {"品牌", Key::Brand}};
const std::vector<Checked> kShop = {{"店铺编号", Key::Shop}, {"品牌", Key::Brand}};

// Each case runs for the admin, and again for the clerk when clerk is set. Type 16 appears twice:
// its quantity, checked for both users, and its amount, checked for the admin only.
const Case kCases[] = {
    {16, "数量", "{q}", LINES("ShopTin", "ShopTinGoods", "ShopTinGoodsID", "ShopTinDetail", "ShopTinID") "WHERE h.Type=2",
     " AND " SHOPS("h.TinShop") " AND " SHOPS("h.ToutShop") BRANDS, kTransfer},
    // The transfer price is that of the sending document's line of the same goods.
    {16, "调入金额", "{q}*ISNULL(o.InPrice,0)",
     LINES("ShopTin", "ShopTinGoods", "ShopTinGoodsID", "ShopTinDetail", "ShopTinID")
     "LEFT JOIN ShopToutGoods o ON o.ShopTOutID=h.ShopTOutID AND o.Goods_No=g.Goods_No WHERE h.Type=2",
     nullptr, kTransfer},
    {17, "数量", "{q}", LINES("ShopTOut", "ShopToutGoods", "ShopTOutGoodsID", "ShopTOutDetail", "ShopTOutID") "WHERE 1=1",
     " AND " SHOPS("h.TinShop") " AND " SHOPS("h.ToutShop") BRANDS, kTransfer},
    {18, "数量", "{q}",
     LINES("ShopApplyOut", "ShopApplyOutGoods", "ShopApplyOutGoodsID", "ShopApplyOutDetail", "ShopApplyOutID") "WHERE 1=1",
     " AND " SHOPS("h.TinShop") " AND " SHOPS("h.ToutShop") BRANDS, kTransfer},
    {210, "数量", "{q}", LINES("ShopMove", "ShopMoveGoods", "ShopMoveGoodsID", "ShopMoveDetail", "ShopMoveID") "WHERE 1=1",
     " AND " SHOPS("h.TinShop") " AND " SHOPS("h.ToutShop") BRANDS, kTransfer},
    {21, "数量", "{q}", LINES("[Check]", "CheckGoods", "CheckGoodsID", "CheckDetail", "CheckID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") BRANDS, kCustomer},
    {23, "数量", "{q}", LINES("ShopTin", "ShopTinGoods", "ShopTinGoodsID", "ShopTinDetail", "ShopTinID") "WHERE h.Type=1",
     " AND " SHOPS("h.TinShop") " AND " WARES("h.FmWarehouse_No") BRANDS,
     {{"收货店铺编号", Key::Shop}, {"出货仓库", Key::Warehouse}, {"品牌", Key::Brand}}},
    {24, "数量", "{q}", LINES("PuReceipt", "PuReceiptGoods", "PuReceiptGoodsID", "PuReceiptDetail", "PuReceiptID") "WHERE h.Type=3",
     " AND " SHOPS("h.Customer_ID") " AND " WARES("h.WareHouse_No") BRANDS, kShop},
    {25, "数量", "{q}", LINES("Renotice", "RenoticeGoods", "RenoticeGoodsID", "RenoticeDetail", "RenoticeID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") " AND " WARES("h.WareHouse_No") BRANDS,
     {{"客户编号", Key::Shop}, {"退货仓库", Key::Warehouse}, {"品牌", Key::Brand}}},
    {26, "数量", "{q}",
     LINES("DealeReturn", "DealeReturnGoods", "DealeReturnGoodsID", "DealeReturnDetail", "DealeReturnID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") " AND " WARES("h.WareHouse_No") BRANDS,
     {{"客户编号", Key::Shop}, {"退货仓库", Key::Warehouse}, {"品牌", Key::Brand}}},
    {36, "数量", "{q}", " FROM HCStockDetail d JOIN HCStock h ON h.StockCode=d.StockCode LEFT JOIN Goods gd ON gd.Goods_No=h.Goods_No WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") BRANDS, kShop},
    {39, "盘点数量", "{q}", LINES("PdStock", "PdStockGoods", "PdStockGoodsID", "PdStockDetail", "PdStockID") "WHERE h.Type=2",
     " AND " SHOPS("h.Customer_ID") BRANDS, kShop},
    {1000, "数量", "{q}", LINES("ScBackstore", "ScBackstoreGoods", "BackGoodsID", "ScBackstoreDetail", "BackID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") BRANDS, kCustomer},
    {1010, "数量", "{q}", LINES("ScBackfactory", "ScBackfactoryGoods", "BackGoodsID", "ScBackfactoryDetail", "BackID") "WHERE 1=1",
     " AND " SUPPLIERS("h.Supply_No") BRANDS, {{"供应商编号", Key::Supplier}, {"品牌", Key::Brand}}},
    {1020, "数量", "{q}", LINES("ScReturnCust", "ScReturnCustGoods", "ReturnGoodsID", "ScReturnCustDetail", "ReturnID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") BRANDS, kCustomer},
    {1030, "数量", "{q}", LINES("ScReturnStore", "ScReturnStoreGoods", "ReturnGoodsID", "ScReturnStoreDetail", "ReturnID") "WHERE 1=1",
     " AND " SUPPLIERS("h.Supply_No") BRANDS, {{"供应商编号", Key::Supplier}, {"品牌", Key::Brand}}},
    {1040, "数量", "{q}", LINES("ScRushAcctCust", "ScRushAcctCustGoods", "RushGoodsID", "ScRushAcctCustDetail", "RushID") "WHERE 1=1",
     " AND " SHOPS("h.Customer_ID") BRANDS, kCustomer},
    {1050, "数量", "{q}", LINES("ScRushAcctStore", "ScRushAcctStoreGoods", "RushGoodsID", "ScRushAcctStoreDetail", "RushID") "WHERE 1=1",
     " AND " SUPPLIERS("h.Supply_No") BRANDS, {{"供应商编号", Key::Supplier}, {"品牌", Key::Brand}}},
    // An exchange adjustment lists each of its goods lines once per customer of the adjustment.
    {220, nullptr, nullptr,
     " FROM RGAdjust h JOIN RGAdjustCust c ON c.AdjustID=h.AdjustID JOIN RGAdjustGoods g ON g.AdjustID=h.AdjustID "
     "JOIN Customer cu ON cu.Customer_ID=c.Customer_ID JOIN Goods gd ON gd.Goods_No=g.Goods_No WHERE 1=1",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
    {40, nullptr, nullptr, " FROM Price p LEFT JOIN Goods gd ON gd.Goods_No=p.Goods_No WHERE 1=1",
     " AND " SHOPS("p.Customer_ID") BRANDS, kShop},
    // Second-level agents are seen with the shop they belong to.
    {42, nullptr, nullptr,
     " FROM SecPrice p LEFT JOIN SecCustomer s ON s.SecCustomer_ID=p.SecCustomer_ID LEFT JOIN Goods gd ON gd.Goods_No=p.Goods_No "
     "WHERE 1=1",
     " AND " SHOPS("s.Customer_ID") BRANDS, {{"代理编号", Key::ShopOfAgent}}},
    {48, nullptr, nullptr, " FROM [Plan] p JOIN Goods gd ON gd.Goods_No=p.Goods_No WHERE 1=1", BRANDS, {}},
    {50, nullptr, nullptr, " FROM PriceChg p LEFT JOIN Goods gd ON gd.Goods_No=p.Goods_No WHERE 1=1",
     " AND " SHOPS("p.Customer_ID") BRANDS, kShop},
    {51, nullptr, nullptr, " FROM ColorPriceChg p LEFT JOIN Goods gd ON gd.Goods_No=p.Goods_No WHERE 1=1",
     " AND " SHOPS("p.Customer_ID") BRANDS, kShop},
    // Shop discounts are given per brand.
    {110, nullptr, nullptr, " FROM CustomerDiscount p WHERE 1=1",
     " AND " SHOPS("p.Customer_ID") " AND p.Brand IN (SELECT Brand FROM RightBrand WHERE UserNo='clerk')", kShop},
    {140, nullptr, nullptr,
     " FROM PriceAdjust h JOIN PriceAdjustCust c ON c.AdjustNo=h.AdjustNo JOIN PriceAdjustDetail d ON d.AdjustCustID=c.AdjustCustID "
     "JOIN Customer cu ON cu.Customer_ID=c.Customer_ID JOIN Goods gd ON gd.Goods_No=d.Goods_No WHERE ISNULL(d.ColorID,'')=''",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
    {150, nullptr, nullptr,
     " FROM PriceAdjust h JOIN PriceAdjustCust c ON c.AdjustNo=h.AdjustNo JOIN PriceAdjustDetail d ON d.AdjustCustID=c.AdjustCustID "
     "JOIN Customer cu ON cu.Customer_ID=c.Customer_ID JOIN Goods gd ON gd.Goods_No=d.Goods_No "
     "JOIN DictColor dc ON dc.ColorID=d.ColorID WHERE ISNULL(d.ColorID,'')<>'' AND ISNULL(d.Size,'')=''",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
    {160, nullptr, nullptr,
     " FROM PriceAdjust h JOIN PriceAdjustCust c ON c.AdjustNo=h.AdjustNo JOIN PriceAdjustDetail d ON d.AdjustCustID=c.AdjustCustID "
     "JOIN Customer cu ON cu.Customer_ID=c.Customer_ID JOIN Goods gd ON gd.Goods_No=d.Goods_No "
     "JOIN DictColor dc ON dc.ColorID=d.ColorID WHERE ISNULL(d.Size,'')<>''",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
    {170, nullptr, nullptr,
     " FROM PriceBatchAdjust h JOIN PriceBatchAdjustCust c ON c.AdjustNo=h.AdjustNo "
     "JOIN PriceBatchAdjustDetail d ON d.AdjustCustID=c.AdjustCustID JOIN Customer cu ON cu.Customer_ID=c.Customer_ID "
     "JOIN Goods gd ON gd.Goods_No=d.Goods_No WHERE 1=1",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
    {175, nullptr, nullptr,
     " FROM WarePriceBatchAdjust h JOIN WarePriceBatchAdjustCust c ON c.AdjustNo=h.AdjustNo "
     "JOIN WarePriceBatchAdjustDetail d ON d.AdjustCustID=c.AdjustCustID JOIN Warehouse w ON w.Warehouse_No=c.Warehouse_No "
     "JOIN Goods gd ON gd.Goods_No=d.Goods_No WHERE 1=1",
     " AND " WARES("c.Warehouse_No") BRANDS, {{"仓库编号", Key::Warehouse}, {"品牌", Key::Brand}}},
    {178, nullptr, nullptr,
     " FROM CompanyPriceAdjust h JOIN CompanyPriceAdjustCust c ON c.AdjustNo=h.AdjustNo "
     "JOIN CompanyPriceAdjustDetail d ON d.AdjustCustID=c.AdjustCustID JOIN Company co ON co.Company_ID=c.Company_ID "
     "JOIN Goods gd ON gd.Goods_No=d.Goods_No WHERE 1=1",
     " AND " COMPANIES("c.Company_ID") BRANDS, {{"公司编号", Key::Company}, {"品牌", Key::Brand}}},
    {260, nullptr, nullptr,
     " FROM MarketPlaceDiscount h JOIN MarketPlaceDiscountCust c ON c.MarketPlaceDiscountID=h.MarketPlaceDiscountID "
     "JOIN MarketPlaceDiscountDetail d ON d.MarketPlaceDiscountCustID=c.MarketPlaceDiscountCustID "
     "JOIN Customer cu ON cu.Customer_ID=c.Customer_ID JOIN Goods gd ON gd.Goods_No=d.Goods_No WHERE 1=1",
     " AND " SHOPS("c.Customer_ID") BRANDS, kShop},
};

// Runs the report, adds up its measure and collects what the checked columns show.
class CheckedOutput : public vq::ReportOutput {
 public:
  // Keeps a reference to the case, so the case must outlive the output. kCases is static, and the
  // second test's local c is declared before output.
  explicit CheckedOutput(const Case& c) : case_(c) {}
  // Preview, excel and print all go through add, so the checks hold whichever way ConfirmReport
  // sends the report.
  void preview(const vq::ReportRequest& r) override { add(r); }
  void excel(const vq::ReportRequest& r) override { add(r); }
  void print(const vq::ReportRequest& r) override { add(r); }
  // These accumulate over every call of add, so a report sent twice would count twice.
  double total = 0;
  long rows = 0;
  bool ran = false;
  std::map<std::string, std::set<std::string>> shown;

 private:
  void add(const vq::ReportRequest& r) {
    ran = true;
    auto rs = state().conn().open(r.query);
    // m stays -1 when the case has no measure; then only the rows are counted.
    int m = case_.measure ? rs->fieldIndex(case_.measure) : -1;
    // A failed ASSERT here only returns from add. ran is already true, so the test goes on and
    // fails at the row and total checks.
    ASSERT_TRUE(!case_.measure || m >= 0) << "no column " << case_.measure << " in\n" << r.query;
    std::vector<int> columns;
    for (const Checked& k : case_.checked) {
      columns.push_back(rs->fieldIndex(k.caption));
      ASSERT_GE(columns.back(), 0) << "no column " << k.caption << " in\n" << r.query;
    }
    // rows is increased in the loop's step, so it ends up equal to the number of records the
    // report returned.
    for (; !rs->eof(); rs->moveNext(), ++rows) {
      if (m >= 0) total += rs->field(m).toReal();
      // Values are stored as shown, untrimmed. permitted trims them before looking them up.
      for (size_t i = 0; i < columns.size(); ++i) shown[case_.checked[i].caption].insert(rs->field(columns[i]).toText());
    }
  }
  const Case& case_;
};

// Replaces every occurrence. The search resumes after the inserted text, so a replacement that
// contains from is not replaced again. For example, "{q}*{q}" with {q}→x gives "x*x".
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// Strips blanks only, not tabs. "  S01 " gives "S01", and an all-blank or empty text gives "".
std::string trimmedText(const std::string& s) {
  size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

class ShopPriceReports : public ::testing::Test {
 protected:
  // Starts from fresh global state and routes every message to dialogs_, so messages are recorded
  // and not shown. TearDown undoes this in reverse order.
  void SetUp() override {
    vq::resetState();
    vq::setDialogs(&dialogs_);
  }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }

  // Collects the trimmed first column of the query. It re-queries on every call, so each shown
  // value reads the rights tables anew.
  std::set<std::string> keys(const std::string& sql) {
    std::set<std::string> k;
    for (auto rs = state().conn().open(sql); !rs->eof(); rs->moveNext()) k.insert(trimmedText(rs->field(0).toText()));
    return k;
  }

  // Whether the clerk may see what a column shows.
  bool permitted(Key key, const std::string& value) {
    std::string v = trimmedText(value);
    switch (key) {
      case Key::Shop: return keys("SELECT Customer_ID FROM RightCust WHERE UserNo='clerk'").count(v) > 0;
      // The agent's code is placed into the SQL text. An agent is allowed when its own shop is in
      // the clerk's RightCust rows.
      case Key::ShopOfAgent:
        return !keys("SELECT SecCustomer_ID FROM SecCustomer WHERE Customer_ID IN (SELECT Customer_ID FROM RightCust "
                     "WHERE UserNo='clerk') AND SecCustomer_ID='" + v + "'").empty();
      case Key::Warehouse:  // the code, or the code in five characters followed by the name
        // Taking the first five characters and then trimming turns a code followed by a name into
        // the bare code. A value of five characters or fewer is kept whole.
        return keys("SELECT Warehouse_No FROM RightWare WHERE UserNo='clerk'").count(trimmedText(v.substr(0, 5))) > 0;
      case Key::Supplier: return keys("SELECT Supply_No FROM RightSupply WHERE UserNo='clerk'").count(v) > 0;
      case Key::Brand: return keys("SELECT Brand FROM RightBrand WHERE UserNo='clerk'").count(v) > 0;
      case Key::Company: return keys("SELECT Company_ID FROM RightCompany WHERE UserNo='clerk'").count(v) > 0;
    }
    // Reached only by a value outside the enum's members.
    return false;
  }

  // Records each message. The tests compare its count before and after ConfirmReport.
  vq::RecordingDialogs dialogs_;
};

TEST_F(ShopPriceReports, TotalsEqualTheDetailLinesAndTheClerkSeesOnlyHisRights) {
  for (const Case& c : kCases) {
    for (const char* user : {"admin", "clerk"}) {
      const bool clerk = std::string(user) == "clerk";
      // Cases with a null clerk are checked for the admin only.
      if (clerk && !c.clerk) continue;
      SCOPED_TRACE("type " + std::to_string(c.type) + " " + (c.measure ? c.measure : "lines") + " for " + user);
      // Each run starts from fresh state, so nothing chosen for one report or user carries into
      // the next.
      vq::resetState();
      vq::cQuery host;
      host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
      host.RptType(c.type);
      host.showWindow(1, user);
      vq::frmSearch form;
      form.Form_Load();
      // Chooses every offered output field by copying the offered list into the selected one and
      // then emptying the offered list.
      form.ListSelOutPutFileds.setItems(form.ListOutPutFields.items());
      form.ListOutPutFields.clear();
      form.chkSizeFields.value = 0;
      CheckedOutput output(c);
      size_t messages = dialogs_.shown().size();
      vq::ConfirmReport(form, output);
      // Any message raised while the report is confirmed fails the run, and the newest message is
      // printed.
      ASSERT_EQ(dialogs_.shown().size(), messages) << dialogs_.shown().back().text;
      ASSERT_TRUE(output.ran);
      std::string where = std::string(c.from) + (clerk ? c.clerk : "");
      // A measured case sums its value with {q} replaced by kQuantity; type 16's amount becomes
      // SUM((ISNULL(d.S1,0)+…)*ISNULL(o.InPrice,0)). A case without a measure counts the lines
      // with COUNT(*).
      std::string independent =
          c.measure ? "SELECT SUM(" + replaced(c.value, "{q}", kQuantity) + ")" + where : "SELECT COUNT(*)" + where;
      double expected = state().conn().open(independent)->field(0).toReal();
      // Requires data to exist, since a report and a recount that both find nothing would
      // otherwise agree.
      EXPECT_GT(expected, 0) << independent;
      EXPECT_GT(output.rows, 0);
      const double got = c.measure ? output.total : static_cast<double>(output.rows);
      // The tolerance is a millionth of the expected value, and never less than 1e-6. For example,
      // an expected 2,000,000 allows a difference of 2.
      EXPECT_NEAR(got, expected, 1e-6 * std::max(1.0, expected));
      if (!clerk) continue;
      for (const Checked& k : c.checked)
        for (const std::string& v : output.shown[k.caption]) EXPECT_TRUE(permitted(k.key, v)) << k.caption << " " << v;
    }
  }
}

// The return receipts' document-number box names a return notice: the report holds the receipts
// of the shop returns made for that notice, and only those.
TEST_F(ShopPriceReports, ReturnReceiptsOfOneReturnNotice) {
  vq::cQuery host;
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase())));
  // Picks the notice with the most type-3 receipts, ties going to the lowest notice, so the chosen
  // notice is the same on every run.
  auto busiest = state().conn().open(
      "SELECT TOP 1 r.RenoticeID FROM PuReceipt p JOIN DealeReturn r ON r.DealeReturnID=p.DealeReturnID "
      "WHERE p.Type=3 AND r.RenoticeID IS NOT NULL GROUP BY r.RenoticeID ORDER BY COUNT(*) DESC, r.RenoticeID");
  ASSERT_FALSE(busiest->eof());
  const std::string notice = busiest->field(0).toText();
  host.RptType(24);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.setItems({"店铺编号", "数量"});
  form.ListOutPutFields.clear();
  form.chkSizeFields.value = 0;
  // The blanks around the notice require the report to trim the box's text before matching.
  form.txtOther1.text = " " + notice + " ";
  // Only measure and checked are read by CheckedOutput. The empty from and clerk are never used
  // here.
  Case c{24, "数量", "{q}", "", "", {}};
  CheckedOutput output(c);
  vq::ConfirmReport(form, output);
  ASSERT_TRUE(output.ran) << (dialogs_.shown().empty() ? "" : dialogs_.shown().back().text);
  // Recounts the quantity of the type-3 receipts whose shop return names this notice, through
  // DealeReturn's RenoticeID.
  double expected =
      state()
          .conn()
          .open("SELECT SUM(" + kQuantity +
                ") FROM PuReceiptDetail d JOIN PuReceiptGoods g ON g.PuReceiptGoodsID=d.PuReceiptGoodsID JOIN PuReceipt h "
                "ON h.PuReceiptID=g.PuReceiptID JOIN DealeReturn r ON r.DealeReturnID=h.DealeReturnID "
                "WHERE h.Type=3 AND r.RenoticeID='" + notice + "'")
          ->field(0)
          .toReal();
  EXPECT_GT(expected, 0);
  EXPECT_DOUBLE_EQ(output.total, expected);
  form.Form_Unload();
}

}  // namespace
