#pragma once
// Box labels ("打印箱唛", report type 60): one label per box for the warehouse, listing the
// box's goods by colour with their size quantities and the box total, under the box number,
// printed again as a Code 128 barcode, the manual number and the remark. All labels of one
// confirm go into one page model, in box order, each label starting on a new page.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "output/printed_report_layout.h"
#include "platform/print/page_model.h"
#include "search/frm_search.h"

namespace vq {

// The box numbers the label run prints: "SELECT BoxNo FROM Boxes WHERE 1=1 " with the
// creation- and change-date ranges of the dialog's date page when ticked, the user's warehouse,
// shop and supplier rights (boxes without such a key pass), " ORDER BY BoxNo".
std::string BoxNumberQuery(const frmSearch& form);

// What one label shows.
struct BoxLabel {
  std::string boxNo;
  std::string manualId;
  std::string remark;
  std::vector<std::string> lines;  // the body: per goods an empty line and a heading, then one line per colour
  double total = 0;                // the quantities of all lines
};

// The label of one box: its goods lines (restricted to the chosen goods, or to the user's
// brands when brand rights are on), the box total, the manual number and the remark.
// Database errors propagate.
BoxLabel BuildBoxLabel(frmSearch& form, const std::string& boxNo);

// The pages of one label, appended to `model` (its sheet already set): the heading with the
// barcode on every page, the lines, and the box total after the last line. Throws when the box
// number cannot be printed as a barcode.
void AppendBoxLabelPages(const BoxLabel& label, print::PageModel& model);

// The whole run: the labels of every box in order. Nothing, after the message
// "没有符合条件记录!", when no box matches; a label that fails is reported by the label
// message ("打印箱唛出错,请重试!" with the error) and left out, and the run goes on.
// `progress` is called after each box with the boxes done and the box count; false cancels.
// Nothing either when no label could be made or the run is cancelled.
std::optional<print::PageModel> PrintBoxLabels(frmSearch& form, const PrinterPaper& paper,
                                               const std::function<bool(int, int)>& progress = {});

}  // namespace vq
