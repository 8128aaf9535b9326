#pragma once
// Whole expected texts kept as files under tests/golden/: a long statement is written out
// there once, as it must read, and a test compares the text it gets with the file whole.
#include <string>

namespace testing_support {

// The text of tests/golden/<name> without its one final line break; a missing file is a test
// failure and gives "".
std::string golden(const std::string& name);

}  // namespace testing_support
