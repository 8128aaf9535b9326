#pragma once
// The report-query builders. Every report type the query dialog serves turns "Select " +
// FieldList into its report query the same way: the size columns (or nothing) in place of the
// placeholder, a fixed From text, the conditions the dialog's controls and the user's rights
// call for, and one of three ways of putting the conditions after the From text. The builders
// of all types are one engine driven by one description per type; the descriptions live with
// their family of documents.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "search/frm_search.h"

namespace vq {

// What a criterion reads while the query is built.
struct BuildContext {
  frmSearch& form;
  int variant;           // the document variant of the few builders that have one
  std::string criteria;  // the conditions collected so far, each beginning with an and-word
  bool withSizes = false;  // what the report run passed (the goods report reads "尺码" chosen)
};

using Criterion = std::function<void(BuildContext&)>;

// How the conditions follow the From text.
enum class Assembly {
  WhereInserting,  // " WHERE " + the conditions less their first four characters, when there are any
  Appended,        // the From text ends in a condition already: the conditions follow unchanged
  TypedWhere,      // " WHERE " + a type condition + the conditions, when there are any
};

struct BuilderDescription {
  std::vector<int> types;
  const char* sizeTable = "";  // detail table of the size columns; "" for builders without sizes
  std::vector<std::string> from;
  // A From text that depends on the dialog (the edition, an option); overrides `from`.
  std::function<std::string(const BuildContext&)> fromText;
  std::vector<Criterion> criteria;
  Assembly assembly = Assembly::WhereInserting;
  const char* typeCondition = "";  // TypedWhere: " WHERE [PuReNotice].[Type]=2 " …
  bool typeConditionAlways = false;  // TypedWhere: also when no condition applies
};

// --- Criterion forms ------------------------------------------------------------------------

// A pick list with its selection table: with picks, refill the table and add
// member + table + memberClose; without picks and with the rights flag set, add
// rights + trimmed user + rightsClose. `flag` may be null (no rights condition).
Criterion pick(ListBox frmSearch::*list, int width, std::string QueryState::*table, std::string member,
               std::string memberClose, bool QueryState::*flag, std::string rights, std::string rightsClose,
               std::string insertColumns = "");
// The rights condition alone (rights + trimmed user + rightsClose), for a key column the
// dialog offers no picks of, or one its picks do not narrow: added when the flag is set and
// `list` (when given) holds no picks.
Criterion rightsOnly(bool QueryState::*flag, std::string rights, std::string rightsClose,
                     ListBox frmSearch::*list = nullptr);
// As rightsOnly for a key a row may lack (a box of a supplier has no shop): rows without the
// key pass, as the VIP members without a shop do.
// " and (ISNULL(column,'')='' OR column IN (SELECT key FROM table WHERE UserNo='user' )) "
Criterion rightsOrNoKey(bool QueryState::*flag, std::string column, std::string table, std::string key,
                        ListBox frmSearch::*list = nullptr);
// Company picks of the list mover (the first line is its caption row).
Criterion companies(std::string member, std::string memberClose, std::string rights, std::string rightsClose,
                    bool onlyWhenPageShown);
// A date range: when the box is ticked, from + "yyyy-mm-dd' " and to + "yyyy-mm-dd' ".
Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 2> frmSearch::*pickers, std::string fromPiece,
                    std::string toPiece);
// What part of a picker's date a master-data filter compares, as text.
enum class DatePart {
  Day,       // "yyyy-mm-dd"
  Year,      // "yyyy"
  Month,     // "mm"
  MonthDay,  // "mm-dd"
};
// A date range of the master-data filters: when the box is ticked, fromPiece + the part of
// pickers[first] + close, then toPiece + the part of pickers[first + 1] + close.
Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 2> frmSearch::*pickers, DatePart part,
                    std::string fromPiece, std::string toPiece, std::string close);
Criterion dateRange(CheckBox frmSearch::*box, std::array<DatePicker, 4> frmSearch::*pickers, int first,
                    DatePart part, std::string fromPiece, std::string toPiece, std::string close);
// Where a text criterion reads its text: a text box, a combo's text, or one box of a pair.
using TextSource = std::function<std::string(const frmSearch&)>;
TextSource textOf(TextBox frmSearch::*box);
TextSource textOf(ComboBox frmSearch::*combo);
TextSource textOf(std::array<TextBox, 2> frmSearch::*boxes, int index);

// The text of a control, trimmed, between `piece` and `close` when it is not empty (or always).
Criterion text(TextSource read, std::string piece, std::string close = "' ", bool always = false);
// The master-data filters: piece + trimmed text + "'" when the text is not empty, no blank after.
Criterion frameEqual(TextSource read, std::string piece);
// A number typed into a filter box, written without quotes: piece + the trimmed text when it is
// not empty. Only a plain decimal number ("12", "-0.85") goes into the statement; any other text
// is an error naming the control, so typed text can never become SQL.
Criterion number(TextSource read, std::string control, std::string piece);
// A rights condition without a pick list: piece + trimmed user + close when the flag is set.
Criterion rights(bool QueryState::*flag, std::string piece, std::string close);
// " And [h].[Posted]=1 " / " and [h].[Posted]=0 " by the audit choice (the two pieces given).
Criterion choice(std::array<OptionButton, 3> frmSearch::*options, std::string first, std::string second);
Criterion invoiceKind(std::string first, std::string second);
// A condition that holds only in some cases.
Criterion when(std::function<bool(const BuildContext&)> test, Criterion inner);
// A condition written by the builder itself (order types, carton kinds, box states …).
Criterion custom(std::function<void(BuildContext&)> f);

// The standard picks: goods (G), warehouses (W), suppliers (S), companies (C), shops (K).
Criterion G(std::string rightsClose = "') ");
Criterion W();
Criterion S(int width = 10);
Criterion C(bool onlyWhenPageShown);
Criterion K(std::string memberClose = " ) ", int width = 10);

// Readers of the controls the text criteria use.
std::string textOf_cmbAuditer(const frmSearch& f);
std::string textOf_cboSaleMan(const frmSearch& f);
std::string textOf_txtOther1(const frmSearch& f);
std::string textOf_txtOther2(const frmSearch& f);
std::string textOf_TxtPurchaseID(const frmSearch& f);
std::string textOf_cboOrderType(const frmSearch& f);

// The date ranges of the three check boxes on the conditions page.
Criterion deliverRange(std::string column);
Criterion orderRange(std::string column);
Criterion postRange(std::string column);
// The audit state on table h; `secondPiece` as the builder stores it (some lack the trailing blank).
Criterion audit(const std::string& table, bool secondWithBlank = true);

// --- The engine -------------------------------------------------------------------------------

// Runs the description on the dialog: "Select " + FieldList in, the report query out.
std::string RunBuilder(const BuilderDescription& d, frmSearch& form, bool withSizes, const std::string& selectText,
                       int variant = 0);

// The description of a report type, or nullptr when the type has no builder.
const BuilderDescription* findBuilder(int type);

// The builder descriptions of each family of documents.
const std::vector<BuilderDescription>& orderPurchaseBuilders();
const std::vector<BuilderDescription>& warehouseBuilders();
const std::vector<BuilderDescription>& shopDocumentBuilders();
const std::vector<BuilderDescription>& priceBuilders();
const std::vector<BuilderDescription>& financeBuilders();
const std::vector<BuilderDescription>& masterDataBuilders();

}  // namespace vq
