#include "engine/core/frame_loop.h"

#include "engine/persist/saved_game.h"
#include "engine/platform/keys.h"
#include "engine/platform/platform.h"
#include "engine/render/crossfade.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/frame.h"
#include "engine/script/timers.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Written by the composition root at start-up; read by every frame. Main
// thread.
FrameSteps g_steps;
// Reset by ksRun, stepped by every frame. Main thread.
TimerTick g_timer_tick;

}  // namespace

bool TimerTick::Due(std::uint32_t now) {
  if (now - tick_ < 1000) return false;
  tick_ = now;
  return true;
}

void SetFrameSteps(const FrameSteps& steps) { g_steps = steps; }
const FrameSteps& GetFrameSteps() { return g_steps; }

void StartTimerClock(std::uint32_t now) { g_timer_tick.Reset(now); }

void RunFrame() {
  const std::uint32_t now = TickCount();
  if (HasRenderContext()) {
    MeterFrame(now);
    StepDebugOverlay(now);
    // Before the camera step: a camera held by a fade turns in the very
    // frame the fade ends.
    AdvanceCrossFade();
    StepView(GetState());
    // Tab held shows the hot spots; nothing about it is stored.
    SetHotSpotReveal(KeyHeld(VK_TAB));
    if (g_steps.hover != nullptr) g_steps.hover();
    if (g_steps.effects != nullptr) g_steps.effects(now);
    if (g_steps.video != nullptr) g_steps.video();
    DrawFrame(CurrentFrameView());
    Present();
  }
  if (g_steps.subtitles != nullptr) g_steps.subtitles();
  if (g_timer_tick.Due(now)) AdvanceTimers();
}

void RunMainLoopFrame() {
  RunPendingLoad();
  RunFrame();
}

}  // namespace kestrum
