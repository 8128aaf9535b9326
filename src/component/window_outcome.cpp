/*
 * Keeps the last window outcome in one thread-local value that starts at None and is read and set
 * through two functions.
 */
#include "component/window_outcome.h"

namespace vq {
namespace {

thread_local WindowOutcome outcome = WindowOutcome::None;

}  // namespace

WindowOutcome lastWindowOutcome() { return outcome; }
void recordWindowOutcome(WindowOutcome value) { outcome = value; }

}  // namespace vq
