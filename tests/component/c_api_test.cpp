// The C entry points a host in another language uses, and the class registration.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "component/c_api.h"
#include "component/cquery.h"
#include "component/query_state.h"
#include "component/window_outcome.h"
#include "support/database.h"

namespace {

class CApi : public ::testing::Test {
 protected:
  void SetUp() override {
    vq::resetState();
    // The process id in the name keeps two test processes from sharing one directory, and
    // remove_all first clears anything an earlier run with the same id left behind.
    dir_ = ::testing::TempDir() + "velquist-windir-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Remembers a value the environment already had, so TearDown puts it back rather than
    // unsetting a variable the caller relied on.
    const char* old = std::getenv("VELQUIST_WINDIR");
    if (old) saved_ = old, hadSaved_ = true;
    setenv("VELQUIST_WINDIR", dir_.c_str(), 1);
  }
  // Undoes SetUp in reverse order: the environment variable first, then the directory, and the
  // component state last.
  void TearDown() override {
    if (hadSaved_) setenv("VELQUIST_WINDIR", saved_.c_str(), 1);
    else unsetenv("VELQUIST_WINDIR");
    std::filesystem::remove_all(dir_);
    vq::resetState();
  }
  std::string dir_, saved_;
  bool hadSaved_ = false;
};

// Follows the order in which a host uses the object: obtain it by class id, set connection, report
// type and switches, open the window, release it. DllCanUnloadNow answers VQ_S_FALSE while the
// object lives and VQ_S_OK once it is released.
TEST_F(CApi, HostCallSequence) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(DllGetClassObject(VQ_CLSID_CQUERY, &q), VQ_S_OK);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(DllCanUnloadNow(), VQ_S_FALSE);
  EXPECT_EQ(vq_cquery_set_conn_file(q, testing_support::demoDatabase().c_str()), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_rpt_type(q, 27), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_is_league(q, 1), VQ_S_OK);
  int judge = -1;
  // A fresh object reads 1 here before any setter has run, and it reads back 0 once it has been
  // set to 0.
  EXPECT_EQ(vq_cquery_get_judge_mathod(q, &judge), VQ_S_OK);
  EXPECT_EQ(judge, 1);
  EXPECT_EQ(vq_cquery_set_judge_mathod(q, 0), VQ_S_OK);
  EXPECT_EQ(vq_cquery_get_judge_mathod(q, &judge), VQ_S_OK);
  EXPECT_EQ(judge, 0);
  EXPECT_EQ(vq_cquery_set_para(q, "pos"), VQ_S_OK);
  // After -1 is passed as the edition, the state holds edition 1. Report type 27 sets the title
  // checked below, and user clerk switches on the customer rights flag.
  EXPECT_EQ(vq_cquery_show_window(q, -1, "clerk"), VQ_S_OK);
  EXPECT_EQ(vq::state().ReportTitle, "回款单");
  EXPECT_EQ(vq::state().Edition, 1);
  EXPECT_TRUE(vq::state().RightCustOn);
  vq_cquery_release(q);
  EXPECT_EQ(DllCanUnloadNow(), VQ_S_OK);
}

TEST_F(CApi, FailuresReturnACodeAndAMessage) {
  vq_cquery* q = nullptr;
  // An unknown class id leaves the out pointer null, so the host has no half-made object to
  // release.
  EXPECT_EQ(DllGetClassObject("{00000000-0000-0000-0000-000000000000}", &q), VQ_CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(q, nullptr);
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  EXPECT_EQ(vq_cquery_set_conn_file(q, "/nonexistent/x.db"), VQ_E_FAIL);
  // The failing path appears in the message, which tells the host which file could not be opened.
  EXPECT_NE(std::string(vq_last_error()).find("/nonexistent/x.db"), std::string::npos);
  EXPECT_EQ(vq_cquery_show_window(q, 1, "clerk"), VQ_E_FAIL);  // no connection yet
  EXPECT_EQ(vq_cquery_set_rpt_type(nullptr, 1), VQ_E_INVALIDARG);
  vq_cquery_release(q);
}

// Each failing call leaves its own code and a message naming the call and its problem, also
// right after another call failed (no stale message), and a good call clears it.
TEST_F(CApi, LastErrorAfterEachFailingCall) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  int judge = 0;
  // Each row names the function the message must begin with, the code it must return, a lambda
  // that makes the failing call, and a fragment the message must contain. The show_window row has
  // an empty fragment, so only its prefix and code are checked.
  struct Failure {
    const char* call;
    VQRESULT code;
    std::function<VQRESULT()> run;
    const char* problem;
  };
  // Neighbouring rows differ in call or problem. The two get_judge_mathod rows differ only in
  // their problem, so the same function failing twice in a row must still change the message.
  const Failure failures[] = {
      {"vq_cquery_set_conn_file", VQ_E_FAIL, [&] { return vq_cquery_set_conn_file(q, "/nonexistent/x.db"); },
       "/nonexistent/x.db"},
      {"vq_cquery_set_rpt_type", VQ_E_INVALIDARG, [] { return vq_cquery_set_rpt_type(nullptr, 1); },
       "the object is null"},
      {"vq_cquery_show_window", VQ_E_FAIL, [&] { return vq_cquery_show_window(q, 1, "clerk"); }, ""},
      {"vq_cquery_set_conn_file", VQ_E_INVALIDARG, [&] { return vq_cquery_set_conn_file(q, nullptr); },
       "the database file is null"},
      {"vq_cquery_get_judge_mathod", VQ_E_INVALIDARG, [&] { return vq_cquery_get_judge_mathod(q, nullptr); },
       "the value pointer is null"},
      {"vq_cquery_get_judge_mathod", VQ_E_INVALIDARG, [&] { return vq_cquery_get_judge_mathod(nullptr, &judge); },
       "the object is null"},
      {"vq_cquery_show_window", VQ_E_INVALIDARG, [] { return vq_cquery_show_window(nullptr, 1, "clerk"); },
       "the object is null"},
      {"vq_cquery_set_para", VQ_E_INVALIDARG, [] { return vq_cquery_set_para(nullptr, "pos"); }, "the object is null"},
      {"vq_cquery_set_is_league", VQ_E_INVALIDARG, [] { return vq_cquery_set_is_league(nullptr, 1); },
       "the object is null"},
      {"vq_cquery_set_judge_mathod", VQ_E_INVALIDARG, [] { return vq_cquery_set_judge_mathod(nullptr, 1); },
       "the object is null"},
      {"vq_cquery_connect_events", VQ_E_INVALIDARG,
       [] { return vq_cquery_connect_events(nullptr, nullptr, nullptr, nullptr); }, "the object is null"},
      {"vq_cquery_create", VQ_E_INVALIDARG, [] { return vq_cquery_create(nullptr); }, "the object pointer is null"},
      {"DllGetClassObject", VQ_E_INVALIDARG, [] { return DllGetClassObject(VQ_CLSID_CQUERY, nullptr); },
       "the object pointer is null"},
      {"DllGetClassObject", VQ_CLASS_E_CLASSNOTAVAILABLE,
       [&] { return DllGetClassObject("{00000000-0000-0000-0000-000000000000}", &q); },
       "no class with the id {00000000-0000-0000-0000-000000000000}"},
  };
  std::string previous;
  // The last row passes &q to DllGetClassObject, which may overwrite q when it fails. The later
  // success check and the release therefore use this copy.
  vq_cquery* kept = q;
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.call);
    EXPECT_EQ(f.run(), f.code);
    const std::string message = vq_last_error();
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the call name followed by ": ".
    EXPECT_EQ(message.rfind(std::string(f.call) + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(f.problem), std::string::npos) << message;
    EXPECT_NE(message, previous);  // never the message of the call before
    previous = message;
  }
  // A call that succeeds leaves no message behind.
  EXPECT_EQ(vq_cquery_set_rpt_type(kept, 1), VQ_S_OK);
  // A call that succeeds resets the last error to the empty string.
  EXPECT_STREQ(vq_last_error(), "");
  vq_cquery_release(kept);
}

// The component's state is per thread: a call from another thread is refused, not run against
// that thread's state.
TEST_F(CApi, CallsFromAnotherThreadAreRefused) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  VQRESULT result = VQ_S_OK;
  std::string message;
  // The thread writes result and message through references. join() finishes those writes before
  // the checks read them.
  std::thread other([&] {
    result = vq_cquery_set_rpt_type(q, 3);
    message = vq_last_error();
  });
  other.join();
  EXPECT_EQ(result, VQ_RPC_E_WRONG_THREAD);
  EXPECT_EQ(message, "vq_cquery_set_rpt_type: called on another thread than the one that created the object");
  // The refused call did not reach the creating thread's state, so ReportType there is still not
  // 3.
  EXPECT_NE(vq::state().ReportType, 3);
  EXPECT_EQ(vq_cquery_set_rpt_type(q, 3), VQ_S_OK);  // the creating thread may
  vq_cquery_release(q);
}

// The host learns what the last showWindow ended in: the window runner stands in for the
// windows and does what a clerk would.
TEST_F(CApi, LastOutcomeTellsWhatTheWindowEndedIn) {
  vq_cquery* q = nullptr;
  ASSERT_EQ(vq_cquery_create(&q), VQ_S_OK);
  ASSERT_EQ(vq_cquery_set_conn_file(q, testing_support::demoDatabase().c_str()), VQ_S_OK);
  ASSERT_EQ(vq_cquery_set_rpt_type(q, 1), VQ_S_OK);
  // Each case gives a clerk action that runs in place of the window. The outcome is the last one
  // recorded, or cancelled when nothing was recorded. A throw from the runner makes show_window
  // return VQ_E_FAIL with the outcome failed.
  struct Case {
    const char* what;
    std::function<void()> clerk;
    VQRESULT result;
    int32_t outcome;
  };
  const Case cases[] = {
      {"closed at once", [] {}, VQ_S_OK, VQ_OUTCOME_CANCELLED},
      {"previewed", [] { vq::recordWindowOutcome(vq::WindowOutcome::Previewed); }, VQ_S_OK, VQ_OUTCOME_PREVIEWED},
      {"a failed run after a print",
       [] {
         vq::recordWindowOutcome(vq::WindowOutcome::Printed);
         vq::recordWindowOutcome(vq::WindowOutcome::Failed);
       },
       VQ_S_OK, VQ_OUTCOME_FAILED},
      {"exported", [] { vq::recordWindowOutcome(vq::WindowOutcome::Exported); }, VQ_S_OK, VQ_OUTCOME_EXPORTED},
      {"no window could open", [] { throw std::runtime_error("no display to open the window on"); }, VQ_E_FAIL,
       VQ_OUTCOME_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Captures c by reference. That is sound because c stays in the array for the whole loop, past
    // the show_window call.
    vq::cQuery::setWindowRunner([&c](vq::WindowKind) { c.clerk(); });
    EXPECT_EQ(vq_cquery_show_window(q, 1, "admin"), c.result);
    EXPECT_EQ(vq_last_outcome(), c.outcome);
  }
  // Only the last case failed, so the message is that case's exception text after the call-name
  // prefix.
  EXPECT_STREQ(vq_last_error(), "vq_cquery_show_window: no display to open the window on");
  // This fixture does not reset the runner, so it is cleared here to keep later tests in the
  // process from calling a lambda bound to this test's cases.
  vq::cQuery::setWindowRunner(nullptr);
  vq_cquery_release(q);
}

// DllRegisterServer writes registration.reg into the directory the fixture put in VELQUIST_WINDIR.
// After DllUnregisterServer the name must be gone from that file. If the file itself is gone,
// after is empty and the check passes as well.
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
