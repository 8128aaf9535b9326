// The C entry points a host in another language uses, and the class registration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "component/c_api.h"
#include "component/query_state.h"
#include "support/database.h"

namespace {

class CApi : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    dir_ = ::testing::TempDir() + "velquist-windir-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    const char* old = std::getenv("VELQUIST_WINDIR");
    if (old) saved_ = old, hadSaved_ = true;
    setenv("VELQUIST_WINDIR", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (hadSaved_) setenv("VELQUIST_WINDIR", saved_.c_str(), 1);
    else unsetenv("VELQUIST_WINDIR");
    std::filesystem::remove_all(dir_);
    vq::resetState();
  }
  std::string dir_, saved_;
  bool hadSaved_ = false;
};

TEST_F(CApi, HostCallSequence) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(DllGetClassObject(VQ_CLSID_CQUERY, &q), VQ_S_OK);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), VQ_S_FALSE);
  EXPECT_EQ(vq_cquery_set_conn_file(q, testing_support::demoDatabase().c_str()), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_rpt_type(q, 27), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_is_league(q, 1), VQ_S_OK);
  int judge = -1;
  EXPECT_EQ(vq_cquery_get_judge_mathod(q, &judge), VQ_S_OK);
  EXPECT_EQ(judge, 1);
  EXPECT_EQ(vq_cquery_set_judge_mathod(q, 0), VQ_S_OK);
  EXPECT_EQ(vq_cquery_get_judge_mathod(q, &judge), VQ_S_OK);
  EXPECT_EQ(judge, 0);
  EXPECT_EQ(vq_cquery_set_para(q, "pos"), VQ_S_OK);
  EXPECT_EQ(vq_cquery_show_window(q, -1, "clerk"), VQ_S_OK);
  EXPECT_EQ(vq::state().ReportTitle, "回款单");
  EXPECT_EQ(vq::state().Edition, 1);
  EXPECT_TRUE(vq::state().RightCustOn);
  vq_cquery_release(q);
  EXPECT_EQ(DllCanUnloadNow(), VQ_S_OK);
}

TEST_F(CApi, FailuresReturnACodeAndAMessage) {
  vq_cquery* q = nullptr;
  EXPECT_EQ(DllGetClassObject("{00000000-0000-0000-0000-000000000000}", &q), VQ_CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(q, nullptr);
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_conn_file(q, "/nonexistent/x.db"), VQ_E_FAIL);
  EXPECT_NE(std::string(vq_last_error()).find("/nonexistent/x.db"), std::string::npos);
  EXPECT_EQ(vq_cquery_show_window(q, 1, "clerk"), VQ_E_FAIL);  // no connection yet
  EXPECT_EQ(vq_cquery_set_rpt_type(nullptr, 1), VQ_E_INVALIDARG);
  vq_cquery_release(q);
}

TEST_F(CApi, RegisterAndUnregisterTheClass) {
  ASSERT_EQ(DllRegisterServer(), VQ_S_OK) << vq_last_error();
  std::ifstream f(dir_ + "/registration.reg");
  std::string content((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("[HKEY_CLASSES_ROOT\\Velquist.cQuery\\CLSID]"), std::string::npos) << content;
  EXPECT_NE(content.find(VQ_CLSID_CQUERY), std::string::npos);
  EXPECT_NE(content.find("\"ThreadingModel\"=\"Apartment\""), std::string::npos);
  ASSERT_EQ(DllUnregisterServer(), VQ_S_OK);
  std::ifstream g(dir_ + "/registration.reg");
  std::string after((std::istreambuf_iterator<char>(g)), std::istreambuf_iterator<char>());
  EXPECT_EQ(after.find("Velquist.cQuery"), std::string::npos) << after;
}

}  // namespace
