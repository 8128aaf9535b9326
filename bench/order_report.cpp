/*
 * Builds the order report for n size columns in two forms. The first is the T-SQL text the
 * component sends, assembled from kFields with one CASE column per size and a GROUP BY and ORDER
 * BY over every grouping expression. The second is a hand-written SQLite query whose columns come
 * in the same order. orderReport also records where the 数量 column sits and how many report columns
 * come before the sizes. readThrough runs a statement on a component connection and adds the rows
 * and that column into an Outcome.
 */
#include "bench/order_report.h"

#include <vector>

#include "platform/db/connection.h"
#include "platform/text/ascii.h"

namespace bench {
namespace {

// One report column: `expression` goes into the SELECT list aliased by `caption`, and `group` is
// what it adds to GROUP BY and ORDER BY. Aggregate columns leave `group` empty so they add
// nothing, and one `group` may hold several comma-separated expressions.
struct Field {
  const char* expression;  // "%Q" stands for the quantity sum
  const char* caption;
  const char* group;
};

// Every field of the order report that a user with all rights is offered, descriptive fields
// first, then the numeric ones, as the SELECT list is built.
const Field kFields[] = {
    {"IsNull([Customer].[Customer_Id],'')", "店铺编号", "[Customer].[Customer_Id]"},
    {"IsNull([Customer].[Customer_na],'')", "店铺名称", "[Customer].[Customer_na]"},
    {"IsNull([Customer].[Region],'')", "区域", "[Customer].[Region]"},
    {"IsNull([Customer].[Group],'')", "组别", "[Customer].[Group]"},
    {"IsNull([Customer].[Mathod],'')", "经营方式", "[Customer].[Mathod]"},
    {"IsNull([Customer].[Address],'')", "地址", "[Customer].[Address]"},
    {"IsNull([Customer].[Tel1],'')", "电话", "[Customer].[Tel1]"},
    {"IsNull([Customer].[Fax],'')", "传真", "[Customer].[Fax]"},
    {"IsNull([Customer].[KeyMan],'')", "联系人", "[Customer].[KeyMan]"},
    {"IsNull(Convert(Char(10),[Orders].[Order_Date],120),'')", "订单日期", "[Orders].[Order_Date]"},
    {"IsNull([Orders].[OrderId],'')", "订货单", "[Orders].[OrderId]"},
    {"IsNull([Orders].[Manual_ID],'')", "手工单号", "[Orders].[Manual_ID]"},
    {"IsNull([Orders].[Type],'')", "订货类型", "[Orders].[Type]"},
    {"IsNull([Orders].[Currency],'')", "币种", "[Orders].[Currency]"},
    {"IsNull([Orders].[Mode],'')", "方式", "[Orders].[Mode]"},
    {"CAST([Orders].[Remark] AS VarChar(200))", "备注", "CAST([Orders].[Remark] AS VarChar(200))"},
    {"IsNull([OrderGoods].[Goods_no],'')", "货号", "[OrderGoods].[Goods_no]"},
    {"IsNull([Goods].[Goods_Name],'')", "货品名称", "[Goods].[Goods_Name]"},
    {"IsNull(Convert(Char(10),[OrderGoods].[deliver_date],120),'')", "交货日期", "[OrderGoods].[deliver_date]"},
    {"IsNull([OrderGoods].[Explain],'')", "说明", "[OrderGoods].[Explain]"},
    {"IsNull([DictGoodsColor].[ColorID],[DictColor].[ColorID])", "颜色编号", "[DictColor].[ColorID],[DictGoodsColor].[ColorID] "},
    {"CASE WHEN IsNull([DictGoodsColor].[ColorID],'')='' THEN IsNull([DictColor].[Color],'') ELSE "
     "IsNull([DictGoodsColor].[Color],'') END",
     "颜色说明", "[DictColor].[Color],[DictGoodsColor].[ColorID],[DictGoodsColor].[Color] "},
    {"IsNull([OrderDetail].[Long],'')", "内长", "[OrderDetail].[Long]"},
    {"SUM(%Q) ", "数量", ""},
    {"IsNull([Goods].[UnitPrice],0)", "吊牌价", "[Goods].[UnitPrice]"},
    {"Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN "
     "IsNull([OrderGoods].[Unitprice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )",
     "折扣",
     "Convert(Numeric(8,2),CASE WHEN IsNull([Goods].[UnitPrice],0)<>0 THEN "
     "IsNull([OrderGoods].[Unitprice],0)/IsNull([Goods].[Unitprice],0) ELSE 0 END )"},
    {"IsNull([OrderGoods].[Unitprice],0)", "订货价", "IsNull([OrderGoods].[Unitprice],0)"},
    {"SUM((%Q) * IsNull([OrderGoods].[Unitprice],0))", "订货金额", ""},
    {"IsNull([OrderGoods].[NotTaxPrice],0)", "不含税价", "IsNull([OrderGoods].[NotTaxPrice],0)"},
    {"SUM((%Q) * IsNull([OrderGoods].[NotTaxPrice],0))", "不含税金额", ""},
};

}  // namespace

// `n` must be at least 1, since the size columns are joined by cutting their first comma. For n =
// 10 the SELECT list has the 30 kFields columns followed by S1…S10, 40 in all.
OrderReport orderReport(int n) {
  std::string quantity;  // IsNull(S1 ,0)  + IsNull(S2 ,0) …
  for (int i = 1; i <= n; ++i) quantity += (i > 1 ? " + " : "") + std::string("IsNull(S") + std::to_string(i) + " ,0) ";

  OrderReport r;
  std::string select = "Select ";
  std::string group;
  int column = 0;
  for (const Field& f : kFields) {
    // The 数量 entry is the 24th of kFields, so quantityColumn comes out as 23, the same index the
    // native query's first sum(...) column has.
    if (std::string(f.caption) == "数量") r.quantityColumn = column;
    select += text::replaceAll(f.expression, "%Q", quantity) + " As [" + f.caption + "],";
    // Only fields with a grouping expression join `group`, with a comma before every entry but the
    // first.
    if (*f.group) group += std::string(group.empty() ? "" : ",") + f.group;
    ++column;
  }
  r.chosenFields = column;
  std::string sizes;
  for (int i = 1; i <= n; ++i) {
    std::string ref = "[orderdetail].S" + std::to_string(i) + " ";
    // Each size column is the summed size as varchar(8), or a single blank when that sum is 0.
    sizes += ",CASE WHEN Ltrim(Rtrim(Convert(varchar(8),SUM(IsNull(" + ref + ",0)))))='0' THEN ' ' ELSE Convert(varchar(8),SUM(IsNull(" +
             ref + ",0))) END As S" + std::to_string(i) + " ";
  }
  // Every kFields entry left a trailing comma on `select`, so the sizes' own leading comma is
  // dropped to keep one comma between the last field and S1.
  select += sizes.substr(1);
  const std::string from =
      " From [Orders] INNER JOIN [OrderGoods] ON [Orders].[OrderID] = [OrderGoods].[OrderID] INNER JOIN "
      "[orderDetail] ON [OrderGoods].[OrderGoodsID]=[OrderDetail].[OrderGoodsID] LEFT JOIN "
      "[Goods] ON [OrderGoods].[Goods_no]=[Goods].[Goods_no] LEFT JOIN "
      "[DictColor] ON [orderDetail].[Colorid]=[DictColor].[ColorId] LEFT JOIN "
      "[Customer] ON [Orders].[Customer_Id]=[Customer].[Customer_Id] ";
  const std::string goodsJoin =
      " LEFT JOIN [DictGoodsColor] ON [DictGoodsColor].[ColorID]=[orderDetail].[ColorID] And "
      "[DictGoodsColor].[Goods_No]=[OrderGoods].[Goods_No]  LEFT JOIN [Plan] ON [Plan].[Goods_No]=[OrderGoods].[Goods_No] ";
  const std::string where = " WHERE  [Orders].[Type] <> '期货'";
  // One `group` list serves both GROUP BY and ORDER BY, so rows come sorted by the grouping
  // columns in kFields order.
  r.tsql = select + "\r\n" + from + goodsJoin + "\r\n" + where + "\r\n" + " Group by " + group + " ORDER BY " + group;

  // The same rows, written by hand for SQLite: native functions only.
  std::string nq;  // ifnull(S1,0) + …
  for (int i = 1; i <= n; ++i) nq += (i > 1 ? " + " : "") + std::string("ifnull(S") + std::to_string(i) + ",0)";
  // Each column stands where its kFields entry stands: substr(...,1,10) takes the place of
  // Convert(Char(10),…,120), substr(Remark,1,200) of the VarChar(200) cast, and round(…,2) of the
  // Numeric(8,2) conversion.
  std::string native =
      "SELECT ifnull(c.Customer_Id,''), ifnull(c.Customer_na,''), ifnull(c.Region,''), ifnull(c.[Group],''), "
      "ifnull(c.Mathod,''), ifnull(c.Address,''), ifnull(c.Tel1,''), ifnull(c.Fax,''), ifnull(c.KeyMan,''), "
      "ifnull(substr(o.Order_Date,1,10),''), ifnull(o.OrderId,''), ifnull(o.Manual_ID,''), ifnull(o.Type,''), "
      "ifnull(o.Currency,''), ifnull(o.Mode,''), substr(o.Remark,1,200), ifnull(og.Goods_no,''), ifnull(g.Goods_Name,''), "
      "ifnull(substr(og.deliver_date,1,10),''), ifnull(og.Explain,''), ifnull(gc.ColorID, dc.ColorID), "
      "CASE WHEN ifnull(gc.ColorID,'')='' THEN ifnull(dc.Color,'') ELSE ifnull(gc.Color,'') END, ifnull(od.Long,''), "
      "sum(" + nq + "), ifnull(g.UnitPrice,0), "
      "round(CASE WHEN ifnull(g.UnitPrice,0)<>0 THEN ifnull(og.UnitPrice,0)/ifnull(g.UnitPrice,0) ELSE 0 END, 2), "
      "ifnull(og.UnitPrice,0), sum((" + nq + ") * ifnull(og.UnitPrice,0)), ifnull(og.NotTaxPrice,0), "
      "sum((" + nq + ") * ifnull(og.NotTaxPrice,0))";
  // A zero sum becomes a single blank and any other sum its text form, as in the T-SQL size
  // columns.
  for (int i = 1; i <= n; ++i) {
    std::string s = "sum(ifnull(od.S" + std::to_string(i) + ",0))";
    native += ", CASE WHEN " + s + "=0 THEN ' ' ELSE CAST(" + s + " AS TEXT) END";
  }
  // Lists the raw columns the T-SQL groups by, item for item and in the same order, including
  // gc.ColorID twice, so both queries group and sort alike.
  const std::string nativeGroup =
      "c.Customer_Id, c.Customer_na, c.Region, c.[Group], c.Mathod, c.Address, c.Tel1, c.Fax, c.KeyMan, o.Order_Date, "
      "o.OrderId, o.Manual_ID, o.Type, o.Currency, o.Mode, substr(o.Remark,1,200), og.Goods_no, g.Goods_Name, "
      "og.deliver_date, og.Explain, dc.ColorID, gc.ColorID, dc.Color, gc.ColorID, gc.Color, od.Long, g.UnitPrice, "
      "round(CASE WHEN ifnull(g.UnitPrice,0)<>0 THEN ifnull(og.UnitPrice,0)/ifnull(g.UnitPrice,0) ELSE 0 END, 2), "
      "ifnull(og.UnitPrice,0), ifnull(og.NotTaxPrice,0)";
  // Plan is joined though none of its columns is selected, as in the T-SQL. Several Plan rows for
  // one goods number repeat the detail rows and raise the sums in both queries alike.
  native +=
      " FROM Orders o JOIN OrderGoods og ON o.OrderID = og.OrderID JOIN OrderDetail od ON og.OrderGoodsID = od.OrderGoodsID "
      "LEFT JOIN Goods g ON og.Goods_no = g.Goods_no LEFT JOIN DictColor dc ON od.ColorID = dc.ColorID "
      "LEFT JOIN Customer c ON o.Customer_Id = c.Customer_Id "
      "LEFT JOIN DictGoodsColor gc ON gc.ColorID = od.ColorID AND gc.Goods_No = og.Goods_No "
      "LEFT JOIN [Plan] p ON p.Goods_No = og.Goods_No "
      "WHERE o.Type <> '期货' GROUP BY " + nativeGroup + " ORDER BY " + nativeGroup;
  r.nativeSql = native;
  return r;
}

// Gives the rows read and the summed quantity column, leaving `ms` as constructed. Each field is
// converted to text into one reused string, so reading costs are paid without keeping any row.
Outcome readThrough(db::Connection& conn, const std::string& tsql, int quantityColumn) {
  conn.setCommandTimeout(3600);
  auto rs = conn.open(tsql, db::CursorType::ForwardOnly);
  Outcome o;
  const int n = rs->fieldCount();
  std::string sink;
  for (; !rs->eof(); rs->moveNext()) {
    ++o.rows;
    for (int i = 0; i < n; ++i) sink = rs->field(i).toText();
    o.quantity += rs->field(quantityColumn).toReal();
  }
  return o;
}

}  // namespace bench
