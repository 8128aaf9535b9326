#include "query/report_run.h"

#include <strings.h>

#include <cmath>

#include "catalogue/output_catalogue.h"
#include "component/database_routines.h"
#include "component/dialogs.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "component/settings.h"
#include "component/utilities.h"
#include "component/window_outcome.h"
#include "platform/db/error.h"
#include "platform/db/statement_watch.h"
#include "query/builder_engine.h"
#include "query/goods_query.h"
#include "query/size_columns.h"

namespace vq {
namespace {

// Types whose builder takes a document variant.
int variantOf(int type) {
  switch (type) {
    case 300: case 320: return 1;
    case 43: return 1;
    case 44: return 2;
    default: return 0;
  }
}

// Types whose reports never carry size columns, whatever the dialog says.
bool sizesOff(int type) {
  switch (type) {
    case 130: case 280: case 220: case 40: case 42: case 48: case 50: case 51: case 110: case 140: case 150:
    case 160: case 170: case 175: case 178: case 260: case 45: case 46: case 47: case 30: case 31: case 32:
    case 33: case 34: case 35: case 41: case 49: case 270:
      return true;
    default:
      return false;
  }
}

// Types whose builder is not asked for the goods-number query: it stays the bare select text.
bool noGoodsQueryBuilder(int type) {
  return (type >= 30 && type <= 35) || (type >= 40 && type <= 42) || (type >= 45 && type <= 47) ||
         (type >= 49 && type <= 51) || type == 71 || (type >= 140 && type <= 178) || type == 220 || type == 260 ||
         type == 270 || type == 280 || (type >= 450 && type <= 520);
}

std::string replaceCi(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; at + from.size() <= s.size();) {
    if (strncasecmp(s.data() + at, from.data(), from.size()) == 0) {
      s.replace(at, from.size(), to);
      at += to.size();
    } else {
      ++at;
    }
  }
  return s;
}

// Franchise users read the franchise twins of the shop sales tables.
std::string leagueTables(std::string q) {
  q = replaceCi(q, "[check]", "[checkl]");
  q = replaceCi(q, "[checkgoods]", "[checklgoods]");
  return replaceCi(q, "[checkdetail]", "[checkldetail]");
}

bool chosen(const frmSearch& form, const std::string& caption) {
  return ListIndexOf(form.ListSelOutPutFileds, trimmed(caption)) >= 0;
}

// The value of a page-setup box: its leading number, rounded half to even.
double numeric(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  try {
    size_t used = 0;
    return std::stod(t, &used);
  } catch (...) {
    return 0;
  }
}

long roundHalfEven(double v) { return static_cast<long>(std::nearbyint(v)); }

// The run ended because the user pressed "取消" on the wait of its statement.
bool cancelledByUser(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ComponentError& e) {
    return e.number() == db::errors::kCancelled;
  } catch (const db::DatabaseError& e) {
    return e.number() == db::errors::kCancelled;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string BuildTypeQuery(frmSearch& form, bool withSizes, const std::string& selectText) {
  const int type = state().ReportType;
  const BuilderDescription* d = findBuilder(type);
  // A type without a builder has no report query: the run fails rather than hand the bare
  // select text to an output.
  if (!d)
    throw ComponentError(5, "报表类型 " + std::to_string(type) + " 没有报表查询", std::string(kComponentSource) + ".BuildTypeQuery");
  return RunBuilder(*d, form, withSizes, selectText, variantOf(type));
}

int CountSizeClasses() {
  const QueryState& s = state();
  std::string sql = s.SizeGoodsSql.empty()
                        ? "SELECT COUNT( DISTINCT Size_Class ) FROM DictSize"
                        : "SELECT COUNT( DISTINCT A.Size_Class ) FROM Goods A INNER JOIN (" + s.SizeGoodsSql +
                              ") B ON A.Goods_No=B.Goods_No ";
  auto rs = s.conn().open(sql);
  if (!rs->isOpen() || rs->eof() || rs->field(0).isNull()) return 0;
  return static_cast<int>(rs->field(0).toInt());
}

bool PrepareReport(frmSearch& form, ReportRequest& request) {
  QueryState& s = state();
  int step = 0;
  try {
    const int type = s.ReportType;
    const std::string selectText = "Select " + s.FieldList;
    step = 1;
    bool withSizes = form.chkSizeFields.value == 1 && form.chkSizeFields.enabled;
    // Reports that have no goods-number query have no size columns either: a ticked size box
    // would only send the bare select text to the server.
    if (noGoodsQueryBuilder(type)) withSizes = false;
    step = 2;
    if (withSizes) {
      // The goods of the report, to find out whether it has rows and which size classes it shows.
      bool goodsSizes = !(type == 48 || type == 110 || type == 130);
      std::string goods = BuildTypeQuery(form, goodsSizes, selectText);
      if (!trimmed(goods).empty()) {
        goods = GoodsJoin(goods, 1);
        if (s.IsLeague && type == 21) goods = leagueTables(goods);
      }
      s.SizeGoodsSql = goods;
      // Its narrower form, when that runs, serves every later reader (counts, size header rows).
      bool any = GoodsQueryHasRows(s.conn(), s.SizeGoodsSql);
      if (!any) {
        dialogs().message("没有相关数据", "提示", MessageIcon::Information, MessageButtons::Ok);
        return false;
      }
    } else {
      s.SizeGoodsSql.clear();
    }
    step = 3;
    request.classes = CountSizeClasses();
    request.sizes = SizeColumnCount(1);
    step = 4;
    s.SortFieldsA.clear();
    std::string groups;
    for (const OutputField& column : s.OutputColumns) {
      if (trimmed(column.groupColumns).empty() || !chosen(form, column.caption)) continue;
      groups += "," + trimmed(column.groupColumns);
      s.SortFieldsA += ",A.[" + trimmed(column.caption) + "] ";
    }
    step = 5;
    if (sizesOff(type)) withSizes = false;
    bool builderSizes = type == 35 ? ListIndexOf(form.ListSelOutPutFileds, "尺码") != -1 : withSizes;
    std::string query = BuildTypeQuery(form, builderSizes, selectText);
    step = 6;
    if (trimmed(query).empty()) return false;
    step = 7;
    query = GoodsJoin(query, 0);
    step = 8;
    if (!trimmed(groups).empty()) query += " Group by " + groups.substr(1) + " ORDER BY " + groups.substr(1);
    step = 9;
    if (s.IsLeague && type == 21) query = leagueTables(query);
    step = 10;
    request.query = query;
    request.withSizes = withSizes;
    request.title = s.outputTitle();
    return true;
  } catch (...) {
    RaiseWithSource("ShowReport", step);
  }
}

void ShowReport(frmSearch& form, ReportOutput& output) {
  ReportRequest request;
  if (!PrepareReport(form, request)) return;
  try {
    if (form.optOutputType[0].value) output.preview(request);
    else if (form.optOutputType[1].value) output.excel(request);
    else if (form.optOutputType[2].value) output.print(request);
    // The hidden fourth choice has no output.
  } catch (...) {
    RaiseWithSource("ShowReport", 11);
  }
}

void ConfirmReport(frmSearch& form, ReportOutput& output) {
  QueryState& s = state();
  if (form.ChkPrintMark.value == 1) {
    try {
      output.boxLabels(form);
    } catch (...) {
      ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误", 1);
    }
    return;
  }
  if (form.ListSelOutPutFileds.listCount() == 0) {
    dialogs().message("请选择输出字段！", "提示", MessageIcon::Information, MessageButtons::Ok);
    return;
  }
  int step = 3;
  int timeout = 0;
  bool raised = false;
  try {
    timeout = s.conn().commandTimeout();
    s.conn().setCommandTimeout(3600);
    raised = true;
    step = 4;
    s.SortFieldsA.clear();
    step = 5;
    s.FieldList = BuildFieldList(form.ListSelOutPutFileds.items(), s.OutPutFields);
    step = 6;
    s.ColumnGap = static_cast<std::int16_t>(roundHalfEven(numeric(form.txtCol.text)));
    s.MarginLeft = static_cast<std::int32_t>(roundHalfEven(numeric(form.txtLeft.text)));
    s.MarginRight = static_cast<std::int32_t>(roundHalfEven(numeric(form.txtRight.text)));
    s.MarginTop = static_cast<std::int32_t>(roundHalfEven(numeric(form.txtTop.text)));
    s.MarginBottom = static_cast<std::int32_t>(roundHalfEven(numeric(form.txtBottom.text)));
    step = 7;
    s.AutoFit = settingAutoFit();
    s.FootPages = settingFootPages();
    step = 8;
    s.CompanyName = registryCompanyName();
    step = 9;
    s.TitleWithCompany = form.chkAddCompany.value == 1;
    step = 10;
    ShowReport(form, output);
    step = 11;
    s.conn().setCommandTimeout(timeout);
  } catch (...) {
    // A cancelled run leaves the dialog as it was: no error box, only the time-out goes back.
    if (!cancelledByUser(std::current_exception())) {
      recordWindowOutcome(WindowOutcome::Failed);
      ShowErrorBox(std::current_exception(), "程序错误,请重试!", "错误", step);
    }
    // The time-out goes back as well: a failed run leaves the connection as it found it.
    if (raised && s.Conn) s.Conn->setCommandTimeout(timeout);
  }
}

}  // namespace vq
