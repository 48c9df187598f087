// Under X another client may destroy the engine's window (a window manager
// gone wrong, `xdotool windowclose`). Xlib's default answer to the errors
// that follow is to end the process; the engine instead treats the lost
// window as a close, so the pump ends and ksRun returns to the script.
#pragma once

#include <SDL.h>

namespace kestrum {

// Replaces Xlib's error handler when the window is an X window.
void GuardX11Window(SDL_Window* window);
// Whether the event says the window was destroyed from outside; if so the
// window counts as lost from then on.
bool IsX11WindowDestroyed(const SDL_Event& event);
// Whether an X error showed that the window or its drawable is gone.
bool X11WindowLost();

}  // namespace kestrum
