/*
 * Defines the velquist command line with CLI11 and runs the chosen command. run registers ten
 * subcommands, each filling its own options struct as it parses, and rejects an unknown subcommand
 * name before CLI11 sees it. It then resets the component state and calls the matching run*
 * function. The exit code is 0 on success, 2 for usage errors and 1 for any failure, including an
 * error box shown or output that could not be written. The two-argument run wraps standard output
 * in a checked stream and delegates to the four-argument one, which takes the streams as
 * parameters.
 */
#include "cli/app.h"

#include <CLI/CLI.hpp>

#include <iostream>

#include "cli/commands.h"
#include "component/errors.h"
#include "component/query_state.h"
#include "demo/generator.h"
#include "platform/db/error.h"
#include "platform/fs/atomic_file.h"

namespace cli {

// The checker is a local, so it covers exactly the delegated call below and ends when run returns.
int run(int argc, char** argv) {
  // Every write to standard output is checked: a full disk or a closed pipe is reported with
  // its reason instead of a truncated output and exit 0.
  vq::fs::CheckedStandardOutput checked;
  return run(argc, argv, std::cout, std::cerr);
}

namespace {

// Help text and the like, written as every output is: a failed write is a failure.
int finished(std::ostream& out, std::ostream& err, int code) {
  // finishOutput reports a write failure as FileError. Help text written into a closed pipe, for
  // example, then ends with exit 1 instead of the 0 passed in.
  try {
    vq::fs::finishOutput(out);
  } catch (const vq::fs::FileError& e) {
    err << "velquist: " << e.what() << "\n";
    return 1;
  }
  return code;
}

}  // namespace

// All output goes through out and err, never straight to std::cout, so the caller decides where
// results and messages land.
int run(int argc, char** argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"velquist: query and report component of the apparel back office"};
  app.name("velquist");
  // Exactly one subcommand must be given. With fallthrough off, a subcommand does not pass options
  // it does not know up to the top-level app, so they become parse errors.
  app.require_subcommand(1);
  app.fallthrough(false);

  SqlOptions sql;
  auto* sqlCmd = app.add_subcommand("sql", "Run T-SQL statements on one connection and print their result sets");
  addDatabaseFlags(*sqlCmd, sql.db, sql.odbc, sql.odbcPasswordFile);
  // A required positional list: at least one statement must be given, and they run in the order
  // given on one connection.
  sqlCmd->add_option("statements", sql.statements, "Statements, run in order")->required();
  sqlCmd->add_flag("--translate", sql.translate,
                   "Print the text the backend runs (the embedded backend's SQLite; a server's T-SQL as given), "
                   "without running it");
  addCommandTimeoutFlag(*sqlCmd, sql.commandTimeout);

  DemoOptions demo;
  auto* demoCmd = app.add_subcommand("demo-db", "Write the demo host database");
  demoCmd->add_option("file", demo.file, "New database file (must not exist)")->required();
  // The range check rejects 0 and anything above 1000 at parse time, which exits 2.
  demoCmd->add_option("--scale", demo.scale, "Document volume factor (20 gives over a million order detail rows)")
      ->check(CLI::Range(1, 1000));
  demoCmd->add_option("--seed", demo.seed, "Seed of the generator (same seed, same database)");
  // 0 keeps the standard master data; any other count adds rows to it, up to what the codes hold.
  auto masterCount = [](int standard, int most) {
    const std::string range = "0 or " + std::to_string(standard) + " to " + std::to_string(most);
    return CLI::Validator(
        [=](std::string& value) -> std::string {
          int n = -1;
          if (!CLI::detail::lexical_cast(value, n) || (n != 0 && (n < standard || n > most)))
            return "Value " + value + " is not " + range;
          // CLI11 treats an empty returned string as a passing value; any other string is the
          // error text.
          return {};
        },
        range);
  };
  // --goods and --shops share the helper, each with its own bounds taken from the demo generator.
  demoCmd
      ->add_option("--goods", demo.goods,
                   "Rows of Goods: 0 keeps the standard " + std::to_string(demo::kStandardGoods) +
                       "; more adds goods of every size class, with colours, lengths, bar codes and prices")
      ->check(masterCount(demo::kStandardGoods, demo::kMaxGoods));
  demoCmd
      ->add_option("--shops", demo.shops,
                   "Rows of Customer: 0 keeps the standard " + std::to_string(demo::kStandardShops) +
                       "; more adds shops in every operating mode, with addresses and second-level agents")
      ->check(masterCount(demo::kStandardShops, demo::kMaxShops));

  ComponentOptions info;
  auto* infoCmd = app.add_subcommand("info", "Open the component on a report type and print what it computes");
  addComponentFlags(*infoCmd, info);

  FieldsOptions fields;
  auto* fieldsCmd = app.add_subcommand("fields", "List the output fields a report type offers, or build the SELECT list of some");
  addComponentFlags(*fieldsCmd, fields.component);
  fieldsCmd->add_option("--choose", fields.choose, "Captions to choose, comma-separated, in output order");

  DialogOptions dialog;
  // Gives addDialogActionFlags a place to store parsed action values. The actions the command runs
  // are taken later from scanActions(argc, argv), not from this vector.
  std::vector<std::string> actionArgs;
  auto* dialogCmd = app.add_subcommand("dialog", "Load the query dialog, apply actions and print its state");
  addComponentFlags(*dialogCmd, dialog.component);
  addDialogActionFlags(*dialogCmd, actionArgs, dialog.answer);
  dialogCmd->add_flag("--dump", dialog.dump, "Print the dialog's state after the actions");

  ReportOptions report;
  std::vector<std::string> reportActionArgs;
  auto* reportCmd = app.add_subcommand("report", "Run a report: load the dialog, apply actions, press 确定");
  addComponentFlags(*reportCmd, report.dialog.component);
  addDialogActionFlags(*reportCmd, reportActionArgs, report.dialog.answer);
  // Only the two words pass. Left unset, the size columns stay as the dialog loads them.
  reportCmd->add_option("--sizes", report.sizes, "Size columns: on or off (default: as the dialog loads)")
      ->check(CLI::IsMember({"on", "off"}));
  reportCmd
      ->add_option("--output", report.output,
                   "sql: the final statement; tsv: its rows; preview: the preview window; xlsx: a workbook (--out); "
                   "pdf: the printed report (box labels with ChkPrintMark) as a PDF file (--out); print-layout: its "
                   "layout values")
      ->required()
      ->check(CLI::IsMember({"sql", "tsv", "preview", "xlsx", "pdf", "print-layout"}));
  reportCmd->add_option("--out", report.out, "Write to this file instead of standard output (xlsx, pdf: required)");
  reportCmd->add_flag("--force", report.force, "xlsx, pdf: replace an existing --out file");
  reportCmd->add_option("--paper", report.paper, "pdf, print-layout: A4 (default), A3, A5, B4, B5, Letter, Legal or WIDTHxHEIGHTmm");
  reportCmd->add_flag("--landscape", report.landscape, "pdf, print-layout: landscape paper");

  DoctorOptions doctor;
  auto* doctorCmd = app.add_subcommand("doctor", "Check a host database before go-live: one line per check, ok or FAIL");
  addDatabaseFlags(*doctorCmd, doctor.db, doctor.odbc, doctor.odbcPasswordFile);
  // Unlike sql, doctor takes its time-out through this bounded option rather than
  // addCommandTimeoutFlag.
  doctorCmd->add_option("--command-timeout", doctor.commandTimeout, "Seconds the time-out check allows (default 1)")
      ->check(CLI::Range(1, 60));

  WizardOptions wizard;
  std::vector<std::string> wizardActionArgs;
  auto* wizardCmd = app.add_subcommand(
      "wizard", "Load the wizard window of type 80 (packing lists) or 250 (token coils), apply actions, print its "
                "state or run its statistics");
  addComponentFlags(*wizardCmd, wizard.component);
  addDialogActionFlags(*wizardCmd, wizardActionArgs, wizard.answer);
  wizardCmd->add_flag("--dump", wizard.dump, "Print the window's state after the actions");
  wizardCmd->add_flag("--run", wizard.run, "Press the statistics button and write a result");
  wizardCmd->add_option("--output", wizard.output, "With --run: tsv (the result's rows, default) or xlsx (a workbook, --out)")
      ->check(CLI::IsMember({"tsv", "xlsx"}));
  wizardCmd->add_option("--result", wizard.result, "With --run: which result, 1 (default) or 2 (the split list of type 80)")
      ->check(CLI::Range(1, 2));
  wizardCmd->add_option("--out", wizard.out, "Write to this file instead of standard output (xlsx: required)");
  wizardCmd->add_flag("--force", wizard.force, "xlsx: replace an existing --out file");

  GuiOptions gui;
  std::vector<std::string> guiActionArgs;
  auto* guiCmd = app.add_subcommand("gui", "Open the query dialog as a host does, or draw it (or its preview) to a PNG");
  addComponentFlags(*guiCmd, gui.dialog.component);
  addDialogActionFlags(*guiCmd, guiActionArgs, gui.dialog.answer);
  guiCmd->add_option("--sizes", gui.sizes, "Size columns: on or off")->check(CLI::IsMember({"on", "off"}));
  guiCmd->add_option("--output", gui.output, "preview: with --screenshot, press 确定 and draw the preview window")
      ->check(CLI::IsMember({"preview"}));
  guiCmd->add_option("--screenshot", gui.screenshot, "Draw the window to this PNG file and exit (works without a display)");
  // Only pages 0 to 8 pass; any other value is a parse error.
  guiCmd->add_option("--page", gui.page, "Page of the dialog to show (0-8)")->check(CLI::Range(0, 8));

  ServeOptions serve;
  auto* serveCmd = app.add_subcommand(
      "serve",
      "Answer SQL Server clients (TDS 7.4, e.g. FreeTDS or unixODBC) on loopback in front of a database file. "
      "A test and demo endpoint, not a production server: no encryption, one login, statements of all clients "
      "run one at a time. The login's password is read from VELQUIST_SERVE_PASSWORD. Stops on SIGTERM.");
  serveCmd->add_option("--db", serve.db, "Database file of the embedded backend")->required();
  // The range includes 0, which by the help text lets the server pick a free port.
  serveCmd->add_option("--port", serve.port, "TCP port (default 1433; 0 picks a free one, named in the first log line)")
      ->check(CLI::Range(0, 65535));
  serveCmd->add_option("--user", serve.user, "Name of the SQL login (default sa)");
  serveCmd->add_option("--listen", serve.listen, "IPv4 address to listen on (default 127.0.0.1; loopback only)");
  serveCmd->add_flag("--allow-remote", serve.allowRemote,
                     "Listen on an address outside loopback as --listen names it (unencrypted: demos only)");

  // Checked before parsing, so a first word that is no subcommand, such as "velquist sq", gets
  // this short message and exit 2. Arguments starting with '-', such as --help, go to CLI11
  // unchanged. The lambda given to get_subcommands accepts every subcommand, so every registered
  // name is compared.
  if (argc > 1 && argv[1][0] != '-') {
    bool known = false;
    for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; }))
      known = known || sub->get_name() == argv[1];
    if (!known) {
      err << "velquist: unknown subcommand '" << argv[1] << "'\n";
      err << "Run 'velquist --help' for usage.\n";
      return 2;
    }
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    out << app.help();
    // Help counts as success, but it still goes through finished, so a failed write turns it into
    // exit 1.
    return finished(out, err, 0);
  } catch (const CLI::CallForAllHelp& e) {
    out << app.help("", CLI::AppFormatMode::All);
    return finished(out, err, 0);
  } catch (const CLI::ParseError& e) {
    err << "velquist: " << e.what() << "\n";
    err << "Run 'velquist --help' for usage.\n";
    return 2;
  }

  // Every run opens the component afresh, as a new host process would.
  vq::resetState();
  // A snapshot of the error-box count. Comparing against it after the command counts only the
  // boxes this run showed.
  const long errorBoxesBefore = vq::errorBoxesShown();
  // Tests each subcommand's parsed() flag in turn. Because exactly one subcommand is required, one
  // branch matches after a successful parse.
  auto runCommand = [&]() -> int {
    if (sqlCmd->parsed()) return runSql(sql, out, err);
    if (demoCmd->parsed()) return runDemoDb(demo, out, err);
    if (doctorCmd->parsed()) return runDoctor(doctor, out, err);
    if (serveCmd->parsed()) return runServe(serve, out, err);
    if (infoCmd->parsed()) return runInfo(info, out, err);
    if (fieldsCmd->parsed()) return runFields(fields, out, err);
    if (guiCmd->parsed()) {
      // The dialog-style commands take their actions from the raw arguments through scanActions,
      // not from what CLI11 stored.
      gui.dialog.actions = scanActions(argc, argv);
      return runGui(gui, out, err);
    }
    if (wizardCmd->parsed()) {
      wizard.actions = scanActions(argc, argv);
      return runWizard(wizard, out, err);
    }
    if (reportCmd->parsed()) {
      report.dialog.actions = scanActions(argc, argv);
      return runReport(report, out, err);
    }
    if (dialogCmd->parsed()) {
      dialog.actions = scanActions(argc, argv);
      return runDialog(dialog, out, err);
    }
    return 2;
  };
  try {
    int code = runCommand();
    // Whatever the command went on to do, a run that showed an error box or could not write
    // its output has failed.
    vq::fs::finishOutput(out);
    // Only a success is overridden. A command that returned 0 but raised one error box exits 1,
    // while a nonzero code is kept as returned.
    if (code == 0 && vq::errorBoxesShown() != errorBoxesBefore) code = 1;
    return code;
  } catch (const vq::ComponentError& e) {
    err << "velquist: " << e.description() << "\n";
    return 1;
  } catch (const db::DatabaseError& e) {
    err << "velquist: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    err << "velquist: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace cli
