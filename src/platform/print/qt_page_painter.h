#pragma once
// Drawing a page model with QPainter: on a PDF file, on a printer, or in the print preview
// dialog (modal, the user prints from it). Every text is drawn in one pinned monospaced font
// with Chinese glyphs two cells wide ("Noto Sans Mono CJK SC", Debian fonts-noto-cjk), so that
// the layout's character cells line up on every machine. Also: the paper of the current printer.
#include <functional>
#include <string>

#include "platform/print/page_model.h"

class QPainter;
class QWidget;

namespace print {

// The pinned font's family.
inline constexpr const char* kPrintFontFamily = "Noto Sans Mono CJK SC";

// Pages drawn so far and the page count; returning false cancels.
using PageProgress = std::function<bool(int, int)>;

// Draws one page on a painter whose device has `dotsPerInch` dots per inch, origin at the
// sheet's top-left corner.
void PaintPage(QPainter& painter, const Page& page, double dotsPerInch);

// Writes every page to a PDF file at `path` (the sheet of the model, fonts embedded). Returns
// false when cancelled; throws std::runtime_error when the file cannot be written.
bool WritePdf(const PageModel& model, const std::string& path, const std::string& title,
              const PageProgress& progress = {});

// The paper of the system's default printer; A4 portrait when there is no printer.
Paper DefaultPrinterPaper();

// Shows the pages in the print preview dialog, modally, on the default printer (a PDF file
// when there is none); the user prints from there. True when the user printed from it.
bool ShowPrintPreview(const PageModel& model, const std::string& title, QWidget* parent = nullptr);

}  // namespace print
