/*
 * Builds the list of output fields for a report type. buildFieldTable drops every row whose gate
 * the answers reject and turns each remaining row into an expression, caption, one-letter kind and
 * group. Rows with their own expressions have "%Q" replaced by QuantitySum's total of the size
 * columns. findTypeFields searches the families in a fixed order and returns the first entry with
 * a matching type, or nullptr when none has it.
 */
#include "catalogue/field_catalogue.h"

#include "component/settings.h"

namespace vq {

// For 3 this gives "IsNull(S1 ,0)  + IsNull(S2 ,0)  + IsNull(S3 ,0) "; for 0 or less it gives an
// empty string.
std::string QuantitySum(int sizeCount) {
  std::string sum;
  for (int i = 1; i <= sizeCount; ++i) {
    if (i > 1) sum += " + ";
    sum += "IsNull(S" + std::to_string(i) + " ,0) ";
  }
  return sum;
}

std::string fieldExpression(const FieldRow& row, const std::string& quantitySum) {
  switch (row.form) {
    case Form::Text: return std::string("IsNull(") + row.group + ",'')";
    case Form::Zero: return std::string("IsNull(") + row.group + ",0)";
    case Form::AsIs: return row.group;
    case Form::Own: break;
  }
  std::string e = row.expression ? row.expression : "";
  // The search restarts after the inserted text, so a "%Q" inside quantitySum is never replaced
  // again.
  for (size_t at = e.find("%Q"); at != std::string::npos; at = e.find("%Q", at + quantitySum.size()))
    e.replace(at, 2, quantitySum);
  return e;
}

namespace {

// Zero or null gate fields impose nothing, and an edition below 0 accepts any edition. A gated
// option must equal exactly 1, whereas the league option is checked only in league mode and fails
// only at 0.
bool offered(const Gate& g, GateAnswers& a) {
  if (g.right && !a.hasRight(g.right)) return false;
  if (g.option && optionNumber(a.option(g.option)) != 1) return false;
  if (g.table && !a.hasColumn(g.table, g.column)) return false;
  if (g.edition >= 0 && a.edition() != g.edition) return false;
  if (g.leagueOption && a.league()) {
    if (optionNumber(a.option(g.leagueOption)) == 0) return false;
    if (!a.hasRight(g.leagueRight)) return false;
  }
  return true;
}

}  // namespace

OutPutFieldTable buildFieldTable(std::span<const FieldRow> rows, GateAnswers& answers, const std::string& quantitySum) {
  OutPutFieldTable table;
  table.reserve(rows.size());
  for (const FieldRow& row : rows) {
    if (!offered(row.gate, answers)) continue;
    table.push_back({fieldExpression(row, quantitySum), row.caption, std::string(1, static_cast<char>(row.kind)),
                     row.group});
  }
  return table;
}

const TypeFields* findTypeFields(int type) {
  for (auto family : {ordersPurchasingFields, warehouseDistributionFields, shopDocumentFields, priceFields,
                      financeFields, masterDataFields}) {
    for (const TypeFields& t : family())
      if (t.type == type) return &t;
  }
  return nullptr;
}

}  // namespace vq
