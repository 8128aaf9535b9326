#pragma once
#include <iosfwd>

namespace cli {

// Runs the velquist command with its arguments; returns the process exit code (0 success,
// 1 a failure of the work, 2 a usage error). Output goes to `out`, messages to `err`.
int run(int argc, char** argv);
int run(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace cli
