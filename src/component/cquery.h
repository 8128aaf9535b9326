#pragma once
// cQuery: the component as a host program sees it. The host creates one, hands over its open
// database connection, names the report type and the switches, and calls showWindow, which
// works out the user's data rights and runs the report type's query window modally.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "component/report_types.h"
#include "platform/db/connection.h"

namespace vq {

class cQuery {
 public:
  // A new object switches the shop-list operating-mode filter on (JudgeMathod).
  cQuery();
  // Releasing the object drops the connection and the goods-fields mark; every other value of
  // the thread's QueryState stays for the next object.
  ~cQuery();
  cQuery(const cQuery&) = delete;
  cQuery& operator=(const cQuery&) = delete;

  // Stores the report type with its title and goods-fields mark (unknown values keep both).
  void RptType(std::int32_t value);
  // Stores the edition and the user, computes the rights flags and runs the report type's
  // window modally; returns when it closes.
  void showWindow(std::int16_t lpEdition = 1, const std::string& UserNo = "");
  // Stores the open connection and reads the server's date from it.
  void SetConn(std::shared_ptr<db::Connection> mcon);
  void IsLeague(bool value);
  bool JudgeMathod() const;
  void JudgeMathod(bool value);
  void Para(const std::string& value);

  // The two events a host may connect to. The component never raises them.
  using EventHandler = std::function<void()>;
  void onOktoPrt(EventHandler handler) { okToPrt_ = std::move(handler); }
  void onCancelPrt(EventHandler handler) { cancelPrt_ = std::move(handler); }

  // Objects alive in the process (a library can be unloaded when there are none).
  static long liveObjects();

  // How showWindow opens a window. The desktop layer installs modal Qt windows, the command
  // line its own runner; without one, showWindow only records the window it would open.
  using WindowRunner = std::function<void(WindowKind)>;
  static void setWindowRunner(WindowRunner runner);
  // The runner of every thread that installed none (the shared library installs the desktop
  // windows here when it loads).
  static void setDefaultWindowRunner(WindowRunner runner);
  // The window the last showWindow of this thread opened (or would have opened).
  static WindowKind lastWindow();

 private:
  EventHandler okToPrt_;
  EventHandler cancelPrt_;
};

}  // namespace vq
