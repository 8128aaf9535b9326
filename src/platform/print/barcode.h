#pragma once
// Code 128 symbols for the warehouse's box labels, encoded by libzint: the symbol as a row of
// bars measured in modules (the narrowest bar), so that a layout can place it at any scale.
#include <string>
#include <vector>

namespace print {

struct BarcodeBar {
  int start = 0;  // modules from the left edge of the symbol (no quiet zone)
  int width = 0;  // modules
};

struct Code128Symbol {
  int modules = 0;  // width of the whole symbol
  std::vector<BarcodeBar> bars;
};

// The Code 128 symbol of `text`. Text that Code 128 cannot carry (empty, or characters beyond
// Latin-1) throws std::runtime_error with libzint's message.
Code128Symbol EncodeCode128(const std::string& text);

}  // namespace print
