// Report queries of the warehouse and distribution documents.
#include "component/database_routines.h"
#include "query/builder_engine.h"

namespace vq {
namespace {

std::vector<BuilderDescription> make() {
  std::vector<BuilderDescription> b;
  return b;
}

}  // namespace

const std::vector<BuilderDescription>& warehouseBuilders() {
  static const std::vector<BuilderDescription> builders = make();
  return builders;
}

}  // namespace vq
