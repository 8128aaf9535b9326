/*
 * Runs the order report as a user would. A window runner installed on cQuery builds the query
 * dialog when the host shows its window, picks the fields, confirms into a CapturedOutput and
 * counts the chosen fields. The last captured request is returned, and the runner is removed on
 * every exit.
 */
#include "support/order_report.h"

#include "cli/dialog_actions.h"
#include "search/frm_search.h"

namespace testing_support {

vq::ReportRequest runOrderReport(const std::shared_ptr<db::Connection>& conn, const std::string& fields, bool sizes,
                                 std::unique_ptr<vq::cQuery>& host, int* chosen) {
  CapturedOutput output;
  vq::cQuery::setWindowRunner([&](vq::WindowKind) {
    vq::frmSearch form;
    form.onConfirm = [&](vq::frmSearch& f) { vq::ConfirmReport(f, output); };
    form.Form_Load();
    cli::applyAction(form, {cli::DialogAction::Kind::Fields, fields});
    form.chkSizeFields.value = sizes ? 1 : 0;
    form.cmdOk_Click();
    if (chosen) *chosen = form.ListSelOutPutFileds.listCount();
    form.Form_Unload();
  });
  // The runner refers to this call's locals: it goes with them, also when the run throws.
  struct Restore {
    ~Restore() { vq::cQuery::setWindowRunner(nullptr); }
  } restore;
  host = std::make_unique<vq::cQuery>();
  host->SetConn(conn);
  host->RptType(1);
  host->showWindow(1, "admin");
  // Only the last captured request counts, and with none captured the result is a
  // default-constructed request.
  return output.requests.empty() ? vq::ReportRequest{} : output.requests.back();
}

}  // namespace testing_support
