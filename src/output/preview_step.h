#pragma once
// The report run's preview step: the grid's header rows, data and format for the chosen fields
// and size classes, and the window's caption.
#include "output/frm_preview.h"
#include "output/preview_grid.h"

namespace vq {

struct ReportRequest;

// Formats the bound preview grid: with sizes, one header row per size class of the report's
// goods holding the size names over S1 … Sn, and the field captions merged down all header
// rows; currency format and right alignment for captions with "价" or "额"; the "总计" total
// for captions with "数量" (quantity format) or else "额" (currency); chosen-field columns fit
// to their contents. `chosenFields` is the number of chosen output fields (the first result
// columns), `sizes` the number of size columns after them. Every error is ignored step by step.
void FormatPreviewGrid(PreviewGrid& grid, int sizes, bool withSizes, int chosenFields);

// The report run's preview step: ShowSize, the header rows, the data, and only when there are
// rows the grid format and the output title as caption. False when the window is not to be
// shown (no row).
bool PreparePreview(frmPreview& form, const ReportRequest& request, int chosenFields);

}  // namespace vq
