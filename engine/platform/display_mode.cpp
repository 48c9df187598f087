/*
 * Chooses a full-screen colour depth and paces frames; FramePacer keeps `next_` as an absolute
 * deadline advanced by one interval per frame, so the rounding of waits does not add up to drift.
 */
#include "engine/platform/display_mode.h"

namespace kestrum {

int ChooseModeDepth(int depth, int current, const std::function<bool(int bits)>& accepts) {
  if (depth == -1) return current;
  if (depth > 0) return depth;
  for (int bits : {32, 24, 16})
    if (accepts(bits)) return bits;
  return 16;
}

FramePacer::FramePacer(int refresh_hz)
    : interval_(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
          1'000'000'000LL / (refresh_hz > 0 ? refresh_hz : 60)))) {}

FramePacer::Clock::duration FramePacer::WaitBefore(Clock::time_point now) {
  if (!started_ || now >= next_) {
    started_ = true;
    next_ = now + interval_;
    return Clock::duration::zero();
  }
  // `next_` moves on from the old deadline, not from `now`.
  Clock::duration wait = next_ - now;
  next_ += interval_;
  return wait;
}

}  // namespace kestrum
