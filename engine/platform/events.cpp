// Window events become the four engine callbacks; the pump runs the idle
// callback whenever no event waits.
#include <SDL.h>

#include "engine/platform/keys.h"
#include "engine/platform/platform.h"
#include "engine/platform/platform_state.h"
#include "engine/platform/x11_guard.h"

namespace kestrum {

namespace {

bool IsQuit(const SDL_Event& event) {
  return event.type == SDL_QUIT ||
         (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

int ButtonCode(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return MOUSE_LEFT;
    case SDL_BUTTON_RIGHT: return MOUSE_RIGHT;
    default: return MOUSE_NONE;
  }
}

void Mouse(int button, int action, int x, int y) {
  if (MouseCallback mouse = Platform().callbacks.mouse) mouse(button, action, x, y);
}

// Double clicks arrive as plain press and release pairs; the middle button,
// the wheel, key-up and text input are not the engine's business.
void Dispatch(const SDL_Event& event) {
  const PlatformCallbacks& callbacks = Platform().callbacks;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        UpdateClientRect();
        ClientRect client = Platform().client;
        if (callbacks.resize) callbacks.resize(client.right, client.bottom);
      }
      break;
    case SDL_KEYDOWN: {
      int key = VirtualKeyFor(event.key.keysym.sym, event.key.keysym.scancode);
      if (key != 0 && callbacks.key) callbacks.key(key);
      break;
    }
    case SDL_MOUSEMOTION:
      Mouse(MOUSE_NONE, MOUSE_MOVE, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonCode(event.button.button);
      if (button == MOUSE_NONE) break;
      int action = event.type == SDL_MOUSEBUTTONDOWN ? MOUSE_PRESS : MOUSE_RELEASE;
      Mouse(button, action, event.button.x, event.button.y);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void PostQuit() {
  PlatformState& p = Platform();
  p.quit_pending = true;
  if (p.video_ready) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

void RunMessagePump() {
  PlatformState& p = Platform();
  for (;;) {
    SDL_Event event;
    if (X11WindowLost()) p.quit_pending = true;
    bool waiting = !p.quit_pending && p.video_ready && SDL_PollEvent(&event);
    if (p.quit_pending || (waiting && IsQuit(event))) {
      p.quit_pending = false;
      // The quit posted alongside a close or by PostQuit is spent too, so a
      // later pump does not end at once.
      if (p.video_ready) SDL_FlushEvent(SDL_QUIT);
      return;
    }
    if (waiting)
      Dispatch(event);
    else if (p.callbacks.idle)
      p.callbacks.idle();
    else if (p.video_ready)
      SDL_WaitEventTimeout(nullptr, 10);
    else
      SDL_Delay(10);
  }
}

int PollEscape() {
  PlatformState& p = Platform();
  SDL_Event event;
  if (!p.video_ready || !SDL_PollEvent(&event)) return 0;
  if (IsQuit(event) || X11WindowLost()) {
    p.quit_pending = true;
    return 0;
  }
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
    UpdateClientRect();
  return event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_ESCAPE ? 1 : 0;
}

bool QuitRequested() { return Platform().quit_pending || X11WindowLost(); }

}  // namespace kestrum
