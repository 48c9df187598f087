#include "engine/script/wait.h"

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/check_mode.h"
#include "engine/platform/platform.h"

namespace kestrum {

namespace {

// Written once by the composition root at start-up, read by every wait; main
// thread only.
void (*g_run_frame)() = nullptr;

}  // namespace

void SetFrameHook(void (*run_frame)()) { g_run_frame = run_frame; }
bool FrameHookInstalled() { return g_run_frame != nullptr; }

WaitEnd WaitWhile(const std::function<bool()>& holds) {
  // Without a frame function nothing could end a wait on a looping sound;
  // before the window exists there is nothing to show and no Escape or
  // close to end the wait; a check runs no frames at all.
  if (g_run_frame == nullptr || !HasRenderContext() || CheckMode()) return WaitEnd::Done;
  for (;;) {
    if (QuitRequested()) return WaitEnd::Closed;
    if (!holds()) return WaitEnd::Done;
    g_run_frame();
    if (PollEscape()) return WaitEnd::Escape;
  }
}

WaitEnd WaitFor(std::uint32_t milliseconds) {
  const std::uint32_t start = TickCount();
  bool first = true;
  return WaitWhile([&] {
    if (first) {
      first = false;
      return true;
    }
    return TickCount() - start < milliseconds;
  });
}

WaitEnd WaitForChannel(int channel) {
  const WaitEnd end = WaitWhile([channel] { return ChannelIsPlaying(channel); });
  // A skipped sound, or one still playing when the player closed the
  // window, is not heard to its end.
  if (end != WaitEnd::Done) FxStop(channel);
  return end;
}

}  // namespace kestrum
