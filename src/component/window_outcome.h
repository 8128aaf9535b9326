#pragma once
// What the last showWindow of this thread ended in, for the host: the last report run's output
// (previewed, printed, exported), "failed" when that run or showWindow itself failed, and
// "cancelled" when the window closed without any report having been produced. Kept per thread,
// like QueryState. The numbers are those of VQ_OUTCOME_* in the C entry points.
namespace vq {

enum class WindowOutcome : int {
  None = 0,       // no showWindow yet on this thread
  Previewed = 1,  // the preview window showed the last report
  Printed = 2,    // the last report went to the printer
  Exported = 3,   // the last report was written to a workbook
  Cancelled = 4,  // the window closed without producing a report
  Failed = 5,     // showWindow or the last report run failed
};

WindowOutcome lastWindowOutcome();
// The outputs and the report run record what they did; showWindow starts at Cancelled.
void recordWindowOutcome(WindowOutcome outcome);

}  // namespace vq
