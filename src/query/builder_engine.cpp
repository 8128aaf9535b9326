/*
 * Implements the criterion forms and the engine of the builder header. Each form copies its
 * arguments into a lambda. When the lambda runs, it reads the dialog through member pointers and
 * QueryState through state(), and appends a condition to BuildContext::criteria. RunBuilder fills
 * the size placeholder, appends the From text, runs the description's criteria in order, then
 * joins the collected conditions as the description's Assembly says. The pick forms also refill
 * selection tables through FillSelectionTable, so running a builder has effects beyond the text it
 * returns. findBuilder looks up a description by report type across the families.
 */
#include "query/builder_engine.h"

#include <cstdio>

#include "component/database_routines.h"
#include "component/errors.h"
#include "query/selection_tables.h"
#include "query/size_columns.h"
#include "search/ctl_list_move.h"
#include "platform/text/ascii.h"

namespace vq {
namespace {

// The rights conditions end in UserNo=' and their closing pieces begin with ', so the trimmed user
// number, passed through quoted(), sits between them.
std::string user() { return quoted(trimmed(state().UserNo)); }

std::string twoDigits(int n) {
  char text[8];
  // A month or day of 7 gives "07".
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Year takes the first four characters of the "yyyy-mm-dd" text. MonthDay of month 3, day 5 gives
// "03-05".
std::string partOf(const Date& d, DatePart part) {
  switch (part) {
    case DatePart::Day: return d.text();
    case DatePart::Year: return d.text().substr(0, 4);
    case DatePart::Month: return twoDigits(d.month);
    case DatePart::MonthDay: return twoDigits(d.month) + "-" + twoDigits(d.day);
  }
  // This is reached only for a value outside the four enumerators, which falls back to the whole
  // day.
  return d.text();
}

// A plain decimal number: an optional sign, digits, at most one point among them.
bool isPlainNumber(const std::string& t) {
  // A leading sign is skipped. Then every character must be a digit or the single point, and at
  // least one digit must appear: "-0.85", ".5" and "5." pass, while "", "+", "." and "1.2.3" fail.
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') digits = true;
    else if (t[i] == '.' && !point) point = true;
    else return false;
  }
  return digits;
}

}  // namespace

Criterion pick(ListBox frmSearch::*list, int width, std::string QueryState::*table, std::string member,
               std::string memberClose, bool QueryState::*flag, std::string rights, std::string rightsClose,
               std::string insertColumns) {
  // The lambda holds its own copies of the pieces and member pointers, so the criterion outlives
  // the call that made it.
  return [=](BuildContext& c) {
    const ListBox& picks = c.form.*list;
    QueryState& s = state();
    // Picks take precedence: with any pick, the rights condition is left out, because the picked
    // set replaces it.
    if (picks.listCount() > 0) {
      FillSelectionTable(s.*table, picks, width, insertColumns);
      c.criteria += member + s.*table + memberClose;
    } else if (flag && s.*flag) {
      c.criteria += rights + user() + rightsClose;
    }
  };
}

Criterion rightsOnly(bool QueryState::*flag, std::string rights, std::string rightsClose,
                     ListBox frmSearch::*list) {
  return [=](BuildContext& c) {
    // When the given list has picks, the rights condition is left out.
    if (list && (c.form.*list).listCount() > 0) return;
    if (state().*flag) c.criteria += rights + user() + rightsClose;
  };
}

Criterion rightsOrNoKey(bool QueryState::*flag, std::string column, std::string table, std::string key,
                        ListBox frmSearch::*list) {
  // The column appears twice, once in the ISNULL test and once in the IN test, so a row whose key
  // is null or '' passes regardless of rights.
  return rightsOnly(flag, " and (ISNULL(" + column + ",'')='' OR " + column + " IN (SELECT " + key + " FROM " + table +
                              " WHERE UserNo='",
                    "' )) ", list);
}

Criterion companies(std::string member, std::string memberClose, std::string rights, std::string rightsClose,
                    bool onlyWhenPageShown) {
  return [=](BuildContext& c) {
    if (onlyWhenPageShown && !c.form.pageVisible(kPageCompany)) return;
    QueryState& s = state();
    const ListBox& chosen = c.form.ctlCompany->lstSelected;
    // The first line of the chosen list is its caption row.
    if (chosen.listCount() >= 2) {
      FillSelectionTable(s.SelCompanyTable, MoverLines{chosen.items()}, 20, " (Company_ID)");
      c.criteria += member + s.SelCompanyTable + memberClose;
    } else if (s.RightCompanyOn) {
      c.criteria += rights + user() + rightsClose;
    }
  };
}

Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 2> frmSearch::*pickers, std::string fromPiece,
                    std::string toPiece) {
  return [=](BuildContext& c) {
    // Only a value of exactly 1 counts as ticked; any other value adds no range.
    if ((c.form.*box).value != 1) return;
    const auto& p = c.form.*pickers;
    // The pieces end in an opening quote, and "' " closes each date.
    c.criteria += fromPiece + p[0].value().text() + "' ";
    c.criteria += toPiece + p[1].value().text() + "' ";
  };
}

TextSource textOf(TextBox frmSearch::*box) {
  return [box](const frmSearch& f) { return (f.*box).text; };
}
TextSource textOf(ComboBox frmSearch::*combo) {
  return [combo](const frmSearch& f) { return (f.*combo).text(); };
}
TextSource textOf(std::array<TextBox, 2> frmSearch::*boxes, int index) {
  return [boxes, index](const frmSearch& f) { return (f.*boxes)[static_cast<size_t>(index)].text; };
}

Criterion text(TextSource read, std::string piece, std::string close, bool always) {
  return [=](BuildContext& c) {
    std::string t = trimmed(read(c.form));
    // With always set, an empty text still adds piece + quoted("") + close.
    if (t.empty() && !always) return;
    c.criteria += piece + quoted(t) + close;
  };
}

// The closing piece is a lone quote, with no blank after it.
Criterion frameEqual(TextSource read, std::string piece) { return text(std::move(read), std::move(piece), "'"); }

Criterion number(TextSource read, std::string control, std::string piece) {
  return [=](BuildContext& c) {
    std::string t = trimmed(read(c.form));
    if (t.empty()) return;
    // Error 13 is raised with the source name plus the control, before anything is appended, so a
    // rejected text leaves the criteria unchanged.
    if (!isPlainNumber(t))
      throw ComponentError(13, "类型不匹配", std::string(kComponentSource) + "." + control);
    // The text goes in unquoted only after isPlainNumber has accepted it.
    c.criteria += piece + t;
  };
}

Criterion rights(bool QueryState::*flag, std::string piece, std::string close) {
  return [=](BuildContext& c) {
    if (state().*flag) c.criteria += piece + user() + close;
  };
}

Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 2> frmSearch::*pickers, DatePart part,
                    std::string fromPiece, std::string toPiece, std::string close) {
  return [=](BuildContext& c) {
    if ((c.form.*box).value != 1) return;
    const auto& p = c.form.*pickers;
    // Both ends use the same part and the same close, so a Year range compares "yyyy" against
    // "yyyy".
    c.criteria += fromPiece + partOf(p[0].value(), part) + close;
    c.criteria += toPiece + partOf(p[1].value(), part) + close;
  };
}

Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 4> frmSearch::*pickers, int first,
                    DatePart part, std::string fromPiece, std::string toPiece, std::string close) {
  return [=](BuildContext& c) {
    if ((c.form.*box).value != 1) return;
    const auto& p = c.form.*pickers;
    // first picks the pair: pickers[first] is the lower end and pickers[first + 1] the upper, so
    // first must lie in 0 to 2.
    c.criteria += fromPiece + partOf(p[static_cast<size_t>(first)].value(), part) + close;
    c.criteria += toPiece + partOf(p[static_cast<size_t>(first) + 1].value(), part) + close;
  };
}

Criterion choice(std::array<OptionButton, 3> frmSearch::*options, std::string first, std::string second) {
  return [=](BuildContext& c) {
    const auto& o = c.form.*options;
    // Option 0 adds nothing. Option 1 is tested before option 2, so if both are set, only first is
    // added.
    if (o[1].value) c.criteria += first;
    else if (o[2].value) c.criteria += second;
  };
}

Criterion invoiceKind(std::string first, std::string second) {
  return [=](BuildContext& c) {
    if (c.form.OptInvType[1].value) c.criteria += first;
    else if (c.form.OptInvType[2].value) c.criteria += second;
  };
}

Criterion when(std::function<bool(const BuildContext&)> test, Criterion inner) {
  return [=](BuildContext& c) {
    // The test runs on every build, so it sees the dialog as it is when the query is made.
    if (test(c)) inner(c);
  };
}

Criterion custom(std::function<void(BuildContext&)> f) { return f; }

Criterion G(std::string rightsClose) {
  // With goods picks, the condition is on Goods_No; without picks, rights narrow by brand instead,
  // through RightBrand.
  return pick(&frmSearch::ListSelProduct, 15, &QueryState::SelGoodsTable, " and [Goods].Goods_No IN (SELECT Goods_No FROM ",
              " ) ", &QueryState::RightBrandOn, " and [Goods].[Brand] IN (SELECT Brand FROM RightBrand WHERE UserNo='",
              rightsClose);
}

Criterion W() {
  return pick(&frmSearch::ListSelWareHouse, 8, &QueryState::SelWareTable,
              " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM ", " ) ", &QueryState::RightWareOn,
              " and [Warehouse].Warehouse_No IN (SELECT Warehouse_No FROM RightWare WHERE UserNo='", "') ");
}

Criterion S(int width) {
  return pick(&frmSearch::ListSelSupply, width, &QueryState::SelSupplyTable,
              " and [Supply].Supply_No IN (SELECT Supply_No FROM ", " ) ", &QueryState::RightSupplyOn,
              " and [Supply].Supply_No IN (SELECT Supply_No FROM RightSupply WHERE UserNo='", "') ");
}

Criterion C(bool onlyWhenPageShown) {
  return companies(" and [Company].Company_ID IN (SELECT Company_ID FROM ", " )",
                   " and [Company].[Company_ID] IN (SELECT Company_ID FROM RightCompany WHERE UserNo='", "' ) ",
                   onlyWhenPageShown);
}

Criterion K(std::string memberClose, int width) {
  return pick(&frmSearch::listSelCust, width, &QueryState::SelCustTable,
              " and [Customer].Customer_ID IN (SELECT Customer_ID FROM ", memberClose, &QueryState::RightCustOn,
              " and [Customer].[Customer_ID] IN (SELECT Customer_ID FROM RightCust WHERE UserNo='", "' ) ");
}

std::string textOf_cmbAuditer(const frmSearch& f) { return f.cmbAuditer.text(); }
std::string textOf_cboSaleMan(const frmSearch& f) { return f.cboSaleMan.text(); }
std::string textOf_txtOther1(const frmSearch& f) { return f.txtOther1.text; }
std::string textOf_txtOther2(const frmSearch& f) { return f.txtOther2.text; }
std::string textOf_TxtPurchaseID(const frmSearch& f) { return f.TxtPurchaseID.text; }
std::string textOf_cboOrderType(const frmSearch& f) { return f.cboOrderType.text(); }

Criterion deliverRange(std::string column) {
  // deliverRange("[D].[Date]") adds " and [D].[Date]>='yyyy-mm-dd' " and then the matching "<="
  // condition.
  return dateRange(&frmSearch::chk_DeliverDate, &frmSearch::DTDeliver, " and " + column + ">='", " and " + column + "<='");
}
Criterion orderRange(std::string column) {
  return dateRange(&frmSearch::chk_OrderDate, &frmSearch::DTOrderDate, " and " + column + ">='", " and " + column + "<='");
}
Criterion postRange(std::string column) {
  return dateRange(&frmSearch::chk_PostDate, &frmSearch::DTPostDate, " and " + column + ">='", " and " + column + "<='");
}

Criterion audit(const std::string& table, bool secondWithBlank) {
  // The first piece begins with "And" and the second with "and"; with secondWithBlank false, the
  // second piece ends without a trailing blank.
  return choice(&frmSearch::OptAuditflag, " And [" + table + "].[Posted]=1 ",
                " and [" + table + "].[Posted]=0" + std::string(secondWithBlank ? " " : ""));
}

std::string RunBuilder(const BuilderDescription& d, frmSearch& form, bool withSizes, const std::string& selectText,
                       int variant) {
  BuildContext c{form, variant, {}, withSizes};
  std::string sql = selectText;
  // 1. The placeholder: the size columns, or nothing.
  if (*d.sizeTable && withSizes) {
    std::string sizes = SizeColumnList(d.sizeTable, SizeListMode::Display);
    // The first character of the size list is dropped before it replaces the placeholder; an empty
    // list leaves nothing in its place.
    sql = text::replaceAll(sql, "AAAATEST", sizes.empty() ? sizes : sizes.substr(1));
  } else if (sql.find("AAAATEST,") != std::string::npos) {
    sql = text::replaceAll(sql, "AAAATEST,", "");
  } else {
    sql = text::replaceAll(sql, ",AAAATEST", "");
  }
  // 2. The From text.
  if (d.fromText) sql += d.fromText(c);
  else
    for (const std::string& piece : d.from) sql += piece;
  // 3. The conditions, in the builder's order.
  for (const Criterion& criterion : d.criteria) criterion(c);
  // 4. Assembly.
  switch (d.assembly) {
    case Assembly::WhereInserting:
      // Every condition begins with a four-character and-word such as " and", so cutting four
      // characters turns " and x=1" into " WHERE  x=1"; the min guards a shorter text.
      if (!c.criteria.empty()) sql += " WHERE " + c.criteria.substr(std::min<size_t>(4, c.criteria.size()));
      break;
    case Assembly::Appended:
      sql += c.criteria;
      break;
    case Assembly::TypedWhere:
      // The type condition carries its own WHERE, and the conditions follow it with their
      // and-words intact.
      if (!c.criteria.empty() || d.typeConditionAlways) sql += std::string(d.typeCondition) + c.criteria;
      break;
  }
  return sql;
}

const BuilderDescription* findBuilder(int type) {
  // The families are searched in this order, and the first description listing the type wins, so a
  // type listed in two families resolves to the earlier one.
  for (auto family : {orderPurchaseBuilders, warehouseBuilders, shopDocumentBuilders, priceBuilders, financeBuilders,
                      masterDataBuilders}) {
    for (const BuilderDescription& d : family())
      for (int t : d.types)
        if (t == type) return &d;
  }
  return nullptr;
}

}  // namespace vq
