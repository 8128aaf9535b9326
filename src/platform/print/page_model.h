#pragma once
// The printed page as positioned elements, the hand-over between the report layouts (which
// decide where everything goes) and the painter that draws it on a printer, a preview or a
// PDF file. Positions and sizes are twips (1/1440 inch) from the top-left corner of the sheet;
// texts are UTF-8 and lined up by character cells of the monospaced font their role names.
#include <string>
#include <vector>

namespace print {

// What a text is drawn in. The painter maps every role to one pinned font at the role's size.
enum class FontRole {
  ReportTitle,   // 24 pt bold, the report's title
  ReportBody,    // 9 pt, captions and records of the printed report
  ReportFooter,  // 8.25 pt, date and page numbers
  LabelHeading,  // 18 pt bold, box number, manual number, remark, box total
  LabelLine,     // 12 pt, the goods lines of a box label
  BarcodeText,   // 8 pt, the number printed under a barcode
};

// The size of each role's font, and the width of one character cell in it: the pinned font is
// monospaced with half-width Latin and full-width Chinese glyphs, so a cell is half an em.
constexpr double PointSize(FontRole role) {
  switch (role) {
    case FontRole::ReportTitle: return 24;
    case FontRole::ReportBody: return 9;
    case FontRole::ReportFooter: return 8.25;
    case FontRole::LabelHeading: return 18;
    case FontRole::LabelLine: return 12;
    case FontRole::BarcodeText: return 8;
  }
  return 9;
}
constexpr double CellTwips(FontRole role) { return PointSize(role) * 20 / 2; }

enum class TextAlign { Left, Center, Right };

struct PageText {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  std::string text;  // one line; blanks count as cells
  FontRole font = FontRole::ReportBody;
  TextAlign align = TextAlign::Left;
  double scaleX = 1;  // below 1: the text is squeezed sideways to stay inside its width
};

// A horizontal rule from (left, top), `width` long.
struct PageRule {
  int left = 0;
  int top = 0;
  int width = 0;
};

// A filled black rectangle (the bars of a barcode).
struct PageBar {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct Page {
  std::vector<PageText> texts;
  std::vector<PageRule> rules;
  std::vector<PageBar> bars;
};

// Paper-size codes of a printer, as the layouts know them.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperLegal = 5;
inline constexpr int kPaperA3 = 8;
inline constexpr int kPaperA4 = 9;
inline constexpr int kPaperA5 = 11;
inline constexpr int kPaperB4 = 12;
inline constexpr int kPaperB5 = 13;
inline constexpr int kPaperLetterTransverse = 54;
inline constexpr int kPaperUserDefined = 256;  // 126 is user-defined as well
inline constexpr int kPaperOther = 0;          // any paper the layouts do not know

// A printer's paper: its size code, orientation and the sheet as it lies (twips).
struct Paper {
  int code = kPaperA4;
  bool landscape = false;
  int sheetWidth = 11906;
  int sheetHeight = 16838;
};

// The sheet every page is printed on and the pages in order.
struct PageModel {
  int sheetWidth = 0;   // twips, as the sheet lies (landscape: the long side)
  int sheetHeight = 0;  // twips
  bool landscape = false;
  std::vector<Page> pages;
};

}  // namespace print
