/*
 * Builds the rights-aware SQL of the pick lists and answers the rights questions, all through the
 * thread's QueryState connections. The list queries read the five Right…On flags that
 * ComputeRightsFlags sets, so they reflect the user's rights only after it has run (showWindow
 * runs it first). For report types 31 and 32, company rights can take the place of the warehouse
 * or customer rights through CompanyRightsPrecedence. User texts are trimmed and quoted before
 * they are spliced into statements.
 */
#include "component/data_rights.h"

#include "component/database_routines.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "platform/text/cp936.h"

namespace vq {
namespace {

// The user number as the rights clauses write it: trimmed, apostrophes doubled.
std::string user() { return quoted(trimmed(state().UserNo)); }

}  // namespace

bool HasAllRight(const std::string& userNo, const std::string& table, const std::string& keyColumn) {
  auto rs = state().conn().open("SELECT * FROM " + table + " WHERE UserNo='" + quoted(trimmed(userNo)) + "' And " +
                                keyColumn + "='" + kAllRights + "' ");
  // Only a returned row grants all rights; a closed recordset counts as no "全部" row.
  return rs->isOpen() && !rs->eof();
}

void ComputeRightsFlags() {
  QueryState& s = state();
  struct Flag {
    bool QueryState::*flag;
    const char* table;
    const char* key;
  };
  static constexpr Flag kFlags[] = {
      {&QueryState::RightCustOn, "RightCust", "Customer_ID"},
      {&QueryState::RightWareOn, "RightWare", "Warehouse_No"},
      {&QueryState::RightSupplyOn, "RightSupply", "Supply_No"},
      {&QueryState::RightBrandOn, "RightBrand", "Brand"},
      {&QueryState::RightCompanyOn, "RightCompany", "Company_ID"},
  };
  // Every flag is written on each run, so nothing carries over from an earlier user; a missing
  // table or a blank user number leaves the flag false without querying the table.
  for (const Flag& f : kFlags) {
    bool restricted = false;
    if (TableExists(f.table) && !trimmed(s.UserNo).empty()) restricted = !HasAllRight(s.UserNo, f.table, f.key);
    s.*f.flag = restricted;
  }
}

bool IsRightRestricted(const std::string& userNo, const std::string& table, const std::string& keyColumn) {
  // A missing table means unrestricted, and unlike HasAllRight a closed recordset counts as
  // restricted.
  if (!TableExists(table)) return false;
  auto rs = state().conn().open("SELECT * FROM " + table + " WHERE UserNO='" + quoted(trimmed(userNo)) + "' And " +
                                keyColumn + "='" + kAllRights + "' ");
  return !rs->isOpen() || rs->eof();
}

bool IsAllRightByCustomer() {
  // step records how far the work got (1 while opening, 2 after), and on any exception it goes
  // with the function name to RaiseWithSource.
  int step = 1;
  try {
    auto rs = state().conn2().open("SELECT * FROM RightCompany WHERE UserNo = '" + quoted(state().UserNo) +
                                   "' AND Company_ID = '" + kAllRights + "'");
    step = 2;
    return rs->isOpen() && !rs->eof();
  } catch (...) {
    RaiseWithSource("IsAllRightByCustomer", step);
  }
}

bool IsHaveCompanyRightSetting() {
  int step = 1;
  try {
    auto rs = state().conn2().open("SELECT COUNT(*) FROM [RightCompany] WHERE UserNo='" + quoted(state().UserNo) + "'");
    step = 2;
    // COUNT(*) returns one row even for no matches, so the test is whether its value is above
    // zero.
    return rs->isOpen() && !rs->eof() && rs->field(0).toInt() > 0;
  } catch (...) {
    RaiseWithSource("IsHaveCompanyRightSetting", step);
  }
}

std::string RightsClause(const std::string& andWord, const std::string& column, const std::string& key,
                         const std::string& table, const std::string& closing, const std::string& userWord,
                         const std::string& keyAlias) {
  // Example: (" And ", "Brand", "Brand", "RightBrand", "' ) ") gives " And Brand IN (SELECT Brand
  // FROM RightBrand WHERE UserNo='<trimmed user>' ) "; closing supplies the end apostrophe and
  // parenthesis.
  return andWord + column + " IN (SELECT " + key + (keyAlias.empty() ? "" : " As " + keyAlias) + " FROM " + table +
         " WHERE " + userWord + "='" + user() + closing;
}

CompanyPrecedence CompanyRightsPrecedence() {
  CompanyPrecedence p;
  // No RightCompany rows for the user: applies stays false and the caller uses its own rights.
  if (!IsHaveCompanyRightSetting()) return p;
  p.applies = true;
  // With a "全部" row applies is still true but the clause stays empty, so the list is not narrowed
  // and the warehouse or customer rights are skipped as well.
  if (!IsAllRightByCustomer())
    p.clause = " AND Company_ID IN (SELECT Company_ID FROM RightCompany WHERE UserNo='" + user() + "') ";
  return p;
}

std::string CompanyListQuery() {
  std::string sql = std::string(" SELECT Company_ID,Company_Abv") + " FROM Company  " + " WHERE 1=1 ";
  if (state().RightCompanyOn) sql += RightsClause(" And ", "Company_ID", "Company_ID", "RightCompany", "' ) ", "UserNO");
  return sql + " ORDER BY Company_ID";
}

std::string SupplierListQuery() {
  std::string sql = std::string(" SELECT CONVERT(Char(15),Supply_no)+IsNull(Supply_Na,'') ") + " FROM supply ";
  // This list alone takes the user number as the host passed it, untrimmed.
  if (state().RightSupplyOn)
    sql += " WHERE 1=1 and Supply_No IN (SELECT Supply_No FROM rightsupply WHERE UserNo='" + quoted(state().UserNo) + "')";
  return sql + " ORDER BY Supply_No ";
}

std::string WarehouseListQuery(const std::string& region) {
  std::string sql = "SELECT CONVERT(char(12),Warehouse_No) As Warehouse_No, Warehouse_Na FROM WareHouse WHERE 1=1";
  if (!trimmed(region).empty()) sql += " AND Region = '" + quoted(trimmed(region)) + "' ";
  bool companyDecides = false;
  // Only the warehouse report (31) lets company rights decide; when they apply, RightWare is left
  // out even though the company clause may be empty.
  if (state().ReportType == 31) {
    CompanyPrecedence p = CompanyRightsPrecedence();
    companyDecides = p.applies;
    sql += p.clause;
  }
  if (!companyDecides && state().RightWareOn)
    sql += RightsClause(" And ", "Warehouse_No", "Warehouse_No", "RightWare", "' ) ", "UserNO");
  return sql + " ORDER BY Warehouse_no";
}

std::string GoodsListQuery(const GoodsFilters& f) {
  std::string sql = "SELECT CONVERT(char(17),Goods_No) As Goods_No,Goods_Name FROM Goods WHERE ";
  // Each non-blank filter adds its head, the quoted value and a closing apostrophe; for example a
  // category A'B gives " and [Category]='A''B' ".
  auto piece = [&](const char* head, const std::string& value) {
    if (!trimmed(value).empty()) sql += std::string(head) + quoted(trimmed(value)) + "' ";
  };
  // The range filter always comes first, so the conditions never start with " and ".
  if (trimmed(f.range).empty()) sql += " ([Range] Like '%' OR [Range] IS NULL) ";
  else piece(" [Range]='", f.range);
  piece(" and [Category]='", f.category);
  piece(" and [year]='", f.year);
  piece(" and [season]='", f.season);
  piece(" and [brand]='", f.brand);
  piece(" and [pattern]='", f.pattern);
  piece(" and [material]='", f.material);
  piece(" and [item]='", f.item);
  piece(" and [Authorisation]='", f.authorisation);
  piece(" and [newold]='", f.newOld);
  piece(" and [sex]='", f.sex);
  piece(" and Supply_No ='", f.supplyNo);
  if (state().RightBrandOn) sql += RightsClause(" And ", "Brand", "Brand", "RightBrand", "' ) ");
  return sql + " ORDER BY Goods_No";
}

std::string SecCustomerListQuery(const std::string& shop) {
  std::string sql = "SELECT CONVERT(char(12),SecCustomer_ID) As SecCustomer_ID,SecCustomer_Na FROM SecCustomer";
  // Without a shop every second-level agent is listed: the WHERE of the head is left out.
  if (!trimmed(shop).empty()) sql += " WHERE  Customer_ID = '" + quoted(trimmed(shop)) + "' ";
  return sql + " ORDER BY SecCustomer_ID ";
}

std::string CustomerListRights() {
  // For the customer report (32), an applying company precedence returns its clause, possibly
  // empty, and RightCust is not consulted.
  if (state().ReportType == 32) {
    CompanyPrecedence p = CompanyRightsPrecedence();
    if (p.applies) return p.clause;
  }
  if (state().RightCustOn) return RightsClause(" And ", "Customer_ID", "Customer_ID", "RightCust", "' ) ");
  return {};
}

std::vector<std::string> CompanyListLines() {
  std::vector<std::string> lines;
  // Reads through the second connection with a static cursor, whereas ListLines uses the first
  // connection with the default cursor.
  auto rs = state().conn2().open(CompanyListQuery(), db::CursorType::Static);
  for (; rs->isOpen() && !rs->eof(); rs->moveNext())
    lines.push_back(text::PadRightBytes(rs->field(0).toText(), 20) + text::PadRightBytes(rs->field(1).toText(), 30));
  return lines;
}

std::string CompanyListCaption() { return text::PadRightBytes("公司编号", 20) + text::PadRightBytes("公司简称", 30); }

std::vector<std::string> ListLines(const std::string& query) {
  std::vector<std::string> lines;
  auto rs = state().conn().open(query);
  for (; rs->isOpen() && !rs->eof(); rs->moveNext()) {
    std::string line = rs->field(0).toText();
    // The second field is appended without a separator; the list queries above make the first
    // column fixed-width with CONVERT(char(n)), which keeps the second column aligned.
    if (rs->fieldCount() > 1) line += rs->field(1).toText();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace vq
