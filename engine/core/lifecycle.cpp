#include "engine/core/lifecycle.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/engine_exit.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/platform.h"
#include "engine/ui/pointer.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

constexpr std::int32_t kNoAmbience = 311;

TimerTick g_timer_tick;
bool g_terminating = false;

void InstallCallbacks() {
  PlatformCallbacks callbacks;
  callbacks.idle = RunFrame;
  callbacks.mouse = MouseEvent;
  callbacks.audio_step = AudioThreadStep;
  callbacks.playlist_step = PlaylistThreadStep;
  SetPlatformCallbacks(callbacks);
}

void ResetPresentationState() {
  for (int i = 0; i < 3; ++i) SetAmbience(i, kNoAmbience);
}

}  // namespace

bool TimerTick::Due(std::uint32_t now) {
  if (now - tick_ < 1000) return false;
  tick_ = now;
  return true;
}

void InitEngine() {
  const Settings& settings = GetSettings();
  Log(LOG_MAIN, "*** Log file started ***");
  Log(LOG_MAIN, "Initializing %s...", kGameTitle);

  Log(LOG_MAIN, "Initializing media layer...");
  InstallCallbacks();
  CreateMainWindow(settings.width, settings.height, settings.depth, kGameTitle,
                   settings.fullscreen != 0);

  Log(LOG_MAIN, "Initializing render...");
  Log(LOG_MAIN, "Creating default textures...");
  Log(LOG_MAIN, "Loading default textures...");

  Log(LOG_MAIN, "Loading resources...");
  // A game without an archive is no error here: each later load that
  // misses reports itself.
  OpenArchive(settings.path, settings.resource, settings.use_archive != 0);

  Log(LOG_MAIN, "Switching screen mode...");
  Present();

  Log(LOG_MAIN, "Creating textures...");

  Log(LOG_MAIN, "Initializing audio...");
  StartAudio();

  ResetPresentationState();
}

void RunMainLoop() {
  const Settings& settings = GetSettings();
  SetCursorPosition(settings.width / 2, settings.height / 2);
  Log(LOG_MAIN, "Entering main loop...");
  // Timers count whole seconds from the start of play, not from start-up.
  g_timer_tick.Reset(TickCount());
  RunMessagePump();
}

void RunFrame() {
  Present();
}

bool RunFramesFor(std::uint32_t milliseconds) {
  std::uint32_t start = TickCount();
  while (TickCount() - start < milliseconds) {
    if (PollEscape()) return true;
    RunFrame();
  }
  return false;
}

bool Terminating() { return g_terminating; }

void TerminateEngine() {
  SetSwitch(SET_BUSY_CURSOR, false);
  g_terminating = true;
  RunFramesFor(1000);
  Log(LOG_MAIN, "Terminating...");
  StopAudio();
  CloseArchive();
  ShutdownPlatform();
  Log(LOG_MAIN, "*** Log file finished ***");
  ExitEngine(0);
}

}  // namespace kestrum
