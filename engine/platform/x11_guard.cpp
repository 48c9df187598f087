#include "engine/platform/x11_guard.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

#include "engine/base/log.h"

namespace kestrum {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

// Set by the X error handler and the raw-event watch (on whichever thread
// Xlib and SDL call them), read by the pump and the waits: atomic.
std::atomic<bool> g_window_lost{false};
// Counted by the X error handler, any thread: atomic.
std::atomic<int> g_errors_logged{0};
// Written once by GuardX11Window on the main thread before the handler and
// the watch are installed; read by them.
Window g_window = 0;

int OnXError(Display*, XErrorEvent* error) {
  constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;
  if ((error->error_code == kBadWindow || error->error_code == kBadDrawable) &&
      error->resourceid == g_window)
    g_window_lost.store(true);
  if (g_errors_logged.fetch_add(1) < 5)
    Log(LOG_MAIN, "WARNING | X error %d (request %d) on resource 0x%lx", error->error_code,
        error->request_code, error->resourceid);
  return 0;
}

// Raw X events are looked at as they arrive and never queued, so they do not
// crowd the queue that the Escape poll takes one event at a time.
int WatchRawEvents(void*, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT) return 1;
  if (event->syswm.msg != nullptr && event->syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = event->syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == g_window) g_window_lost.store(true);
  }
  return 0;
}

}  // namespace

void GuardX11Window(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // Xlib is already loaded by SDL; looking it up keeps the engine from
  // linking X itself.
  auto set_handler = reinterpret_cast<SetErrorHandler>(dlsym(RTLD_DEFAULT, "XSetErrorHandler"));
  if (set_handler == nullptr) return;
  g_window = info.info.x11.window;
  g_window_lost.store(false);
  set_handler(OnXError);
  SDL_SetEventFilter(WatchRawEvents, nullptr);
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11WindowLost() { return g_window_lost.load(); }

}  // namespace kestrum
