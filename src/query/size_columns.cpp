#include "query/size_columns.h"

#include "component/query_state.h"

namespace vq {

std::int16_t SizeColumnCount(std::int16_t posted) {
  db::Command cmd(state().conn(), "GetSizeCount");
  cmd.set("@SizeCount", db::Value::integer(0), db::ParameterDirection::InputOutput);
  cmd.set("@Posted", db::Value::integer(posted));
  cmd.execute();
  return static_cast<std::int16_t>(cmd.get("@SizeCount").toInt());
}

}  // namespace vq
