/*
 * Builds the box-label print run. BoxNumberQuery picks the box numbers from the dialog's date
 * ranges and the user's rights. For each box, BuildBoxLabel queries its goods lines grouped by
 * goods and colour and formats them as fixed-width text lines, measured in code-page bytes, with
 * the manual number and the remark. AppendBoxLabelPages lays out one label as pages: a heading
 * page holding the barcode, box number, manual number and remark is copied at every page break,
 * and the box total comes after the last line. PrintBoxLabels runs all boxes into one page model,
 * catching only layout failures. BuildBoxLabel rewrites the shared selection goods table on every
 * call when goods are chosen.
 */
#include "output/box_labels.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "platform/print/barcode.h"
#include "platform/text/cp936.h"
#include "query/size_columns.h"

namespace vq {
namespace {

using print::FontRole;
using print::TextAlign;

// The label template (twips, from the margins): heading on every page, one detail line per
// goods line, the box total after the last line.
constexpr int kLabelMarginLeft = 50;
constexpr int kLabelMarginTop = 100;
// The body of each page starts at top + 1605. The footer band of 360 is kept free above the bottom
// margin.
constexpr int kPageHeaderHeight = 1605;
constexpr int kDetailHeight = 375;
constexpr int kPageFooterHeight = 360;
constexpr int kReportFooterHeight = 750;

// Offsets are relative to the label origin (left and top margin). A non-null caption is printed as
// given instead of the box's value.
struct LabelElement {
  int left, top, width, height;
  const char* caption;  // nullptr: filled from the box
  FontRole font;
};
constexpr LabelElement kBoxNoCaption{180, 195, 1425, 390, "箱号:", FontRole::LabelHeading};
constexpr LabelElement kBoxNo{1650, 195, 2415, 390, nullptr, FontRole::LabelHeading};
constexpr LabelElement kManualIdCaption{5895, 195, 1425, 390, "手工号:", FontRole::LabelHeading};
constexpr LabelElement kManualId{7395, 195, 2475, 390, nullptr, FontRole::LabelHeading};
constexpr LabelElement kBarcode{1650, 615, 8220, 495, nullptr, FontRole::BarcodeText};
constexpr LabelElement kRemarkCaption{210, 1155, 1425, 390, "说明:", FontRole::LabelHeading};
constexpr LabelElement kRemark{1650, 1155, 8220, 390, nullptr, FontRole::LabelHeading};
// Used for each detail line. Its top is added to the running y, and its zero width is replaced by
// the sheet width − 300.
constexpr LabelElement kTitleLine{120, 75, 0, 240, nullptr, FontRole::LabelLine};  // width: sheet − 300
constexpr LabelElement kTotalCaption{7095, 120, 1950, 375, "本箱合计:", FontRole::LabelHeading};
constexpr LabelElement kTotal{9090, 120, 1230, 375, nullptr, FontRole::LabelHeading};

// The barcode: bars over the upper part of its box, the number under them.
constexpr int kBarHeight = 330;
// Caps the width of one barcode module so short box numbers do not stretch across the whole box.
constexpr int kMaxModuleTwips = 30;  // about half a millimetre: easy for hand scanners

// Negative counts give no blanks, so a text wider than its column is kept whole and pushes the
// rest of the line right.
std::string blanks(int count) { return std::string(static_cast<size_t>(std::max(count, 0)), ' '); }
// Pads to `width` by the byte width. For example, a text 4 wide in a column of 16 gets 12 trailing
// blanks; rightIn puts them in front instead.
std::string leftIn(const std::string& text, int width) { return text + blanks(width - text::DisplayWidth(text)); }
std::string rightIn(const std::string& text, int width) { return blanks(width - text::DisplayWidth(text)) + text; }

std::string textOf(const db::Value& value) { return value.isNull() ? std::string() : value.toText(); }

std::string numberText(double number) {
  // Whole numbers below 1e15 in size print without decimals through long long (12.0 gives "12");
  // the bound keeps the cast in range. Other numbers use the database text form.
  if (std::floor(number) == number && std::fabs(number) < 1e15) return std::to_string(static_cast<long long>(number));
  return db::Value::real(number).toText();
}

// A quantity of a size: blank when 0 or null.
std::string quantityText(const db::Value& value) {
  if (value.isNull() || value.toReal() == 0) return "";
  return numberText(value.toReal());
}

// "S12" and "s3" match; "S" alone, "Size" and "S1a" do not.
bool isSizeColumn(const std::string& name) {
  return name.size() >= 2 && (name[0] == 'S' || name[0] == 's') &&
         name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// The size label that VGoodsSize gives for this goods number and size column; empty text when no
// row is found.
std::string sizeNameOfGoods(const std::string& goods, const std::string& column) {
  auto rs = state().conn().open("SELECT [Size] FROM [VGoodsSize] WHERE Goods_No='" + quoted(goods) +
                                    "' AND [FieldName]='" + column + "'",
                                db::CursorType::Static);
  if (!rs->isOpen() || rs->eof()) return "";
  return trimmed(textOf(rs->field(0)));
}

// A text of `font` squeezed sideways when its cells are wider than its box.
print::PageText placed(int left, int top, int width, int height, std::string text, FontRole font,
                       TextAlign align = TextAlign::Left) {
  print::PageText placedText{left, top, width, height, std::move(text), font, align};
  // The cells the text needs times the font's cell width. For example, 20 cells of 100 twips need
  // 2000, so a 1500-wide box gets scaleX 0.75. A zero width is never squeezed.
  const double needed = text::DisplayWidth(placedText.text) * print::CellTwips(font);
  if (width > 0 && needed > width) placedText.scaleX = width / needed;
  return placedText;
}

void addBarcode(print::Page& page, int originLeft, int originTop, const std::string& boxNo) {
  print::Code128Symbol symbol = print::EncodeCode128(boxNo);
  // The 8220-twip barcode box divided by the symbol's modules, kept between 1 and 30. With 90
  // modules, 91 is clamped to 30; with 300 modules, 8220/300 gives 27.
  const int module = std::clamp(kBarcode.width / std::max(symbol.modules, 1), 1, kMaxModuleTwips);
  const int left = originLeft + kBarcode.left, top = originTop + kBarcode.top;
  for (const print::BarcodeBar& bar : symbol.bars)
    page.bars.push_back({left + bar.start * module, top, bar.width * module, kBarHeight});
  const int symbolWidth = symbol.modules * module;
  // The number is centred under the bars, over the symbol's own width, with a height of 495 − 330
  // + 40 = 205.
  page.texts.push_back(placed(left, top + kBarHeight + 5, symbolWidth, kBarcode.height - kBarHeight + 40, boxNo,
                              FontRole::BarcodeText, TextAlign::Center));
}

}  // namespace

std::string BoxNumberQuery(const frmSearch& form) {
  std::string conditions;
  // The first date page bounds Input_Date, the second bounds Modi_Date. Both compare the pickers'
  // text.
  if (form.chk_DeliverDate.value == 1) {
    conditions += " AND Input_Date>='" + form.DTDeliver[0].value().text() + "'";
    conditions += " AND Input_Date<='" + form.DTDeliver[1].value().text() + "'";
  }
  if (form.chk_OrderDate.value == 1) {
    conditions += " AND Modi_Date>='" + form.DTOrderDate[0].value().text() + "'";
    conditions += " AND Modi_Date<='" + form.DTOrderDate[1].value().text() + "'";
  }
  // The boxes of the warehouses, shops and suppliers the user may see, as the box report shows
  // them; a box without a shop or a supplier carries none.
  const QueryState& s = state();
  const std::string user = quoted(trimmed(s.UserNo));
  // For example, with warehouse rights on, this adds " AND (ISNULL(Warehouse_No,'')='' OR
  // Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='…' )) ".
  auto rights = [&](bool on, const char* column, const char* table) {
    if (on)
      conditions += std::string(" AND (ISNULL(") + column + ",'')='' OR " + column + " IN (SELECT " + column +
                    " FROM " + table + " WHERE UserNo='" + user + "' )) ";
  };
  rights(s.RightWareOn, "Warehouse_No", "RightWare");
  rights(s.RightCustOn, "Customer_ID", "RightCust");
  rights(s.RightSupplyOn, "Supply_No", "RightSupply");
  return "SELECT BoxNo FROM Boxes WHERE 1=1 " + conditions + " ORDER BY BoxNo";
}

BoxLabel BuildBoxLabel(frmSearch& form, const std::string& boxNo) {
  QueryState& s = state();
  BoxLabel label;
  label.boxNo = boxNo;
  // The goods shown: the chosen goods, or the brands the user may see.
  std::string restriction;
  // The selection table is emptied and refilled on every call. Each entry's first 15 bytes,
  // trimmed, are taken as its goods number.
  if (form.ListSelProduct.listCount() > 0) {
    s.conn().execute("DELETE FROM " + s.SelGoodsTable);
    for (const std::string& entry : form.ListSelProduct.items())
      s.conn().execute("INSERT INTO " + s.SelGoodsTable + " VALUES ('" + quoted(trimmed(LeftBytes(entry, 15))) +
                       "') ");
    restriction = " and C.Goods_No IN (SELECT Goods_No FROM " + s.SelGoodsTable + " ) ";
  } else if (s.RightBrandOn) {
    restriction = " and C.[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='" + quoted(trimmed(s.UserNo)) + "') ";
  }
  // Each size column is summed under its own name. Quantity is the sum of all of them with NULL as
  // 0; with 3 sizes it is "SUM(ISNULL(S1,0)+ISNULL(S2,0)+ISNULL(S3,0)) AS Quantity".
  const int sizes = SizeColumnCount(1);
  std::string sql = "SELECT B.Goods_No,Goods_Name,B.ColorID,ISNULL(D.Color,E.Color) AS Color";
  for (int i = 1; i <= sizes; ++i) sql += ",SUM([S" + std::to_string(i) + "]) AS [S" + std::to_string(i) + "]";
  sql += ",SUM(";
  for (int i = 1; i <= sizes; ++i) sql += (i > 1 ? "+" : "") + std::string("ISNULL(S") + std::to_string(i) + ",0)";
  sql += ") AS Quantity";
  sql += " FROM Boxes A INNER JOIN BoxDetail B ON A.BoxNo=B.BoxNo ";
  sql += " LEFT JOIN Goods C ON B.Goods_No=C.Goods_No ";
  sql += " LEFT JOIN DictGoodsColor D ON B.Goods_No=D.Goods_No AND B.ColorID=D.ColorID ";
  sql += " LEFT JOIN DictColor E ON B.ColorID=E.ColorID ";
  sql += " WHERE A.BoxNo='" + quoted(boxNo) + "' ";
  sql += restriction;
  sql += " GROUP BY B.Goods_No,Goods_Name,B.ColorID,ISNULL(D.Color,E.Color)";
  auto rs = s.conn().open(sql);
  std::vector<int> sizeColumns;
  // Only the result columns named like size columns are kept, so the fixed columns and Quantity
  // are skipped.
  for (int i = 0; rs->isOpen() && i < rs->fieldCount(); ++i)
    if (isSizeColumn(rs->fieldName(i))) sizeColumns.push_back(i);
  bool first = true;
  std::string previousGoods;
  for (; rs->isOpen() && !rs->eof(); rs->moveNext()) {
    const std::string goods = textOf(rs->field("Goods_No"));
    // An empty line and a heading go in whenever the goods number differs from the previous row's.
    // When there are no size columns, no heading is added at all.
    if ((first || goods != previousGoods) && !sizeColumns.empty()) {
      label.lines.emplace_back();
      // The column widths 16, 9, 11, then 5 per size and 6 for the total, match the detail lines
      // below, so the columns line up.
      std::string heading = leftIn("货号", 16) + leftIn("颜色编号", 9) + leftIn("颜色名称", 11);
      for (int column : sizeColumns) heading += rightIn(sizeNameOfGoods(goods, rs->fieldName(column)), 5);
      label.lines.push_back(heading + rightIn("合计", 6));
    }
    first = false;
    previousGoods = goods;
    std::string line = leftIn(goods, 16) + leftIn(textOf(rs->field("ColorID")), 9) + leftIn(textOf(rs->field("Color")), 11);
    for (int column : sizeColumns) line += rightIn(quantityText(rs->field(column)), 5);
    const db::Value& quantity = rs->field("Quantity");
    line += rightIn(quantity.isNull() ? "" : numberText(quantity.toReal()), 6);
    label.lines.push_back(line);
    // NULL quantities show blank and add nothing to the total.
    if (!quantity.isNull()) label.total += quantity.toReal();
  }
  rs->close();
  auto box = s.conn().open("SELECT Manual_ID,Remark FROM Boxes WHERE BoxNo='" + quoted(boxNo) + "'");
  // When the box row is missing, the manual number and the remark stay empty.
  if (box->isOpen() && !box->eof()) {
    label.manualId = textOf(box->field(0));
    label.remark = textOf(box->field(1));
  }
  return label;
}

void AppendBoxLabelPages(const BoxLabel& label, print::PageModel& model) {
  const int left = kLabelMarginLeft, top = kLabelMarginTop;
  const int bodyTop = top + kPageHeaderHeight;
  // Lines and the total must end at or above this y: the sheet height less the top margin and the
  // footer band.
  const int footerTop = model.sheetHeight - kLabelMarginTop - kPageFooterHeight;
  const int lineWidth = model.sheetWidth - 300;
  // The barcode is encoded first: a box number it cannot carry fails the label, not half of it.
  print::Page heading;
  addBarcode(heading, left, top, label.boxNo);
  auto text = [&](print::Page& page, const LabelElement& element, const std::string& value) {
    page.texts.push_back(placed(left + element.left, top + element.top, element.width, element.height,
                                element.caption ? element.caption : value, element.font));
  };
  text(heading, kBoxNoCaption, "");
  text(heading, kBoxNo, label.boxNo);
  text(heading, kManualIdCaption, "");
  text(heading, kManualId, label.manualId);
  text(heading, kRemarkCaption, "");
  text(heading, kRemark, label.remark);

  // Even with no lines, the total check below then pushes a heading page, so every label has at
  // least one page.
  int y = footerTop;  // starts a page at the first line
  for (const std::string& line : label.lines) {
    // For example, on a sheet 16838 high, footerTop is 16378 and bodyTop is 1705. Lines at 1705 +
    // 375k fit while k ≤ 38, so 39 lines go on each page.
    if (y + kDetailHeight > footerTop) {
      model.pages.push_back(heading);
      y = bodyTop;
    }
    model.pages.back().texts.push_back(
        placed(left + kTitleLine.left, y + kTitleLine.top, lineWidth, kTitleLine.height, line, kTitleLine.font));
    y += kDetailHeight;
  }
  // The total block needs 750 twips below the last line, or it moves to a fresh heading page.
  if (y + kReportFooterHeight > footerTop) {
    model.pages.push_back(heading);
    y = bodyTop;
  }
  print::Page& last = model.pages.back();
  last.texts.push_back(placed(left + kTotalCaption.left, y + kTotalCaption.top, kTotalCaption.width,
                              kTotalCaption.height, kTotalCaption.caption, kTotalCaption.font));
  last.texts.push_back(placed(left + kTotal.left, y + kTotal.top, kTotal.width, kTotal.height,
                              numberText(label.total), kTotal.font));
  // The rule under the total runs from the caption's left to the total's right: 9090 + 1230 − 7095
  // = 3225 wide, 30 twips below the total's box.
  last.rules.push_back({left + kTotalCaption.left, y + kTotal.top + kTotal.height + 30,
                        kTotal.left + kTotal.width - kTotalCaption.left});
}

std::optional<print::PageModel> PrintBoxLabels(frmSearch& form, const PrinterPaper& paper,
                                               const std::function<bool(int, int)>& progress) {
  std::vector<std::string> boxes;
  {
    auto rs = state().conn().open(BoxNumberQuery(form), db::CursorType::Static);
    for (; rs->isOpen() && !rs->eof(); rs->moveNext()) boxes.push_back(textOf(rs->field(0)));
  }
  if (boxes.empty()) {
    dialogs().message("没有符合条件记录!", "提示", MessageIcon::Information, MessageButtons::Ok);
    return std::nullopt;
  }
  print::PageModel model;
  model.sheetWidth = paper.sheetWidth;
  model.sheetHeight = paper.sheetHeight;
  model.landscape = paper.landscape;
  int done = 0;
  for (const std::string& boxNo : boxes) {
    BoxLabel label = BuildBoxLabel(form, boxNo);
    // Each label is laid out in a copy that has the run's sheet settings and no pages. Its pages
    // join `model` only when the whole label succeeds.
    print::PageModel pages = model;
    pages.pages.clear();
    try {
      AppendBoxLabelPages(label, pages);
      for (print::Page& page : pages.pages) model.pages.push_back(std::move(page));
    } catch (...) {
      // One label that cannot be printed does not stop the others.
      ComponentError error = asComponentError(std::current_exception());
      dialogs().message("打印箱唛出错,请重试!\r\n\r\n错误源:" + error.source() + "\r\n错误编号:" +
                            std::to_string(error.number()) + "\r\n错误描述:" + error.description(),
                        "", MessageIcon::None, MessageButtons::Ok);
    }
    ++done;
    // The callback also runs after a failed label. Cancelling discards all pages made so far.
    if (progress && !progress(done, static_cast<int>(boxes.size()))) return std::nullopt;
  }
  // Reached when every label failed.
  if (model.pages.empty()) return std::nullopt;
  return model;
}

}  // namespace vq
