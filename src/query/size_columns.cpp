/*
 * Writes SQL text for the per-size quantity columns S1 … Sn and for a colour-name join, returned
 * as strings for callers to splice into larger queries. Each size routine loops i from 1 to its
 * count, puts the optional table qualifier in front of "S" + i, and wraps the result in ISNULL,
 * SUM or CASE pieces. A count of 0, or the two-argument SizeColumnList, takes the count from
 * SizeColumnCount(1).
 */
#include "query/size_columns.h"

#include "component/query_state.h"

namespace vq {

namespace {

// An empty table leaves columns bare; "D" gives "D.", so position 1 becomes "D.S1".
std::string qualifier(const std::string& table) { return table.empty() ? std::string() : table + "."; }

}  // namespace

std::string SizeColumnList(const std::string& table, SizeListMode mode) {
  return SizeColumnList(table, mode, SizeColumnCount(1));
}

std::string SizeColumnList(const std::string& table, SizeListMode mode, int count) {
  std::string list;
  for (int i = 1; i <= count; ++i) {
    const std::string position = std::to_string(i);
    const std::string column = qualifier(table) + "S" + position + " ";
    if (mode == SizeListMode::Display) {
      // The sum goes out as text so that a zero can show as a blank.
      const std::string sum = "Convert(varchar(8),SUM(IsNull(" + column + ",0)))";
      list += ",CASE WHEN Ltrim(Rtrim(" + sum + "))='0' THEN ' ' ELSE " + sum + " END As S" + position + " ";
    } else {
      if (i > 1) list += " + ";
      list += "IsNull(" + column + ",0) ";
    }
  }
  return list;
}

std::string SizeQuantitySum(int count, bool summed, const std::string& table, const std::string& prefix) {
  if (count == 0) count = SizeColumnCount(1);
  std::string terms;
  for (int i = 1; i <= count; ++i) terms += "+ISNULL(" + qualifier(table) + prefix + "S" + std::to_string(i) + ",0)";
  // Every term starts with "+"; dropping the first one leaves "ISNULL(S1,0)+ISNULL(S2,0)" for a
  // count of 2.
  if (!terms.empty()) terms.erase(0, 1);
  return (summed ? "SUM(" : "(") + terms + ")";
}

std::string SizeColumnSelect(const SizeSelect& select) {
  int count = select.count == 0 ? SizeColumnCount(1) : select.count;
  std::string list;
  for (int i = 1; i <= count; ++i) {
    const std::string column = std::string("S").append(std::to_string(i));
    list += ",";
    if (select.summed) list += "SUM(";
    if (select.factor != 1) list += std::to_string(select.factor) + "*";
    if (select.nullSafe) list += "ISNULL(";
    list += qualifier(select.table) + select.columnPrefix + (select.asNull ? "NULL" : column);
    // Closes ISNULL and SUM together when both were opened: factor 2, summed and null-safe gives
    // ",SUM(2*ISNULL(S1,0))" for position 1.
    if (select.summed) list += select.nullSafe ? ",0))" : ")";
    else if (select.nullSafe) list += ",0)";
    if (select.aliased) {
      list += " AS ";
      list += select.aliasPrefix;
      list += column;
    }
  }
  return list;
}

std::string GoodsColourJoin(const std::string& goodsTable, const std::string& colourTable) {
  // Both names are references into the arguments, which outlive the concatenation below.
  const std::string& colour = colourTable.empty() ? goodsTable : colourTable;
  return "     LEFT OUTER JOIN"
         "           (SELECT DISTINCT A.Goods_No, A.ColorID, ISNULL(B.Color, C.color) AS Color"
         "            FROM dbo.GoodsColor A LEFT OUTER JOIN dbo.DictGoodsColor B ON A.Goods_No = B.Goods_No AND "
         "A.ColorID = B.ColorID"
         "            LEFT OUTER JOIN dbo.DictColor C ON A.ColorID = C.ColorID) GC"
         "     ON " +
         goodsTable + ".Goods_No = GC.Goods_No AND " + colour + ".ColorID = GC.ColorID";
}

}  // namespace vq
