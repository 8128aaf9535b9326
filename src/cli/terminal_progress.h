#pragma once
// The wait of `velquist report` on a terminal: while a statement of the component's connection
// runs longer than half a second, standard error shows one line with the elapsed time and the
// rows fetched so far, rewritten in place and cleared when the statement ends. Nothing is
// written when standard error is not a terminal (a script reading it sees no change).
#include <chrono>
#include <iosfwd>
#include <string>

namespace cli {

class TerminalProgress {
 public:
  explicit TerminalProgress(std::ostream& err);
  // `terminal`: whether `err` is a terminal, as the caller knows it.
  TerminalProgress(std::ostream& err, bool terminal);
  ~TerminalProgress();
  TerminalProgress(const TerminalProgress&) = delete;
  TerminalProgress& operator=(const TerminalProgress&) = delete;

 private:
  bool tick(long long rows);
  void clear();

  using Clock = std::chrono::steady_clock;
  std::ostream& err_;
  bool watching_ = false;
  bool shown_ = false;
  Clock::time_point start_{}, last_{}, printed_{};
  long long baseRows_ = 0;
};

}  // namespace cli
