/*
 * Implements the recording message service and the per-thread choice of the installed service.
 * Each message is kept and optionally echoed, then answered from the script first and from the
 * answerNo switch once the script is used up.
 */
#include "component/dialogs.h"

#include <iostream>

namespace vq {

MessageAnswer RecordingDialogs::message(const std::string& text, const std::string& title, MessageIcon icon,
                                        MessageButtons buttons) {
  shown_.push_back({text, title, icon, buttons});
  if (out_) {
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
      // Drops the CR of each CR LF pair so the echo shows plain line feeds; a lone CR is kept.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
      plain += text[i];
    }
    *out_ << "[" << title << "] " << plain << std::endl;
  }
  if (!script_.empty()) {
    MessageAnswer a = script_.front();
    script_.pop_front();
    return a;
  }
  // An Ok-only box falls to the default and gets Ok even when answerNo is set.
  switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return answerNo_ ? MessageAnswer::No : MessageAnswer::Yes;
    case MessageButtons::RetryCancel: return answerNo_ ? MessageAnswer::Cancel : MessageAnswer::Retry;
    case MessageButtons::OkCancel: return answerNo_ ? MessageAnswer::Cancel : MessageAnswer::Ok;
    default: return MessageAnswer::Ok;
  }
}

namespace {
thread_local Dialogs* installed = nullptr;
}

Dialogs& dialogs() {
  if (installed) return *installed;
  // Made once per thread on first use, writing its echo to standard error.
  thread_local RecordingDialogs fallback(&std::cerr);
  return fallback;
}

void setDialogs(Dialogs* service) { installed = service; }

}  // namespace vq
