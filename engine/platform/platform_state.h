// State shared by the files of the SDL2 back end; nothing outside
// engine/platform includes this.
#pragma once

#include <SDL.h>

#include <optional>
#include <string>

#include "engine/platform/display_mode.h"
#include "engine/platform/platform.h"

namespace kestrum {

struct PlatformState {
  PlatformCallbacks callbacks;
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool video_ready = false;
  ClientRect client{0, 0, 0, 0};
  // As last asked of CreateMainWindow.
  int width = 0, height = 0, depth = 0;
  // Set once a full-screen window was asked for; never cleared.
  bool fullscreen = false;
  // The offscreen driver does not flush on swap.
  bool flush_before_swap = false;
  std::optional<FramePacer> pacer;
  std::string screenshot_path;
  // A quit seen outside the pump (posted before it runs, or removed by the
  // Escape poll) still ends it.
  bool quit_pending = false;
};

PlatformState& Platform();
void UpdateClientRect();

}  // namespace kestrum
