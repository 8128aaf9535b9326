/*
 * Blanks zero texts by writing display overrides into the grid through setHeaderText and
 * setCellText; the stored values are left untouched.
 */
#include "output/grid_utilities.h"

#include "component/database_routines.h"
#include "component/utilities.h"

namespace vq {

void VFG_ZeroToNull(PreviewGrid& grid, bool sizeOnly) {
  const std::string blank = sizeOnly ? "" : " ";
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (sizeOnly && !IsSizeColumnName(grid.column(c).name())) continue;
    // Header row 0 is skipped because bind fills it with the field names.
    for (int r = 1; r < grid.headerRowCount(); ++r)
      if (trimmed(grid.headerText(r, c)) == "0") grid.setHeaderText(r, c, blank);
    for (std::size_t r = 0; r < grid.dataRowCount(); ++r)
      if (trimmed(grid.cellText(r, c)) == "0") grid.setCellText(r, c, blank);
  }
}

}  // namespace vq
