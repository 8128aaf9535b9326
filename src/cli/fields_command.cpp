/*
 * Lists a component's output fields, or builds a field list from chosen captions, as tab-separated
 * lines. runFields opens the component and fills the field lists before reading the shared query
 * state. Without --choose it writes each captioned output field, then the goods fields when they
 * are offered. With --choose it writes the built list, then every output column.
 */
#include <ostream>
#include <sstream>

#include "catalogue/output_catalogue.h"
#include "cli/commands.h"
#include "component/query_state.h"

namespace cli {
namespace {

void writeField(std::ostream& out, const vq::OutputField& f) {
  out << f.caption << '\t' << f.kind << '\t' << f.expression << '\t' << f.groupColumns << '\n';
}

// Splits on commas and keeps inner empty items but not a trailing one: "a,,b" gives "a", "", "b";
// "a," gives only "a"; "" gives nothing.
std::vector<std::string> splitCaptions(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) out.push_back(item);
  return out;
}

}  // namespace

int runFields(const FieldsOptions& options, std::ostream& out, std::ostream& err) {
  auto query = openComponent(options.component);
  vq::ListBox fieldList;
  // Exits with 1 when the field lists cannot be filled, before any line is written.
  if (!vq::Set_frmameOutputFields(fieldList)) return 1;
  const vq::QueryState& s = vq::state();
  if (options.choose.empty()) {
    for (const vq::OutputField& f : s.OutPutFields)
      if (!f.caption.empty()) writeField(out, f);
    if (vq::OffersGoodsFields())
      for (const vq::OutputField& f : s.GoodsOutPutFields) writeField(out, f);
    return 0;
  }
  std::string list = vq::BuildFieldList(splitCaptions(options.choose), s.OutPutFields);
  out << list << '\n';
  for (const vq::OutputField& f : s.OutputColumns) writeField(out, f);
  return 0;
}

}  // namespace cli
