/*
 * Opens a component and writes facts from its query state as name<TAB>value lines. Flags print as
 * 1 or 0, and the Excel rule, size count and company name come from calls made after the component
 * is opened.
 */
#include <ostream>

#include "cli/commands.h"
#include "component/query_state.h"
#include "component/settings.h"
#include "query/size_columns.h"

namespace cli {

int runInfo(const ComponentOptions& options, std::ostream& out, std::ostream& err) {
  auto query = openComponent(options);
  const vq::QueryState& s = vq::state();
  // Yields string literals, so each flag prints as 1 or 0 instead of true or false.
  auto flag = [](bool b) { return b ? "1" : "0"; };
  std::string allowToExcel = flag(vq::AllowToExcelRule());
  int sizeCount = vq::SizeColumnCount(1);
  out << "ReportTitle\t" << s.ReportTitle << '\n'
      << "HasGoodsFields\t" << flag(s.HasGoodsFields) << '\n'
      << "Window\t" << vq::windowName(vq::cQuery::lastWindow()) << '\n'
      << "ServerDate\t" << s.ServerDate << '\n'
      << "RightCustOn\t" << flag(s.RightCustOn) << '\n'
      << "RightWareOn\t" << flag(s.RightWareOn) << '\n'
      << "RightSupplyOn\t" << flag(s.RightSupplyOn) << '\n'
      << "RightBrandOn\t" << flag(s.RightBrandOn) << '\n'
      << "RightCompanyOn\t" << flag(s.RightCompanyOn) << '\n'
      << "AllowToExcel\t" << allowToExcel << '\n'
      << "SizeCount\t" << sizeCount << '\n'
      << "CompanyName\t" << vq::registryCompanyName() << '\n';
  return 0;
}

}  // namespace cli
