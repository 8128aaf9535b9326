/*
 * Builds the packing-list statistics and runs the window around them. PackExtractionSql copies
 * packed (source) or split (destination) lines, one column per size, into a ## work table.
 * PackResultSql sums a work table over the chosen output columns. PackCaptionRecordset builds one
 * caption row per size class for a result. A run fills the warehouse and goods selection tables
 * first, then the two work tables, then the two result panels; each statement is kept in
 * `statements_` in run order.
 */
#include "wizards/frm_pack_search.h"

#include <algorithm>
#include <map>

#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "component/utilities.h"
#include "query/size_columns.h"

namespace vq {
namespace {

// Only the bytes 'A'–'Z' change, so multibyte characters in size names and classes pass through
// untouched.
std::string lowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Takes "item" out of a SELECT list: ",item" where it follows another, "item," where it leads.
void removeItem(std::string& list, const std::string& item) {
  // The ",item" form is tried first, so the comma before a middle item is removed. Example:
  // "A,Size AS [尺码],B" becomes "A,B"; a leading "Size AS [尺码],B" is caught by the second form and
  // becomes "B".
  if (size_t at = list.find("," + item); at != std::string::npos) {
    list.erase(at, item.size() + 1);
  } else if (at = list.find(item + ","); at != std::string::npos) {
    list.erase(at, item.size() + 1);
  }
}

// The closing parenthesis ends the "(column" that the caller opens, so a call must always follow
// an opened "AND (P.column".
std::string between(const std::pair<std::string, std::string>& range) {
  return " BETWEEN '" + quoted(range.first) + "' AND '" + quoted(range.second) + "')";
}

}  // namespace

// The same SizeQuantitySum/SizeColumnSelect width n is used here and in PackResultSql, so a run
// must pass one n to both, or the result would name size columns the work table lacks.
std::string PackExtractionSql(bool split, const std::string& table, int n, const PackCriteria& c) {
  const std::string goods = split ? "PackDSTGoods" : "PackSRCGoods";
  const std::string detail = split ? "PackDSTDetail" : "PackSRCDetail";
  std::string sql = "SELECT P.PackID, P.Warehouse_No, P.Pack_Date, P.Operator, P.Remark,"
                    "     P.Posted, P.PostUser, P.PostedDate, P.Modi_Date, P.Manual_ID, P.Input_Date,"
                    "     PG.Goods_No, PG.Grade, PD.ColorID, PD.Long," +
                    SizeQuantitySum(n, false, "", "") + " AS Quantity" + SizeColumnSelect(SizeSelect{.count = n}) +
                    " INTO " + table + " FROM Pack P INNER JOIN " + goods + " PG ON P.PackID = PG.PackID" +
                    "     INNER JOIN " + detail + " PD ON PG.PackGoodsID = PD.PackGoodsID";
  // Only the NotPosted case writes its own WHERE; the posted case and the all case rely on
  // SelectionClause for how the clauses that follow are joined.
  if (c.audit == PackCriteria::Audit::Posted) sql += SelectionClause(5, "", 1);
  if (c.audit == PackCriteria::Audit::NotPosted) sql += " WHERE (P.Posted = 0)";
  sql += SelectionClause(3, c.warehouseTable, 2);
  sql += SelectionClause(1, c.goodsTable, 2);
  // Each range is inclusive at both ends and compares the date text the pickers give.
  if (c.packDates) sql += "     AND (P.Pack_Date" + between(*c.packDates);
  if (c.postDates) sql += "     AND (P.PostedDate" + between(*c.postDates);
  return sql;
}

std::string PackResultSql(const std::string& outputList, const std::string& groupList, const std::string& table, int n) {
  std::string s = outputList;
  bool sizes = false;
  // Sizes are not grouped; the single "Size" entry is dropped from the list and replaced by the
  // summed, aliased per-size columns added further down. The match text must equal ",Field AS
  // [Caption]" as GetOutItem writes it, so renaming the 尺码 caption or the Size field stops the
  // removal.
  if (s.find("Size") != std::string::npos) {
    removeItem(s, "Size AS [尺码]");
    sizes = true;
  }
  std::string q = "SELECT " + s;
  // The per-row Quantity is replaced by the sum over all sizes, appended after the other columns
  // under the name 数量.
  if (s.find("Quantity") != std::string::npos) {
    removeItem(q, "Quantity AS [数量]");
    q += " ," + SizeQuantitySum(n, true, "", "") + " AS 数量";
  }
  if (sizes) q += SizeColumnSelect(SizeSelect{.count = n, .summed = true, .nullSafe = true, .aliased = true});
  q += " FROM " + table + " E INNER JOIN Goods G ON E.Goods_No = G.Goods_no" +
       "     INNER JOIN Warehouse W ON E.Warehouse_No = W.Warehouse_No";
  // Both "E.ColorID" and "Color" contain "Color", so choosing either colour column adds the colour
  // join.
  if (s.find("Color") != std::string::npos) q += GoodsColourJoin("E", "E");
  const std::string g = trimmed(groupList);
  // The group list is used for ordering as well, so rows come out sorted by the grouped columns.
  // An empty list gives one ungrouped statement.
  if (!g.empty()) q += " GROUP BY " + g + " ORDER BY " + g;
  return q;
}

// The caption columns copy the result's field names in order, so row k of the captions lines up
// with column k of the grid.
MemoryRecordset PackCaptionRecordset(db::Recordset& result, const std::string& table) {
  std::vector<std::string> fields;
  for (int c = 0; c < result.fieldCount(); ++c) fields.push_back(trimmed(result.fieldName(c)));
  MemoryRecordset captions(fields);
  db::Connection& conn = state().conn();
  std::vector<std::string> classes;
  {
    // One caption row is made per distinct size class among the goods that occur in the work
    // table. When the table holds no goods, the captions have no rows.
    auto rs = conn.open("SELECT DISTINCT Size_class" + std::string(" FROM GOODS") +
                        " WHERE (Goods_no IN (SELECT DISTINCT goods_no FROM " + table + "))");
    for (; rs->isOpen() && !rs->eof(); rs->moveNext()) classes.push_back(rs->field(0).toText());
  }
  std::map<std::pair<std::string, std::string>, std::string> sizes;  // (class, field name) → size
  {
    // Both key parts are trimmed and lowercased, and the lookup below does the same, so class and
    // field names match regardless of case and padding. Example: class "A " and column "S1" look
    // up ("a","s1").
    auto rs = conn.open("SELECT Size_Class, FieldName, Size FROM DictSize");
    for (; rs->isOpen() && !rs->eof(); rs->moveNext())
      sizes[{lowerAscii(trimmed(rs->field(0).toText())), lowerAscii(trimmed(rs->field(1).toText()))}] =
          rs->field(2).toText();
  }
  for (const std::string& sizeClass : classes) {
    std::vector<db::Value> row;
    for (const std::string& f : fields) {
      if (!IsSizeColumnName(f)) {
        row.push_back(db::Value::text(f));
        continue;
      }
      auto it = sizes.find({lowerAscii(trimmed(sizeClass)), lowerAscii(f)});
      // A size column that the class has no DictSize entry for gets an empty caption rather than
      // the field name.
      row.push_back(db::Value::text(it == sizes.end() ? "" : it->second));
    }
    captions.addRow(std::move(row));
  }
  return captions;
}

// --- The window --------------------------------------------------------------------------------------

frmPackSearch::frmPackSearch() {
  // Page order: 0 warehouses, 1 goods, 2 dates and audit, 3 output columns, 4 packing result, 5
  // split result. Code below and CmdCalculate's return to page 3 depend on these indices.
  caption = "包装单";
  SSTab1.pages = {"&1.仓库条件", "&2.货品条件", "&3.日期条件", "&4.输出项目", "&5.结果(包装单)", "&6.结果(拆分单)"};
  Frame1.caption = "申请日期限定:";
  chkPackDate.caption = "包装日期:";
  chkPostDate.caption = "审核日期:";
  Label1.caption = "从";
  Label2.caption = "到";
  Label3.caption = "从";
  Label4.caption = "到";
  Label5.caption = "审核标志:";
  optAll.caption = "全部";
  optAll.value = true;
  optPost.caption = "已审核";
  optPostNot.caption = "未审核";

  placePanel(CtlWarehouse1, 0);
  placePanel(CtlGoods1, 1);
  for (Control* c : std::initializer_list<Control*>{&Frame1, &chkPackDate, &Label1, &dtpPackStartDate, &Label2,
                                                    &dtpPackEndDate, &chkPostDate, &Label3, &dtpPostStartDate, &Label4,
                                                    &dtpPostEndDate, &Label5, &optAll, &optPost, &optPostNot})
    place(*c, 2);
  place(CtlOutItem1.ctlListMove1, 3, CtlOutItem1.name);
  for (CtlVsResult* panel : {&CtlVsResult1, &CtlVsResult2}) {
    const int page = panel == &CtlVsResult1 ? 4 : 5;
    place(panel->CmdExport, page, panel->name);
    place(panel->PB, page, panel->name);
  }
  // The wizard bar's buttons are placed with page -1 rather than on a tab page.
  for (Control* c : std::initializer_list<Control*>{&CtlWizard1.CmdPrev, &CtlWizard1.cmdNext, &CtlWizard1.CmdCalculate,
                                                    &CtlWizard1.cmdCancel, &CtlWizard1.CmdHelp})
    place(*c, -1, CtlWizard1.name);

  CtlWizard1.CmdCalculateClick = [this] { CtlWizard1_CmdCalculateClick(); };
  CtlVsResult1.ExportClick = [this] { CtlVsResult_ExportClick(1); };
  CtlVsResult2.ExportClick = [this] { CtlVsResult_ExportClick(2); };
}

void frmPackSearch::Form_Load() {
  // Connect must be set before InitControls, since a panel lists its rows through that connection.
  CtlWarehouse1.Connect = state().Conn;
  CtlWarehouse1.InitControls();
  CtlGoods1.Connect = state().Conn;
  CtlGoods1.InitControls();
  // The four names are taken in the order the header declares the tables, and each run passes all
  // four to runStatistics.
  const std::vector<std::string> names = newTableNames(4);
  warehouseTable = names[0];
  goodsTable = names[1];
  sourceTable = names[2];
  destinationTable = names[3];
  // When the server date text does not parse, all four pickers fall back to the local date.
  const Date server = Date::fromText(state().ServerDate).value_or(Date::today());
  for (DatePicker* p : {&dtpPackStartDate, &dtpPackEndDate, &dtpPostStartDate, &dtpPostEndDate}) p->setValue(server);

  // TAG 1 entries (pack header fields and the goods attributes from GoodsITEM) start in the
  // offered list; TAG 0 entries start chosen. "E.Goods_no" must stay chosen, because a run refuses
  // an output list without "Goods_no".
  CtlOutItem1.AddItem("包装单号", "PackID", true, 1);
  CtlOutItem1.AddItem("仓库编号", "E.Warehouse_No", true, 1);
  CtlOutItem1.AddItem("仓库名称", "Warehouse_Na", true, 1);
  CtlOutItem1.AddItem("包装日期", "CONVERT(varchar(10),Pack_Date,120)", true, 1);
  CtlOutItem1.AddItem("手工单号", "Manual_ID", true, 1);
  CtlOutItem1.AddItem("制单日期", "CONVERT(varchar(10),E.Input_Date,120)", true, 1);
  CtlOutItem1.AddItem("货号", "E.Goods_no", true, 0);
  CtlOutItem1.AddItem("货品名称", "Goods_name", true, 0);
  CtlOutItem1.AddItem("等级", "Grade", true, 0);
  CtlOutItem1.GoodsITEM("");
  CtlOutItem1.AddItem("颜色编号", "E.ColorID", true, 0);
  CtlOutItem1.AddItem("颜色说明", "Color", true, 0);
  CtlOutItem1.AddItem("内长", "Long", true, 0);
  // Size and Quantity are registered with Group false, so they never enter GROUP BY and
  // PackResultSql replaces them with sums.
  CtlOutItem1.AddItem("尺码", "Size", false, 0);
  CtlOutItem1.AddItem("数量", "Quantity", false, 0);
  CtlOutItem1.ShowItem();
  SSTab1.current = 0;
  CtlWizard1.SetControl();
  loaded = true;
}

void frmPackSearch::datePickerLostFocus(DatePicker& p) {
  // The third argument tells SyncDateRange which end of the pair was just changed: 1 for the start
  // picker, 2 for the end picker.
  if (&p == &dtpPackStartDate) SyncDateRange(dtpPackStartDate, dtpPackEndDate, 1);
  if (&p == &dtpPackEndDate) SyncDateRange(dtpPackStartDate, dtpPackEndDate, 2);
  if (&p == &dtpPostStartDate) SyncDateRange(dtpPostStartDate, dtpPostEndDate, 1);
  if (&p == &dtpPostEndDate) SyncDateRange(dtpPostStartDate, dtpPostEndDate, 2);
}

void frmPackSearch::controlChanged(Control& c) {
  // The base handling runs first; only date pickers get the extra range sync.
  WizardWindow::controlChanged(c);
  if (auto* picker = dynamic_cast<DatePicker*>(&c)) datePickerLostFocus(*picker);
}

PackCriteria frmPackSearch::criteria() const {
  PackCriteria c;
  // optPost is tested before optPostNot, and neither being set means All.
  c.audit = optPost.value ? PackCriteria::Audit::Posted
            : optPostNot.value ? PackCriteria::Audit::NotPosted
                               : PackCriteria::Audit::All;
  c.warehouseTable = warehouseTable;
  c.goodsTable = goodsTable;
  if (chkPackDate.checked()) c.packDates = std::make_pair(dtpPackStartDate.value().text(), dtpPackEndDate.value().text());
  if (chkPostDate.checked()) c.postDates = std::make_pair(dtpPostStartDate.value().text(), dtpPostEndDate.value().text());
  return c;
}

void frmPackSearch::fillResult(CtlVsResult& panel, const std::string& table, std::unique_ptr<MemoryRecordset>& result,
                               std::unique_ptr<MemoryRecordset>& captions, const std::string& output,
                               const std::string& group, int n) {
  const std::string sql = PackResultSql(output, group, table, n);
  // The statement is recorded before it runs, so statements() includes a result query even when
  // opening it throws.
  statements_.push_back(sql);
  // Both results are emptied before the query, so a failed query leaves them null and a later
  // export reports that there is no data.
  result.reset();
  captions.reset();
  {
    // The recordset is closed at the end of this block, once its rows are copied into memory.
    auto rs = state().conn().open(sql, db::CursorType::Static);
    result = std::make_unique<MemoryRecordset>(MemoryRecordset::readAll(*rs));
  }
  panel.setHaveData(result->recordCount() > 0);
  captions = std::make_unique<MemoryRecordset>(PackCaptionRecordset(*result, table));
  FillResultGrid(panel.FGrid(), result.get(), captions.get());
}

void frmPackSearch::CtlWizard1_CmdCalculateClick() {
  busy(true);
  int count = 0;
  const std::string output = CtlOutItem1.GetOutItem(count);
  // GetGroupItem lists only chosen columns registered with Group true, so Size and Quantity never
  // appear here.
  const std::string group = trimmed(CtlOutItem1.GetGroupItem());
  // Each early exit shows the message, returns to the output page (3), optionally focuses the
  // mover, and clears the busy state that was set above.
  auto backToOutput = [&](const char* text, bool focus) {
    dialogs().message(text, "提示!", MessageIcon::Information, MessageButtons::Ok);
    SSTab1.current = 3;
    CtlWizard1.SetControl();
    if (focus && setFocus) setFocus(CtlOutItem1.ctlListMove1);
    busy(false);
  };
  lastRunSucceeded = false;
  if (trimmed(output).empty()) return backToOutput("请选择输出项目!", false);
  // This is a case-sensitive substring test; "E.Goods_no" satisfies it.
  if (output.find("Goods_no") == std::string::npos) return backToOutput("货号为必选项，请重选!", true);

  statements_.clear();
  runStatistics(
      {warehouseTable, goodsTable, sourceTable, destinationTable},
      [&] {
        // The selection tables are written first because both extractions join them through
        // SelectionClause.
        CtlWarehouse1.GetWarehouse(warehouseTable);
        CtlVsResult1.Process();
        checkCancel();
        CtlGoods1.GetGoods(goodsTable);
        CtlVsResult1.Process();
        checkCancel();
        // One size count serves both extractions and both result statements, which keeps their
        // size columns equal.
        const int n = SizeColumnCount(1);
        const PackCriteria c = criteria();
        statements_.push_back(PackExtractionSql(false, sourceTable, n, c));
        state().conn().execute(statements_.back());
        CtlVsResult1.Process();
        checkCancel();
        statements_.push_back(PackExtractionSql(true, destinationTable, n, c));
        state().conn().execute(statements_.back());
        CtlVsResult1.Process();
        checkCancel();
        fillResult(CtlVsResult1, sourceTable, packResult, packCaptions, output, group, n);
        CtlVsResult1.Process();
        checkCancel();
        fillResult(CtlVsResult2, destinationTable, splitResult, splitCaptions, output, group, n);
        CtlVsResult1.Process();
      },
      [&] {
        // This callback empties all four results and resets the fixed rows of both grids.
        for (auto* r : {&packResult, &splitResult, &packCaptions, &splitCaptions}) r->reset();
        for (CtlVsResult* panel : resultPanels()) panel->FGrid().setFixedRows(0);
      },
      [](std::exception_ptr) {
        dialogs().message("统计数据失败,请重试!", "提示!", MessageIcon::Information, MessageButtons::Ok);
      });
}

void frmPackSearch::CtlVsResult_ExportClick(int panel) {
  // Panel 1 exports the packing result; any other value exports the split result.
  MemoryRecordset* result = panel == 1 ? packResult.get() : splitResult.get();
  MemoryRecordset* captions = panel == 1 ? packCaptions.get() : splitCaptions.get();
  if (!result) {
    dialogs().message("没有数据,请重新统计!", "提示!", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  busy(true);
  try {
    // Both recordsets are rewound because a grid fill or an earlier export may have left them at
    // the end.
    result->moveFirst();
    if (captions) captions->moveFirst();
    if (exportResult) exportResult(*result, captions, panel == 1 ? "包装单" : "拆分单");
  } catch (...) {
    busy(false);
    throw;
  }
  busy(false);
}

}  // namespace vq
