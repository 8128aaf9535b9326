#pragma once
// The component's state as a host leaves it for a wizard window: the connection on a database,
// the user admin, the server's date, and dialogs that only record what they show.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "component/dialogs.h"
#include "component/query_state.h"
#include "support/database.h"

namespace testing_support {

class WizardHostTest : public ::testing::Test {
 protected:
  explicit WizardHostTest(std::string serverDate) : serverDate_(std::move(serverDate)) {}
  void SetUp() override { connect(demoDatabase()); }
  void TearDown() override {
    vq::setDialogs(nullptr);
    vq::resetState();
  }
  // Starts again on the database at `path`.
  void connect(const std::string& path) {
    vq::resetState();
    vq::state().Conn = std::shared_ptr<db::Connection>(db::openSqlite(path));
    vq::state().Conn2 = vq::state().Conn;
    vq::state().UserNo = "admin";
    vq::state().ServerDate = serverDate_;
    vq::setDialogs(&dialogs);
  }

  vq::RecordingDialogs dialogs;

 private:
  std::string serverDate_;
};

}  // namespace testing_support
