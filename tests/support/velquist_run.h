#pragma once
// Runs the velquist command in the test's own process, as a script would run it, and keeps what
// it printed.
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.h"

namespace testing_support {

struct Result {
  int code;
  std::string out;
  std::string err;
};

// `args` without the command's own name: {"report", "--db", file, …}.
inline Result velquist(std::vector<std::string> args) {
  args.insert(args.begin(), "velquist");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  std::ostringstream out, err;
  int code = cli::run(static_cast<int>(argv.size()), argv.data(), out, err);
  return {code, out.str(), err.str()};
}

}  // namespace testing_support
