/*
 * Loads a golden file from the source tree whole and in binary mode, so line endings reach the
 * comparison as stored.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace testing_support {

std::string golden(const std::string& name) {
  const std::string path = std::string(VELQUIST_SOURCE_DIR) + "/tests/golden/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ADD_FAILURE() << "no golden file " << path;
    return "";
  }
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  // Only one final line break is dropped: a file ending "x\n\n" gives "x\n".
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace testing_support
