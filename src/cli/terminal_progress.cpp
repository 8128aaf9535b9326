/*
 * The constructor installs a statement watch that passes the fetched-row count to tick; the
 * destructor removes it and erases the shown line.
 */
#include "cli/terminal_progress.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "component/query_state.h"
#include "platform/db/statement_watch.h"

namespace cli {

TerminalProgress::TerminalProgress(std::ostream& err)
    : TerminalProgress(err, &err == &std::cerr && ::isatty(STDERR_FILENO)) {}

TerminalProgress::TerminalProgress(std::ostream& err, bool terminal) : err_(err) {
  if (!terminal || !vq::state().Conn) return;
  watching_ = db::setStatementWatch(*vq::state().Conn, [this](long long rows) { return tick(rows); });
}

TerminalProgress::~TerminalProgress() {
  if (!watching_) return;
  if (vq::state().Conn) db::setStatementWatch(*vq::state().Conn, {});
  clear();
}

void TerminalProgress::clear() {
  if (!shown_) return;
  err_ << "\r\033[K" << std::flush;
  shown_ = false;
}

bool TerminalProgress::tick(long long rows) {
  const Clock::time_point now = Clock::now();
  // A statement after a pause is a wait of its own; the line of the last one goes.
  if (last_ == Clock::time_point{} || now - last_ > std::chrono::milliseconds(500)) {
    clear();
    start_ = now;
    baseRows_ = rows;
  }
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  // Nothing shows for the first half second; after that the line is rewritten at most every 250
  // ms.
  if (seconds < 0.5 || (shown_ && now - printed_ < std::chrono::milliseconds(250))) return true;
  const long s = static_cast<long>(seconds);
  char line[96];
  // Rows are counted from the wait's start: base 1000 and 4500 fetched print 3500; 125 s prints
  // 02:05.
  std::snprintf(line, sizeof line, "\r已用时间 %02ld:%02ld，已读取 %lld 行", s / 60, s % 60, rows - baseRows_);
  err_ << line << std::flush;
  shown_ = true;
  printed_ = now;
  return true;
}

}  // namespace cli
