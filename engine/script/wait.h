// The one blocking wait. A script function that blocks (a sound played to
// its end, a sleep, an animated turn, a cutscene, the engine's last second)
// runs the real frame function here, so the screen, the timers and the
// subtitles go on while the script waits. Every frame is followed by one
// Escape poll (which takes one pending window message off the queue without
// dispatching it); a window closed meanwhile ends the wait at once, and the
// main loop still sees the quit. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

namespace kestrum {

// The frame function the waits run; installed by the composition root at
// start-up.
void SetFrameHook(void (*run_frame)());
bool FrameHookInstalled();

// How a wait ended.
enum class WaitEnd {
  Done,    // its time passed or its condition stopped holding
  Escape,  // the player pressed Escape
  Closed,  // the window was closed (or had been before the wait began)
};

// Runs frames while `holds()` is true. The condition is tested before every
// frame, so a wait whose condition does not hold runs none (and before the
// window exists, or in a game check, which runs no frames, every wait ends
// at once); a condition may also do the per-frame work of its caller (an
// animated turn's step).
WaitEnd WaitWhile(const std::function<bool()>& holds);
// Runs one frame, then more until `milliseconds` have passed since the
// call: a wait of 0 runs exactly one frame.
WaitEnd WaitFor(std::uint32_t milliseconds);
// Runs frames while the channel plays; Escape stops and unloads it.
WaitEnd WaitForChannel(int channel);

}  // namespace kestrum
