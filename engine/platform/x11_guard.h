// Under X another client may destroy the engine's window (a window manager
// gone wrong, `xdotool windowclose`). Xlib's default answer to the errors
// that follow is to end the process; the engine instead treats the lost
// window as a close, so the pump ends and ksRun returns to the script.
#pragma once

#include <SDL.h>

namespace kestrum {

// When the window is an X window: replaces Xlib's error handler and watches
// for the window's destruction.
void GuardX11Window(SDL_Window* window);
// Whether the window was destroyed from outside, or an X error showed that
// it or its drawable is gone.
bool X11WindowLost();

}  // namespace kestrum
