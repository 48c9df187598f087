// The SDL2 back end: window, rendering context, display mode, present,
// cursor and shutdown. Events and the pump are in events.cpp.
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/display_mode.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_state.h"
#include "engine/platform/screenshot.h"
#include "engine/platform/worker_threads.h"
#include "engine/platform/x11_guard.h"

namespace kestrum {

// A function-local static, built on the first call.
PlatformState& Platform() {
  // Main thread only (window, context, callbacks, pending quit); the worker
  // threads get their steps as arguments, never through this record.
  static PlatformState state;
  return state;
}

namespace {

// A pixel format request, from the exact one down to whatever the driver
// offers, so that a refused format falls back to the closest that exists.
struct FormatRequest {
  // Bit counts; SDL treats each as a minimum, so 0 leaves that buffer to the driver.
  int red, green, blue, alpha, depth, accum;
};

// Five rungs. Depth 0 is taken as 32 and gives 8/8/8/8 with depth 32 and accum 8, then the same
// with accum 0, then 8/8/8 with no alpha at depth 24 and at depth 16, then all zeros. Depth 16
// starts at 5/6/5 with depth 16 and accum 5.
std::vector<FormatRequest> FormatLadder(int depth) {
  int bits = depth > 0 ? depth : 32;
  FormatRequest colour = bits <= 16 ? FormatRequest{5, 6, 5, 0, 0, 0} : FormatRequest{8, 8, 8, 0, 0, 0};
  if (bits >= 32) colour.alpha = 8;
  std::vector<FormatRequest> ladder;
  FormatRequest exact = colour;
  exact.depth = bits;
  exact.accum = bits <= 16 ? 5 : 8;
  ladder.push_back(exact);
  exact.accum = 0;
  ladder.push_back(exact);
  for (int depth_bits : {24, 16}) {
    FormatRequest closer = colour;
    closer.alpha = 0;
    closer.depth = depth_bits;
    ladder.push_back(closer);
  }
  ladder.push_back({0, 0, 0, 0, 0, 0});
  return ladder;
}

void ApplyFormat(const FormatRequest& format) {
  // Clears attributes left by an earlier rung or an earlier window before the new ones are set.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, format.red);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, format.green);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, format.blue);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alpha);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depth);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, format.accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, format.accum);
  SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, format.accum);
  // Accumulation alpha is asked for only when the colour buffer has alpha.
  SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, format.alpha > 0 ? format.accum : 0);
}

// Windows reports four-byte modes as 32 bits; X reports them as 24.
int ModeBits(Uint32 format) {
  return SDL_BYTESPERPIXEL(format) == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(format));
}

// Any bit count other than 32, 24 or 16 keeps the display's current format.
Uint32 FormatForBits(int bits, Uint32 current) {
  switch (bits) {
    case 32: return SDL_PIXELFORMAT_RGB888;
    case 24: return SDL_PIXELFORMAT_RGB24;
    case 16: return SDL_PIXELFORMAT_RGB565;
    default: return current;
  }
}

void ChangeDisplayMode() {
  PlatformState& p = Platform();
  int display = SDL_GetWindowDisplayIndex(p.window);
  SDL_DisplayMode current;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &current) != 0) {
    Log(LOG_MAIN, "ERROR | ChangeDisplayMode : %s", SDL_GetError());
    ShowMessage("Error", "Could Not Enum Display Settings");
    return;
  }
  // Starting from the current mode keeps the fields that are not set here.
  SDL_DisplayMode wanted = current;
  wanted.w = p.client.right;
  wanted.h = p.client.bottom;
  wanted.refresh_rate = GetSettings().rate;
  // The lambda accepts a candidate depth only when SDL's closest mode to the probe really has that
  // depth.
  int bits = ChooseModeDepth(p.depth, ModeBits(current.format), [&](int candidate) {
    SDL_DisplayMode probe = wanted, closest;
    probe.format = FormatForBits(candidate, current.format);
    return SDL_GetClosestDisplayMode(display, &probe, &closest) != nullptr &&
           ModeBits(closest.format) == candidate;
  });
  wanted.format = FormatForBits(bits, current.format);
  // The mode is set before the switch, so full screen uses it; if either step fails the window
  // stays as it is, with a warning.
  if (SDL_SetWindowDisplayMode(p.window, &wanted) != 0 ||
      SDL_SetWindowFullscreen(p.window, SDL_WINDOW_FULLSCREEN) != 0) {
    Log(LOG_MAIN, "WARNING | ChangeDisplayMode : %s", SDL_GetError());
    ShowMessage("WARNING", "Could not switch to fullscreen mode");
  }
}

void RefreshClientRect() {
  PlatformState& p = Platform();
  int w = 0, h = 0;
  // With no window the client rect becomes 0 × 0.
  if (p.window != nullptr) SDL_GetWindowSize(p.window, &w, &h);
  p.client = {0, 0, w, h};
}

// Creates the window at the first format the driver accepts; on Windows this
// is where the pixel format is chosen.
bool CreateWindowWithFormat(const char* title) {
  PlatformState& p = Platform();
  // Each rung resets and applies its attributes; the first window created ends the loop. It is
  // created hidden and shown only by the caller.
  for (const FormatRequest& format : FormatLadder(p.depth)) {
    ApplyFormat(format);
    p.window = SDL_CreateWindow(title, 0, 0, p.width, p.height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (p.window != nullptr) return true;
    Log(LOG_MAIN, "WARNING | CreateWindow : format %d/%d/%d depth %d accum %d refused: %s",
        format.red, format.green, format.blue, format.depth, format.accum, SDL_GetError());
  }
  return false;
}

// Without swap control an unattended engine would spin a core; pace to the
// display instead. With vsync off nothing throttles, as asked.
void SetSwapInterval() {
  PlatformState& p = Platform();
  // Cleared on every call, so a pacer from an earlier fallback does not outlive a working swap
  // control.
  p.pacer.reset();
  if (GetSettings().vsync == 0) {
    SDL_GL_SetSwapInterval(0);
    return;
  }
  // Swap control works: no pacer. Otherwise the pacer gets the display's rate, or 0 when it is
  // unknown, which the log reports as 60.
  if (SDL_GL_SetSwapInterval(1) == 0) return;
  SDL_DisplayMode mode;
  int hz = SDL_GetWindowDisplayMode(p.window, &mode) == 0 ? mode.refresh_rate : 0;
  p.pacer.emplace(hz);
  Log(LOG_MAIN, "WARNING | SetSwapInterval : no swap control (%s), pacing frames to %d Hz",
      SDL_GetError(), hz > 0 ? hz : 60);
}

// Registered with OnEngineExit on each CreateMainWindow call.
void ShutdownStep() { ShutdownPlatform(); }

}  // namespace

void SetPlatformCallbacks(const PlatformCallbacks& callbacks) { Platform().callbacks = callbacks; }
const PlatformCallbacks& GetPlatformCallbacks() { return Platform().callbacks; }

void CreateMainWindow(int width, int height, int depth, const char* title, bool fullscreen) {
  PlatformState& p = Platform();
  p.width = width;
  p.height = height;
  p.depth = depth;
  if (fullscreen) p.fullscreen = true;
  OnEngineExit(ShutdownStep);

  // The video subsystem is started once across calls; if it fails, no window is made and the error
  // path below runs.
  if (!p.video_ready) {
    // The X counterpart of the window class; an explicit choice is kept.
    setenv("SDL_VIDEO_X11_WMCLASS", kWindowClassName, 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      Log(LOG_MAIN, "ERROR | CreateWindow : no display: %s", SDL_GetError());
    else
      p.video_ready = true;
  }

  // GuardX11Window runs while the window is still hidden, before it is shown and focused.
  if (p.video_ready && CreateWindowWithFormat(title)) {
    GuardX11Window(p.window);
    SDL_ShowWindow(p.window);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_RaiseWindow(p.window);
    SDL_SetWindowInputFocus(p.window);
  }
  // Refreshed even when creation failed, leaving a 0 × 0 rect.
  RefreshClientRect();

  if (p.window == nullptr) {
    ShowMessage("Error", "ChoosePixelFormat failed");
    // Asks the pump to end instead of continuing without a window.
    PostQuit();
    return;
  }
  p.context = SDL_GL_CreateContext(p.window);
  if (p.context == nullptr || SDL_GL_MakeCurrent(p.window, p.context) != 0) {
    Log(LOG_MAIN, "ERROR | CreateWindow : no rendering context: %s", SDL_GetError());
    if (p.context != nullptr) SDL_GL_DeleteContext(p.context);
    // A null context makes HasRenderContext false, and Present and SaveBackBuffer return early;
    // the window itself is kept.
    p.context = nullptr;
    ShowMessage("Error", "SetPixelFormat failed");
    PostQuit();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  Log(LOG_CORE, "Video driver: %s", driver != nullptr ? driver : "none");
  p.flush_before_swap = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
  // Needs the context made current just above.
  SetSwapInterval();

  // ChangeDisplayMode sizes the mode from p.client, so the rect is read before the switch and read
  // again after it.
  if (p.fullscreen) {
    ChangeDisplayMode();
    RefreshClientRect();
  }

  // Started last, once a window and a context exist; a failed thread posts a quit.
  if (!StartWorkerThreads(p.callbacks.audio_step, p.callbacks.playlist_step)) PostQuit();
}

bool HasRenderContext() { return Platform().context != nullptr; }

ClientRect GetClientRect() { return Platform().client; }

void UpdateClientRect() { RefreshClientRect(); }

bool SaveBackBuffer(const char* path) {
  PlatformState& p = Platform();
  if (p.context == nullptr) return false;
  int w = 0, h = 0;
  // The drawable size is used because it can differ from the window size.
  SDL_GL_GetDrawableSize(p.window, &w, &h);
  if (w <= 0 || h <= 0) return false;
  std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(w) * h * 3);
  glReadBuffer(GL_BACK);
  // With an alignment of 1 the rows come back tightly packed: a width of 5 gives 15 bytes, not 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, bottom_up.data());
  std::vector<std::uint8_t> rgb(bottom_up.size());
  std::size_t row = static_cast<std::size_t>(w) * 3;
  // glReadPixels returns rows from the bottom up; output row y takes input row h - 1 - y, so with
  // h = 3 row 0 comes from row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(rgb.data() + row * y, bottom_up.data() + row * (h - 1 - y), row);
  return WriteImageFile(path, w, h, rgb);
}

bool RequestScreenshot(const char* path) {
  PlatformState& p = Platform();
  if (p.context == nullptr || path == nullptr || path[0] == '\0') return false;
  // Only stored here; the next Present takes the picture. A second request before then replaces
  // the path.
  p.screenshot_path = path;
  return true;
}

void Present() {
  PlatformState& p = Platform();
  if (p.context == nullptr) return;
  // The front buffer reads back black after a swap, so the picture is taken
  // from the back buffer first.
  if (!p.screenshot_path.empty()) {
    std::string path = std::move(p.screenshot_path);
    // A moved-from string's contents are unspecified, so the clear makes sure the request is taken
    // only once.
    p.screenshot_path.clear();
    if (SaveBackBuffer(path.c_str())) Log(LOG_MAIN, "Screenshot saved to '%s'", path.c_str());
  }
  if (p.flush_before_swap) glFinish();
  SDL_GL_SwapWindow(p.window);
  // Sleeps after the swap only when SetSwapInterval fell back to a pacer.
  if (p.pacer) {
    auto wait = p.pacer->WaitBefore(FramePacer::Clock::now());
    if (wait > FramePacer::Clock::duration::zero()) std::this_thread::sleep_for(wait);
  }
}

void WarpCursor(int x, int y) {
  PlatformState& p = Platform();
  if (p.window != nullptr) SDL_WarpMouseInWindow(p.window, x, y);
}

// Uses the size last asked of CreateMainWindow, not the current client rect.
void RecentreCursor() { WarpCursor(Platform().width / 2, Platform().height / 2); }

void ShutdownPlatform() {
  // The workers are stopped first, before the window and context go away.
  StopWorkerThreads();
  PlatformState& p = Platform();
  if (X11WindowLost()) {
    // Destroying what another client already destroyed only raises errors
    // that Xlib, once SDL hands its handler back, answers by ending the
    // process; it ends soon anyway.
    p.context = nullptr;
    p.window = nullptr;
    p.pacer.reset();
    p.client = {0, 0, 0, 0};
    return;
  }
  if (p.context != nullptr) {
    // The context is released and deleted before its window is destroyed.
    SDL_GL_MakeCurrent(p.window, nullptr);
    SDL_GL_DeleteContext(p.context);
    p.context = nullptr;
  }
  if (p.window != nullptr) {
    // Leaving full screen first gives the desktop its mode back before the window goes.
    if (p.fullscreen) SDL_SetWindowFullscreen(p.window, 0);
    SDL_DestroyWindow(p.window);
    p.window = nullptr;
  }
  p.pacer.reset();
  p.client = {0, 0, 0, 0};
  if (p.video_ready) {
    // Shows the cursor again, since CreateMainWindow hid it.
    SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    p.video_ready = false;
  }
}

}  // namespace kestrum
