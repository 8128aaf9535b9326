#pragma once
// The field catalogue of the current report type as the query window and the report run use
// it: loading it into QueryState, the field list, finding fields by caption, turning the chosen
// captions into the SELECT list and the output columns, and the goods joins of a report query.
#include <string>
#include <vector>

#include "component/controls.h"
#include "component/output_fields.h"

namespace vq {

// Fills OutPutFields (and GoodsOutPutFields where the type offers them) for QueryState's
// ReportType and puts the offered captions into `fieldList`. Runs the six catalogue routines
// in their order; a failure shows the error box titled "Set_frmameOutputFields" and leaves the
// list empty or partly filled. Returns false when it failed.
bool Set_frmameOutputFields(ListBox& fieldList);

// The goods-attribute fields offered with a type's own fields.
OutPutFieldTable LoadGoodsAttributeFields();

// The goods attributes are offered with this type's own fields.
bool OffersGoodsFields();

// Offered captions into the list: OutPutFields, then GoodsOutPutFields when offered.
void FillFieldList(ListBox& fieldList);

// Index of the first row whose caption equals `text` without regard to letter case, or -1.
int FindFieldRow(const OutPutFieldTable& table, const std::string& text);

// A field of this exact caption is offered (own fields, then goods fields when offered).
bool IsCatalogueCaption(const std::string& caption);
// The type's own fields have this exact caption.
bool HasMainCaption(const std::string& caption);

// Removes from `available` every entry that the chosen list holds (trimmed, without case).
void RemoveChosenFields(ListBox& available, const ListBox& chosen);

// The SELECT list of the chosen captions: descriptive fields first, then numeric ones, each
// "expression As [caption]," and finally the placeholder "AAAATEST". Fills QueryState's
// OutputColumns with one row per field found, in output order. Captions found in neither
// table are skipped.
std::string BuildFieldList(const std::vector<std::string>& chosen, const OutPutFieldTable& searchedFirst);

// The report query with the goods joins its goods fields need (mode 0), or the query of the
// Goods_No of every row the report reads (mode 1).
std::string GoodsJoin(const std::string& query, int mode);

}  // namespace vq
