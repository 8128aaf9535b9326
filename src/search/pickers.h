#pragma once
// The criteria pickers of the query dialog: how the pick lists and filter combos are filled,
// how a filter change refills a list, the incremental goods search and the purchase lookup.
#include <string>

#include "search/frm_search.h"

namespace vq {

// A combo's list: the distinct values of a column, optionally narrowed by a condition.
void SetComboSource(DataCombo& combo, const std::string& table, const std::string& column,
                    const std::string& condition = "");
// The same for a combo whose list comes from a whole query (shown by its first column).
void SetComboQuery(DataCombo& combo, const std::string& query);

// Fills a list with the shops the filters and the user's rights allow: the code padded to
// 12 characters, then the name; the first entry becomes current.
void FillShopList(ListBox& list, const std::string& region, const std::string& group, const std::string& mode,
                  const std::string& province, const std::string& city, const std::string& legalPerson,
                  const std::string& category);
// The statement FillShopList runs.
std::string ShopListQuery(const std::string& region, const std::string& group, const std::string& mode,
                          const std::string& province, const std::string& city, const std::string& legalPerson,
                          const std::string& category);

// The other pick lists (warehouses, second-level customers, suppliers, goods): cleared,
// filled in code order, first entry current.
void FillWarehouseList(ListBox& list, const std::string& region);
void FillSecCustomerList(ListBox& list, const std::string& shop);
void FillSupplierList(ListBox& list);
void FillGoodsList(frmSearch& form);

// Steps 7 to 12 of the dialog's load: every pick list and filter combo of the visible pages.
void FillPickers(frmSearch& form);

// Refills the list a filter combo narrows, emptying the matching chosen list.
void RefillForCombo(frmSearch& form, DataCombo& combo);

}  // namespace vq
