#pragma once
// OutPutFieldTable: the fields a report type offers, or the columns a report outputs. One row
// per field: the SQL expression, the caption (the field's name and the key that ties the field
// list, the saved selection and the output columns together), the kind ("1" descriptive, "2"
// numeric) and the group columns the report must group and sort by when the field is chosen.
#include <string>
#include <vector>

namespace vq {

struct OutputField {
  std::string expression;
  std::string caption;
  std::string kind;
  std::string groupColumns;
};

using OutPutFieldTable = std::vector<OutputField>;

}  // namespace vq
