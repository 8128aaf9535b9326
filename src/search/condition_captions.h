#pragma once
// The document-condition frame of the query dialog (page 6) is one set of controls shared by
// every document report: three date ranges, an audit-state choice, an order-type list, an
// auditor and a salesman combo and two document-number boxes. This module gives that frame its
// meaning for the current report type.
#include "search/frm_search.h"

namespace vq {

// Renames, hides and fills the condition frame for state().ReportType: both document-number
// boxes are hidden first, then the type's row (if it has one) renames the date ranges and
// boxes, hides what the type does not use, fills its choice lists from the database, and may
// switch off the size columns, show the box-label option or hide the goods page. Controls the
// row says nothing about keep their state. Runs once per dialog load, before the page layout;
// a database error while filling a list leaves the routine at that point and goes to the caller.
void SetConditionCaptions(frmSearch& form);

}  // namespace vq
