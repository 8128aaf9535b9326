#pragma once
// Message boxes. The component asks its questions and shows its messages through one service:
// Qt message boxes in the desktop program, a recording, scriptable implementation in tests and
// headless runs.
#include <deque>
#include <iosfwd>
#include <string>
#include <vector>

namespace vq {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows `text` (lines separated by CR LF) in a box titled `title`; returns the button pressed.
  virtual MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                                MessageButtons buttons) = 0;
};

// Writes every message as "[title] text" (CR LF turned into line feeds) to a stream, keeps
// them, and answers from a script of answers; with the script used up it answers Yes to a
// question and OK to anything else (or No, when told to).
class RecordingDialogs : public Dialogs {
 public:
  struct Shown {
    std::string text;
    std::string title;
    MessageIcon icon;
    MessageButtons buttons;
  };

  explicit RecordingDialogs(std::ostream* out = nullptr) : out_(out) {}
  MessageAnswer message(const std::string& text, const std::string& title, MessageIcon icon,
                        MessageButtons buttons) override;

  void script(MessageAnswer answer) { script_.push_back(answer); }
  void answerNo(bool no) { answerNo_ = no; }
  const std::vector<Shown>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  std::ostream* out_;
  std::deque<MessageAnswer> script_;
  bool answerNo_ = false;
  std::vector<Shown> shown_;
};

// The service of this thread. Until one is installed, messages go to a RecordingDialogs that
// writes to standard error.
Dialogs& dialogs();
// Installs a service for this thread (not owned; nullptr restores the default).
void setDialogs(Dialogs* service);

}  // namespace vq
