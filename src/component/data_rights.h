#pragma once
// Data rights: which shops, warehouses, suppliers, brands and companies a user may see. The
// host database lists them per user in five rights tables; "全部" in the key column grants all.
// Pick lists offer only permitted items, and every report narrows to them when the user has
// picked nothing for a criterion.
#include <string>
#include <vector>

namespace vq {

// The text in a rights table's key column that grants every key.
inline constexpr const char* kAllRights = "全部";


// The user has a "全部" row in the rights table (user number trimmed).
bool HasAllRight(const std::string& userNo, const std::string& table, const std::string& keyColumn);

// Sets the five flags RightCustOn … RightCompanyOn of this thread's QueryState for its UserNo:
// a flag is true when its table exists, the trimmed user number is not empty and the user has
// no "全部" row.
void ComputeRightsFlags();

// For the wizard filter panels: the user is restricted by the table (false when it is missing).
bool IsRightRestricted(const std::string& userNo, const std::string& table, const std::string& keyColumn);

// The user has a "全部" row in RightCompany (despite its name, a test of the company rights).
bool IsAllRightByCustomer();

// Company rights are set up for the user at all.
bool IsHaveCompanyRightSetting();

// A rights clause: `andWord` + column + " IN (SELECT " + key [+ " As " + alias] + " FROM " +
// table + " WHERE " + userWord + "='" + trimmed user number + closing. The pieces differ in
// letter case and spacing from one report to the next; each caller passes its own.
std::string RightsClause(const std::string& andWord, const std::string& column, const std::string& key,
                         const std::string& table, const std::string& closing, const std::string& userWord = "UserNo",
                         const std::string& keyAlias = "");

// The clause by which company rights narrow the warehouse and shop lists of the warehouse (31)
// and customer (32) master-data reports, when they take precedence over the warehouse or
// customer rights: set when company rights are set up for the user and he has no "全部" row.
// `applies` tells whether company rights decide the list at all (then the warehouse or
// customer rights are not applied).
struct CompanyPrecedence {
  bool applies = false;
  std::string clause;
};
CompanyPrecedence CompanyRightsPrecedence();

// The rights-filtered pick-list queries of the query window.
std::string CompanyListQuery();
std::string SupplierListQuery();
std::string WarehouseListQuery(const std::string& region);

// The twelve goods filters of the goods page, each taken trimmed; blank ones are left out.
struct GoodsFilters {
  std::string range, category, year, season, brand, pattern, material, item, authorisation, newOld, sex, supplyNo;
};
std::string GoodsListQuery(const GoodsFilters& filters);
std::string SecCustomerListQuery(const std::string& shop);
// The rights part of the shop or customer pick list (company precedence for type 32).
std::string CustomerListRights();

// The lines of the company list: Company_ID padded to 20 display bytes and Company_Abv to 30;
// and the caption row "公司编号" / "公司简称" padded alike.
std::vector<std::string> CompanyListLines();
std::string CompanyListCaption();
// One line per row of a list query: the first column, followed by the second when there is one.
std::vector<std::string> ListLines(const std::string& query);

}  // namespace vq
