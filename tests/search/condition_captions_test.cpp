#include "search/condition_captions.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "component/query_state.h"
#include "support/database.h"

namespace {

std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + items[i];
  return out;
}

// What SetConditionCaptions changed, against a dialog as designed: one line per changed
// property, in tab order, then the pages.
std::vector<std::string> changes(const vq::frmSearch& form) {
  const vq::frmSearch design;
  std::vector<std::string> out;
  for (size_t i = 0; i < form.placements().size(); ++i) {
    const vq::Control& was = *design.placements()[i].control;
    const vq::Control& is = *form.placements()[i].control;
    const std::string name = is.qualifiedName();
    if (was.caption != is.caption) out.push_back(name + " \"" + is.caption + "\"");
    if (was.visible != is.visible) out.push_back(name + (is.visible ? " shown" : " hidden"));
    if (was.enabled != is.enabled) out.push_back(name + (is.enabled ? " enabled" : " disabled"));
    if (auto* box = dynamic_cast<const vq::CheckBox*>(&is))
      if (box->value != dynamic_cast<const vq::CheckBox&>(was).value) out.push_back(name + " value " + std::to_string(box->value));
    if (auto* list = dynamic_cast<const vq::ListControl*>(&is))
      if (list->items() != dynamic_cast<const vq::ListControl&>(was).items())
        out.push_back(name + " [" + joined(list->items()) + "]");
    if (auto* combo = dynamic_cast<const vq::DataCombo*>(&is))
      if (combo->rowSource != dynamic_cast<const vq::DataCombo&>(was).rowSource)
        out.push_back(name + " from " + combo->rowSource);
  }
  for (int p = 0; p < form.TabSel.count(); ++p)
    if (form.TabSel.pages[p].visible != design.TabSel.pages[p].visible)
      out.push_back("page " + std::to_string(p) + (form.TabSel.pages[p].visible ? " shown" : " hidden"));
  return out;
}

class ConditionCaptions : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(testing_support::demoDatabase()));
  }
  void TearDown() override { vq::resetState(); }
};

TEST_F(ConditionCaptions, Dump) {
  for (int type : {1, 3, 4, 10, 15, 21, 27, 43, 52, 53, 55, 60, 120, 130, 190, 28, 270, 280, 480, 500}) {
    vq::state().ReportType = type;
    vq::frmSearch form;
    vq::SetConditionCaptions(form);
    std::cout << "== " << type << "\n";
    for (auto& l : changes(form)) std::cout << "  " << l << "\n";
  }
}

}  // namespace
