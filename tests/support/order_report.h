#pragma once
// The order report as a user runs it through the query dialog, for tests of what comes after.
#include <memory>
#include <string>
#include <vector>

#include "component/cquery.h"
#include "query/report_run.h"

namespace testing_support {

// Records every request the report run hands to its output.
class CapturedOutput : public vq::ReportOutput {
 public:
  void preview(const vq::ReportRequest& r) override { requests.push_back(r); }
  void excel(const vq::ReportRequest& r) override { requests.push_back(r); }
  void print(const vq::ReportRequest& r) override { requests.push_back(r); }
  std::vector<vq::ReportRequest> requests;
};

// Opens the order report's dialog for "admin" on `conn`, chooses `fields` (comma-separated
// captions), sets the size box, presses "确定" and returns the request handed to the output
// (empty when there was none). `host` keeps the component alive afterwards, and with it
// QueryState as the run left it; `chosen` receives the number of chosen fields.
vq::ReportRequest runOrderReport(const std::shared_ptr<db::Connection>& conn, const std::string& fields, bool sizes,
                                 std::unique_ptr<vq::cQuery>& host, int* chosen = nullptr);

}  // namespace testing_support
