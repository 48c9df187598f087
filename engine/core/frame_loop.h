// The frame function: one pass of the main loop, also run by every blocking
// wait. In order: read the clock; update everything that advances with time;
// draw the frame from the state as it then is (drawing changes nothing but
// GL state); present it; advance the subtitles; once per elapsed second,
// advance the timers. Main thread only.
#pragma once

#include <cstdint>

namespace kestrum {

void RunFrame();
// The main loop's own frame, its idle callback: a saved game the script
// asked for loads first, here, where no handler and no blocking wait is
// under way; then RunFrame.
void RunMainLoopFrame();

// Steps of the frame whose owners plug in through the composition root
// (engine/core/wiring.cpp); an empty step is skipped.
struct FrameSteps {
  // Pointer hover and picking at the cursor, before drawing.
  void (*hover)() = nullptr;
  // The phases of the weather and light effects (`now` in ms), before drawing.
  void (*effects)(std::uint32_t now) = nullptr;
  // The cutscene's picture due now (in the CUTSCENE state), before drawing.
  void (*video)() = nullptr;
  // The subtitle cue due now, after presenting.
  void (*subtitles)() = nullptr;
};
void SetFrameSteps(const FrameSteps& steps);
const FrameSteps& GetFrameSteps();

// Timers count whole seconds from here: ksRun calls it as play starts.
void StartTimerClock(std::uint32_t now);

// Decides when the timers advance: once per elapsed whole second of the
// frame clock, counted from the last step (so a slow frame gives one step,
// not several). The clock may wrap around.
class TimerTick {
 public:
  void Reset(std::uint32_t now) { tick_ = now; }
  // Whether a second has passed since the last step; if so, `now` becomes
  // the last step.
  bool Due(std::uint32_t now);
  std::uint32_t tick() const { return tick_; }

 private:
  std::uint32_t tick_ = 0;
};

}  // namespace kestrum
