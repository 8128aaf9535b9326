#include <ostream>

#include "cli/commands.h"
#include "demo/generator.h"

namespace cli {

// velquist demo-db with the master-data volumes of --goods and --shops (0: the standard set).
// Declared in app.cpp, next to the flags, until DemoOptions carries the two counts.
int runDemoDbWithVolumes(const DemoOptions& options, int goods, int shops, std::ostream& out, std::ostream& err) {
  demo::Options o;
  o.scale = options.scale;
  o.seed = options.seed;
  o.goods = goods;
  o.shops = shops;
  auto counts = demo::generate(options.file, o);
  out << "table\trows\n";
  for (const auto& c : counts) out << c.table << '\t' << c.rows << '\n';
  return 0;
}

int runDemoDb(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  return runDemoDbWithVolumes(options, 0, 0, out, err);
}

}  // namespace cli
