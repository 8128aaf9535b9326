/*
 * Runs the wizard subcommand. It installs recording dialogs and a window runner, then opens the
 * component. The runner builds the wizard window, applies the actions, optionally dumps the
 * window, and on --run calculates and writes the chosen result as tab-separated rows or as a
 * workbook. State is shared through the process-wide dialogs and window runner, which are reset
 * when runWizard returns, and through the exit code, which the runner sets by reference.
 */
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "cli/commands.h"
#include "cli/tsv.h"
#include "cli/wizard_actions.h"
#include "component/dialogs.h"
#include "component/query_state.h"
#include "output/cls_excel.h"
#include "platform/fs/atomic_file.h"
#include "wizards/frm_pack_search.h"
#include "wizards/frm_token_coil.h"

namespace cli {

std::unique_ptr<vq::WizardWindow> newWizardWindow(vq::WindowKind kind) {
  if (kind == vq::WindowKind::PackSearch) return std::make_unique<vq::frmPackSearch>();
  if (kind == vq::WindowKind::TokenCoil) return std::make_unique<vq::frmTokenCoil>();
  return nullptr;
}

// Each name and cell passes through tsvField as text, so the escaping matches writeTsv. The row
// loop stops once the stream goes bad.
void writeResultTsv(const vq::PreviewGrid& grid, std::ostream& out) {
  std::string line;
  for (int c = 0; c < grid.columnCount(); ++c) {
    if (c) line += '\t';
    line += tsvField(db::Value::text(grid.column(c).name()));
  }
  out << line << '\n';
  for (std::size_t r = 0; r < grid.dataRowCount() && out; ++r) {
    line.clear();
    for (int c = 0; c < grid.columnCount(); ++c) {
      if (c) line += '\t';
      line += tsvField(db::Value::text(grid.cellText(r, c)));
    }
    out << line << '\n';
  }
}

namespace {

// The result after the statistics ran: its rows (tsv) or a workbook file (xlsx).
bool writeResult(vq::WizardWindow& w, const WizardOptions& o, std::ostream& out, std::ostream& err) {
  const auto panels = w.resultPanels();
  // --result counts from 1. With two result panels, --result 3 is refused with "has 2 results".
  if (o.result < 1 || o.result > static_cast<int>(panels.size())) {
    err << "velquist: " << w.caption << " has " << panels.size() << " result" << (panels.size() == 1 ? "" : "s")
        << "; --result " << o.result << " does not exist\n";
    return false;
  }
  vq::CtlVsResult& panel = *panels[o.result - 1];
  if (o.output == "xlsx") {
    // A disabled export button means the result has no rows.
    if (!panel.CmdExport.enabled) {
      err << "velquist: result " << o.result << " has no rows; no workbook written\n";
      return false;
    }
    bool wrote = false;
    // wrote stays false unless the window calls this hook, so a click that exports nothing is
    // reported as a failure.
    auto write = [&](vq::MemoryRecordset& data, vq::MemoryRecordset* captions, const std::string& title) {
      vq::clsExcel excel;
      excel.FileName = o.out;
      excel.Overwrite = o.force;
      excel.ExportExcel(data, captions, title, 0, 3);
      wrote = true;
    };
    if (auto* pack = dynamic_cast<vq::frmPackSearch*>(&w)) pack->exportResult = write;
    if (auto* token = dynamic_cast<vq::frmTokenCoil*>(&w)) token->exportResult = write;
    panel.CmdExport_Click();
    if (wrote) err << "velquist: wrote " << o.out << "\n";
    return wrote;
  }
  if (o.out.empty()) {
    writeResultTsv(panel.FGrid(), out);
    return true;
  }
  // The whole grid is written into the atomic stream before commit is called.
  vq::fs::AtomicOutputStream file(o.out);
  writeResultTsv(panel.FGrid(), file);
  file.commit();
  return true;
}

}  // namespace

int runWizard(const WizardOptions& o, std::ostream& out, std::ostream& err) {
  // These checks run before the component opens, so a missing or existing workbook path fails
  // without loading anything.
  if (o.run && o.output == "xlsx") {
    if (o.out.empty()) {
      err << "velquist: --output xlsx needs --out FILE.xlsx\n";
      return 1;
    }
    if (!o.force && std::filesystem::exists(o.out)) {
      err << "velquist: " << o.out << " exists; --force replaces it\n";
      return 1;
    }
  }
  vq::RecordingDialogs dialogs(&err);
  dialogs.answerNo(o.answer == "no");
  vq::setDialogs(&dialogs);
  int code = 0;
  // The runner writes code through a reference. Restore clears the runner before this frame ends,
  // so the runner never outlives code.
  vq::cQuery::setWindowRunner([&](vq::WindowKind kind) {
    std::unique_ptr<vq::WizardWindow> window = newWizardWindow(kind);
    if (!window) {
      err << "velquist: report type " << vq::state().ReportType
          << " opens the query dialog (velquist dialog), not a wizard window; the wizards are types 80 and 250\n";
      code = 1;
      return;
    }
    window->Form_Load();
    try {
      for (const DialogAction& a : o.actions) applyWizardAction(*window, a);
      if (o.dump) dumpWizard(*window, out);
      if (o.run) {
        window->CtlWizard1.CmdCalculate_Click();
        // writeResult is reached only after a successful calculation, because of the
        // short-circuit.
        if (!window->lastRunSucceeded || !writeResult(*window, o, out, err)) code = 1;
      }
    } catch (const std::invalid_argument& e) {
      err << "velquist: " << e.what() << "\n";
      code = 1;
    } catch (...) {
      window->Form_Unload();
      throw;
    }
    window->Form_Unload();
  });
  // Restore is declared after both globals are set, so its destructor resets them on a normal
  // return and also when openComponent throws.
  struct Restore {
    ~Restore() {
      vq::cQuery::setWindowRunner(nullptr);
      vq::setDialogs(nullptr);
    }
  } restore;
  auto query = openComponent(o.component);
  return code;
}

}  // namespace cli
