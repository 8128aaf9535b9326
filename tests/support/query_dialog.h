#pragma once
// The query dialog of a report type as the host opens it on a database, loaded, for tests that
// build report statements from it. Selection tables are named from a counter, so statements come
// out the same on every run and can be compared whole.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "component/controls.h"
#include "component/cquery.h"
#include "search/frm_search.h"
#include "support/database.h"

namespace testing_support {

// Selection tables named ##…0.001, ##…0.002 … in the order they are made.
void countSelectionNames();

// Every occurrence of `from` in `s` replaced by `to`.
std::string replaced(std::string s, const std::string& from, const std::string& to);

// Exactly one option of the group chosen.
template <size_t N>
void choose(std::array<vq::OptionButton, N>& options, int chosen) {
  for (size_t i = 0; i < N; ++i) options[i].value = static_cast<int>(i) == chosen;
}

// A date range ticked and set.
inline void tick(vq::CheckBox& box, std::array<vq::DatePicker, 2>& pickers, vq::Date from, vq::Date to) {
  box.value = 1;
  pickers[0].setValue(from);
  pickers[1].setValue(to);
}

class QueryDialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the dialog for the user as the host does (a dialog open before is closed first).
  vq::frmSearch& openDialog(int type, int edition, const char* user, const std::string& database = demoDatabase(),
                            bool league = false);

  std::unique_ptr<vq::cQuery> host_;
  std::unique_ptr<vq::frmSearch> form_;
};

}  // namespace testing_support
