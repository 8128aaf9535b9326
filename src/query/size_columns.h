#pragma once
// Size columns: quantities are stored per size position S1 … Sn in every detail table; n comes
// from the host procedure GetSizeCount. The routines here write the SQL pieces that show,
// sum and select those positions.
#include <cstdint>
#include <string>

#include "component/database_routines.h"  // SizeColumnCount

namespace vq {

enum class SizeListMode {
  // One text column per position for the report builders: the position's sum as text of at
  // most 8 characters, a single blank where the sum is 0, named S1 … Sn. Each column begins
  // with a comma; the builder drops the first one.
  Display,
  // The quantity of a row, the positions added up: "IsNull(S1 ,0)  + IsNull(S2 ,0) ".
  Sum,
};

// The size columns of `table` (left unqualified when empty) for n = SizeColumnCount(1)
// positions; empty text when n is 0.
std::string SizeColumnList(const std::string& table, SizeListMode mode);
// The same for a known number of positions.
std::string SizeColumnList(const std::string& table, SizeListMode mode, int count);

// The packing-list window's quantity: "SUM(ISNULL(S1,0)+ISNULL(S2,0))" (without "SUM" when not
// summed), each column qualified by `table` + "." when given and preceded by `prefix`. A count
// of 0 asks SizeColumnCount(1).
std::string SizeQuantitySum(int count, bool summed, const std::string& table, const std::string& prefix);

// The packing-list window's size columns, one ",…" piece per position.
struct SizeSelect {
  int count = 0;           // 0: SizeColumnCount(1)
  bool summed = false;     // SUM(…)
  int factor = 1;          // written as "factor*" in front unless 1
  std::string table{};     // "table." in front of the column when given
  std::string aliasPrefix{}; // the alias is aliasPrefix + "S" + i
  bool nullSafe = false;   // ISNULL(…,0)
  bool aliased = false;    // " AS " + alias
  std::string columnPrefix{};
  bool asNull = false;     // NULL in place of the column (a position the source does not have)
};
// Example, count 2, summed, null-safe, aliased: ",SUM(ISNULL(S1,0)) AS S1,SUM(ISNULL(S2,0)) AS S2".
std::string SizeColumnSelect(const SizeSelect& select);

// A LEFT OUTER JOIN of the derived table GC (Goods_No, ColorID, Color) that names each colour
// of a goods item: its goods-specific name where there is one, else the general colour name.
// Joined on `goodsTable`.Goods_No and `colourTable`.ColorID; an empty colour table means the
// goods table.
std::string GoodsColourJoin(const std::string& goodsTable, const std::string& colourTable);

}  // namespace vq
