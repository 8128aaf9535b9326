#pragma once
// Routines shared by the result grids of the output windows.
#include "output/preview_grid.h"

namespace vq {

// Blanks zero cells after a result grid was filled, so that empty sizes do not show as 0. The
// grid is visited as the window shows it: the fixed header rows after the first, then the data
// rows; every column. With `sizeOnly` a cell of a size column (its field named S1, S2 …) whose
// text, trimmed, is "0" becomes empty; otherwise any cell whose trimmed text is "0" becomes a
// single blank. "0.0" and the like are left alone.
void VFG_ZeroToNull(PreviewGrid& grid, bool sizeOnly);

}  // namespace vq
