// The engine's life: ksInit brings it up, ksRun runs the main loop, ksTerminate
// ends the process; the frame function is one pass of the main loop.
#pragma once

#include <cstdint>

namespace kestrum {

// The game's title, in the start-up log line and on the window.
inline constexpr char kGameTitle[] = "Greywell";

void InitEngine();
// Returns when the main loop sees the quit message.
void RunMainLoop();
// Shuts everything down and ends the process with status 0.
[[noreturn]] void TerminateEngine();

// One frame: draw, present, and advance the timers once per elapsed second.
// Blocking waits call it too, so the screen keeps moving while a script waits.
void RunFrame();

// Runs frames for `milliseconds`, or until the player presses Escape;
// returns whether Escape cut it short.
bool RunFramesFor(std::uint32_t milliseconds);

// Set by ksTerminate before its final view switch.
bool Terminating();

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
