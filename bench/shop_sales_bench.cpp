// The retail sales report (店铺核销单) as the head office runs it: the dialog loaded, the sale
// lines' usual fields chosen, then "确定" — timed from the confirm to the last row fetched,
// against a hand-written native query for the same rows.
#include "bench/shop_sales_bench.h"

#include <string>
#include <vector>

#include "bench/report_confirm.h"

namespace bench {
namespace {

const std::vector<const char*> kCaptions = {"单号", "核销日期", "客户编号", "客户名称", "营业员编号", "营业员姓名", "销售方式",
                           "货号",  "品名",     "颜色编号", "颜色说明", "数量",       "零售价",     "零售金额"};

// The same rows as SQLite would be asked for them by hand: the sale lines with their shop, sales
// clerk, goods and colour, grouped by what the chosen fields group by.
const char* kNative =
    "SELECT ifnull(h.CheckID,''), ifnull(substr(h.CheckDate,1,10),''), ifnull(c.Customer_ID,''), "
    "ifnull(c.Customer_na,''), ifnull(g.BusiManID,''), ifnull(b.Name,''), ifnull(g.Status,''), "
    "ifnull(gd.Goods_No,''), ifnull(gd.Goods_Name,''), ifnull(dc.ColorID,''), ifnull(dc.Color,''), "
    "SUM(ifnull(d.S1,0)+ifnull(d.S2,0)+ifnull(d.S3,0)+ifnull(d.S4,0)+ifnull(d.S5,0)+ifnull(d.S6,0)+ifnull(d.S7,0)"
    "+ifnull(d.S8,0)+ifnull(d.S9,0)+ifnull(d.S10,0)) AS q, ifnull(g.UnitPrice,0), "
    "SUM((ifnull(d.S1,0)+ifnull(d.S2,0)+ifnull(d.S3,0)+ifnull(d.S4,0)+ifnull(d.S5,0)+ifnull(d.S6,0)+ifnull(d.S7,0)"
    "+ifnull(d.S8,0)+ifnull(d.S9,0)+ifnull(d.S10,0))*ifnull(g.UnitPrice,0)) "
    "FROM [Check] h JOIN CheckGoods g ON g.CheckID=h.CheckID JOIN CheckDetail d ON d.CheckGoodsID=g.CheckGoodsID "
    "LEFT JOIN Goods gd ON gd.Goods_No=g.Goods_No LEFT JOIN DictColor dc ON dc.ColorID=d.ColorID "
    "LEFT JOIN Customer c ON c.Customer_ID=h.Customer_ID LEFT JOIN BuisnessMan b ON b.BuisnessManID=g.BusiManID "
    "GROUP BY h.CheckID, h.CheckDate, c.Customer_ID, c.Customer_na, g.BusiManID, b.Name, g.Status, gd.Goods_No, "
    "gd.Goods_Name, dc.ColorID, dc.Color, ifnull(g.UnitPrice,0) "
    "ORDER BY h.CheckID, h.CheckDate, c.Customer_ID, c.Customer_na, g.BusiManID, b.Name, g.Status, gd.Goods_No, "
    "gd.Goods_Name, dc.ColorID, dc.Color, ifnull(g.UnitPrice,0)";

}  // namespace

void benchShopSales(const std::string& path, int repeat) {
  compare("retail sales report (确定)", repeat, 1.2, [&] { return confirmReport(path, 21, kCaptions, 0, "数量"); },
          [&] { return readNative(path, kNative, 11); });
}

}  // namespace bench
