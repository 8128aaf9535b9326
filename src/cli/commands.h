#pragma once
// The velquist subcommands, one function each.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "cli/component_options.h"
#include "cli/dialog_actions.h"
#include "component/dialogs.h"

namespace cli {

struct SqlOptions {
  std::string db;
  std::string odbc;  // a server connection instead of the database file
  std::string odbcPasswordFile;
  std::vector<std::string> statements;
  bool translate = false;  // print what the backend would run instead of running it
  int commandTimeout = -1;  // seconds each statement may run (0 = none); -1: the connection's default
};
// velquist sql: each result set as a header line of column names, then its rows, tab-separated,
// NULL as "NULL"; result sets separated by an empty line.
int runSql(const SqlOptions& options, std::ostream& out, std::ostream& err);

struct DemoOptions {
  std::string file;
  int scale = 1;
  std::uint64_t seed = 20260101;
  int goods = 0;  // 0: the standard master data
  int shops = 0;
};
// velquist demo-db: writes the demo host database and prints its row counts per table.
int runDemoDb(const DemoOptions& options, std::ostream& out, std::ostream& err);

struct DoctorOptions {
  std::string db;
  std::string odbc;
  std::string odbcPasswordFile;
  int commandTimeout = 1;  // the time-out check's limit, in seconds
};
// velquist doctor: checks a host database before go-live, one line per check,
// "ok<TAB>CHECK<TAB>WHAT WAS FOUND" or "FAIL<TAB>CHECK<TAB>WHAT IS WRONG: WHAT TO DO"; exit 1
// when any check failed.
int runDoctor(const DoctorOptions& options, std::ostream& out, std::ostream& err);

// velquist info: the report type, the window it opens and the values showWindow and the query
// window compute, as name<TAB>value lines.
int runInfo(const ComponentOptions& options, std::ostream& out, std::ostream& err);

struct FieldsOptions {
  ComponentOptions component;
  std::string choose;  // comma-separated captions; empty: list the offered fields
};
// velquist fields: the offered output fields of the report type, one per line (caption, kind,
// expression, group columns, tab-separated); with --choose, the SELECT list of those captions on
// one line and then the output columns in the same four-column form.
int runFields(const FieldsOptions& options, std::ostream& out, std::ostream& err);

struct DialogOptions {
  ComponentOptions component;
  std::vector<DialogAction> actions;  // in command-line order
  bool dump = false;
  std::string answer = "yes";  // how questions are answered
};
// velquist dialog: loads the query dialog, applies the actions, prints its state (--dump).
int runDialog(const DialogOptions& options, std::ostream& out, std::ostream& err);

struct ReportOptions {
  DialogOptions dialog;
  std::string sizes;   // "on", "off" or empty (as the dialog loaded it)
  std::string output;  // "sql", "tsv", "preview" (the preview window, modally), "xlsx", "pdf" or "print-layout"
  std::string out;     // file instead of standard output (required for xlsx and pdf)
  bool force = false;  // xlsx, pdf: replace an existing --out file
  std::string paper = "A4";  // pdf, print-layout: A4, A3, A5, B4, B5, Letter, Legal or WIDTHxHEIGHTmm
  bool landscape = false;
};
// velquist report: loads the dialog, applies the actions, presses "确定" and writes the final
// statement (sql), its rows (tsv) or a workbook file (xlsx).
int runReport(const ReportOptions& options, std::ostream& out, std::ostream& err);

// velquist report --output pdf: the printed report (or the box labels) as a PDF file, never
// replacing an existing one without --force; --output print-layout: its layout values as
// name<TAB>value lines (PaperWidth, ReportWidth, CharLimit, L, column, caption, DetailHeight,
// PageHeaderHeight, Pages, DataQuery).
int runReportPrinted(const ReportOptions& options, std::ostream& out, std::ostream& err);

struct WizardOptions {
  ComponentOptions component;
  std::vector<DialogAction> actions;  // in command-line order
  bool dump = false;
  bool run = false;            // press the statistics button and write a result
  std::string output = "tsv";  // tsv: the result's rows; xlsx: a workbook (--out)
  int result = 1;              // which result (the packing list has two: 1 packed, 2 split)
  std::string out;             // file instead of standard output (required for xlsx)
  bool force = false;          // xlsx: replace an existing --out file
  std::string answer = "yes";
};
// velquist wizard: loads the wizard window of type 80 or 250, applies the actions, prints its
// state (--dump) and runs its statistics (--run): a header line of the result's column names
// and its rows as the grid shows them (tsv), or the result's workbook (xlsx).
int runWizard(const WizardOptions& options, std::ostream& out, std::ostream& err);

struct GuiOptions {
  DialogOptions dialog;
  std::string sizes;       // "on", "off" or empty
  std::string output;      // "preview" with a screenshot: press 确定 and draw the preview
  std::string screenshot;  // PNG file: draw instead of showing the window
  int page = -1;           // the page to show first
};
struct ServeOptions {
  std::string db;
  int port = 1433;
  std::string listen = "127.0.0.1";
  bool allowRemote = false;
  std::string user = "sa";
};
// velquist serve: the loopback TDS endpoint over the database file, until SIGTERM or SIGINT.
// The login's password comes from VELQUIST_SERVE_PASSWORD; events are logged on `err`, one
// line each ("velquist serve: listening on 127.0.0.1:PORT …" first).
int runServe(const ServeOptions& options, std::ostream& out, std::ostream& err);

// A window can be shown: a display, or a Qt platform chosen explicitly (offscreen included).
bool hasDisplay();

// velquist gui: the query dialog as a host opens it (showWindow), or its picture.
int runGui(const GuiOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
