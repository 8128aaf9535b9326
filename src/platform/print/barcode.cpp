/*
 * Turns a text into a Code 128 symbol through libzint and hands back its bars in whole modules,
 * sorted from left to right; the caller scales the modules to the page. The symbol is built
 * without its printed text, white space or border, so the bar offsets start at the symbol's own
 * left edge.
 */
#include "platform/print/barcode.h"

#include <zint.h>

#include <cmath>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace print {

Code128Symbol EncodeCode128(const std::string& text) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
  if (!symbol) throw std::runtime_error("barcode: out of memory");
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;
  symbol->whitespace_width = 0;
  symbol->border_width = 0;
  // Statuses below ZINT_ERROR are warnings and still give a symbol; anything from ZINT_ERROR up
  // throws with libzint's own message.
  int status = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(text.data()),
                                                 static_cast<int>(text.size()), 0);
  if (status >= ZINT_ERROR) throw std::runtime_error(std::string("barcode: ") + symbol->errtxt);
  Code128Symbol result;
  result.modules = symbol->width;
  const zint_vector* vector = symbol->vector;
  if (!vector || vector->width <= 0) throw std::runtime_error("barcode: no symbol drawn");
  // The vector is drawn at libzint's scale; bring it back to whole modules.
  const double perModule = vector->width / symbol->width;
  for (const zint_vector_rect* rect = vector->rectangles; rect; rect = rect->next) {
    int start = static_cast<int>(std::lround(rect->x / perModule));
    int width = static_cast<int>(std::lround(rect->width / perModule));
    if (width > 0) result.bars.push_back({start, width});
  }
  // Sorting by start keeps the result in left-to-right order whatever order libzint lists its
  // rectangles in.
  std::sort(result.bars.begin(), result.bars.end(),
            [](const BarcodeBar& a, const BarcodeBar& b) { return a.start < b.start; });
  return result;
}

}  // namespace print
