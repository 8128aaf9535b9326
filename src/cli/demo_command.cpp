/*
 * Passes the demo options to demo::generate, which writes the database file, then prints a header
 * and one table<TAB>rows line per table it reports; the function always returns 0.
 */
#include <ostream>

#include "cli/commands.h"
#include "demo/generator.h"

namespace cli {

int runDemoDb(const DemoOptions& options, std::ostream& out, std::ostream& err) {
  demo::Options o;
  o.scale = options.scale;
  o.seed = options.seed;
  o.goods = options.goods;
  o.shops = options.shops;
  auto counts = demo::generate(options.file, o);
  out << "table\trows\n";
  for (const auto& c : counts) out << c.table << '\t' << c.rows << '\n';
  return 0;
}

}  // namespace cli
