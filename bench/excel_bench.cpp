// The order report with sizes exported as a workbook, against a plain libxlsxwriter program
// writing the same data cells from the same query in the same constant-memory mode: numbers as
// numbers, texts as texts, every cell with the bordered format (money with two decimals) and
// empty ones as formatted blanks, but no title, captions, merges, widths, filter, print setup,
// typing rules, checks or atomic file. Times are the thread's CPU time, steadier than the wall
// clock on a shared machine. Both sides then run once more in a child process of their own,
// whose peak resident memory is printed: it should not grow with the number of rows.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/compare.h"
#include "component/cquery.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/excel_export.h"
#include "query/report_run.h"
#include "search/frm_search.h"

namespace {

const char* kCaptions[] = {"店铺编号", "店铺名称", "区域", "组别", "经营方式", "地址", "电话", "传真", "联系人", "订单日期",
                           "订货单", "手工单号", "订货类型", "币种", "方式", "备注", "货号", "货品名称", "交货日期", "说明",
                           "颜色编号", "颜色说明", "内长", "数量", "吊牌价", "折扣", "订货价", "订货金额", "不含税价", "不含税金额"};

// Keeps the request the report run hands to its output.
class RequestOutput : public vq::ReportOutput {
 public:
  void preview(const vq::ReportRequest& r) override { request = r; }
  void excel(const vq::ReportRequest& r) override { request = r; }
  void print(const vq::ReportRequest& r) override { request = r; }
  vq::ReportRequest request;
};

// The order report with every order field and sizes on, as a clerk confirms it; QueryState
// keeps what the run left (OutputColumns, SizeGoodsSql) for the export.
vq::ReportRequest orderRequest(vq::cQuery& host, const std::string& path) {
  host.SetConn(std::shared_ptr<db::Connection>(db::openSqlite(path)));
  host.RptType(1);
  host.showWindow(1, "admin");
  vq::frmSearch form;
  form.Form_Load();
  form.ListSelOutPutFileds.clear();
  for (const char* c : kCaptions) form.ListSelOutPutFileds.addItem(c);
  form.chkSizeFields.value = 1;
  RequestOutput output;
  form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
  form.cmdOk_Click();
  form.Form_Unload();
  return output.request;
}

double cpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

bench::Outcome exportComponent(const vq::ReportRequest& r, const std::string& file) {
  std::filesystem::remove(file);
  const double start = cpuMilliseconds();
  bench::Outcome o;
  o.rows = vq::ExportResultToExcel(r.query, r.classes, r.title, r.withSizes, vq::ExcelTarget{file, true});
  o.ms = cpuMilliseconds() - start;
  return o;
}

bench::Outcome exportPlain(const std::string& query, const std::string& file) {
  std::filesystem::remove(file);
  const double start = cpuMilliseconds();
  auto rs = vq::state().conn().open(query);
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  options.use_zip64 = LXW_TRUE;
  lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
  lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
  lxw_format* bordered = workbook_add_format(book);
  format_set_border(bordered, LXW_BORDER_THIN);
  format_set_border_color(bordered, 0x0000FF);
  lxw_format* money = workbook_add_format(book);
  format_set_border(money, LXW_BORDER_THIN);
  format_set_border_color(money, 0x0000FF);
  format_set_num_format(money, "#,##0.00");
  const int fields = rs->fieldCount();
  std::vector<lxw_format*> numberFormat(fields, bordered);
  const auto& columns = vq::state().OutputColumns;
  for (int c = 0; c < fields && c < static_cast<int>(columns.size()); ++c)
    if (columns[c].caption.find("价") != std::string::npos || columns[c].caption.find("额") != std::string::npos)
      numberFormat[c] = money;
  bench::Outcome o;
  std::string text;
  for (lxw_row_t row = 0; !rs->eof(); rs->moveNext(), ++row) {
    for (int c = 0; c < fields; ++c) {
      const db::Value& v = rs->field(c);
      const lxw_col_t column = static_cast<lxw_col_t>(c);
      if (v.isNumber()) {
        worksheet_write_number(sheet, row, column, v.toReal(), numberFormat[c]);
        continue;
      }
      text = v.toText();
      if (text.empty()) worksheet_write_blank(sheet, row, column, bordered);
      else worksheet_write_string(sheet, row, column, text.c_str(), bordered);
    }
    ++o.rows;
  }
  workbook_close(book);
  o.ms = cpuMilliseconds() - start;
  return o;
}

// Runs `work` in a child process and returns its peak resident memory in MiB.
template <class Work>
double peakMegabytes(Work work) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

void benchExcel(const std::string& path, int repeat) {
  vq::RecordingDialogs quiet;
  vq::setDialogs(&quiet);
  vq::resetState();
  vq::cQuery host;
  const vq::ReportRequest request = orderRequest(host, path);
  if (request.query.empty()) {
    std::fprintf(stderr, "excel bench: the order report made no query\n");
    return;
  }
  const std::string component = "var/bench-export.xlsx", plain = "var/bench-export-plain.xlsx";
  const std::string query = vq::UndoSizeBlanking(request.query);
  bench::compare("excel export (order report)", repeat, 1.15, [&] { return exportComponent(request, component); },
                 [&] { return exportPlain(query, plain); });
  std::printf("%-28s workbook %.1f MB, plain %.1f MB\n", "", std::filesystem::file_size(component) / 1e6,
              std::filesystem::file_size(plain) / 1e6);
  // Children are measured one after the other; RUSAGE_CHILDREN keeps the largest, so the plain
  // side goes first and the export's figure is read as the larger of the two when it is.
  const double plainPeak = peakMegabytes([&] { exportPlain(query, plain); });
  const double exportPeak = peakMegabytes([&] { exportComponent(request, component); });
  std::printf("%-28s peak memory: export %.0f MiB, plain %.0f MiB (process with the database open)\n", "",
              exportPeak, plainPeak);
  std::filesystem::remove(component);
  std::filesystem::remove(plain);
  vq::setDialogs(nullptr);
  vq::resetState();
}
