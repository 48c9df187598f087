// Display-mode decisions that do not depend on the window system, so they
// can be checked without one.
#pragma once

#include <chrono>
#include <functional>

namespace kestrum {

// The colour depth of a full-screen mode: -1 keeps `current`; a positive
// depth is used as given; otherwise 32, 24 and 16 bits are tried with the
// test-only `accepts` and the first accepted is kept (16 when none is).
int ChooseModeDepth(int depth, int current, const std::function<bool(int bits)>& accepts);

// Keeps an unthrottled swap to a steady rate when the driver offers no swap
// control: each frame waits for the deadline one interval after the previous
// one; a late frame starts a new schedule instead of rushing to catch up.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // A rate of 0 or less (unknown) paces to 60 Hz.
  explicit FramePacer(int refresh_hz);

  // How long the frame presented at `now` should wait.
  Clock::duration WaitBefore(Clock::time_point now);

  Clock::duration interval() const { return interval_; }

 private:
  Clock::duration interval_;
  Clock::time_point next_{};
  bool started_ = false;
};

}  // namespace kestrum
