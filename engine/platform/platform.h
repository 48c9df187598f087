// The engine's only contact with the windowing system. Everything above this
// interface is platform-neutral; the SDL2 back end lives beside it.
#pragma once

#include <cstdint>

namespace kestrum {

// Shows a modal message box with one OK button, the system cursor visible
// while it is up. In non-interactive mode (KESTRUM_NONINTERACTIVE=1, and
// always in a game check), or when no display can show it, the message goes to standard error and the log
// instead and the call returns at once.
void ShowMessage(const char* caption, const char* text);
// The fatal message of the world checks and table limits.
void ShowFatalMessage(const char* text);
bool NonInteractive();

// The one media lock, shared by the main, audio and playlist threads. Never
// nested; nothing else is locked while it is held.
void LockMedia();
void UnlockMedia();

// Milliseconds since the process started.
std::uint32_t TickCount();

// Window class name and default title.
inline constexpr char kWindowClassName[] = "Ambrel";

// Mouse callback codes: the button and what it did.
enum MouseButton { MOUSE_NONE = 0, MOUSE_LEFT = 1, MOUSE_RIGHT = 2 };
enum MouseAction { MOUSE_MOVE = 0, MOUSE_PRESS = 1, MOUSE_RELEASE = 2 };

using IdleCallback = void (*)();
using ResizeCallback = void (*)(int width, int height);
// Button, action and the position in client pixels.
using MouseCallback = void (*)(int button, int action, int x, int y);
// The Windows virtual-key code of the key pressed (engine/platform/keys.h).
using KeyCallback = void (*)(int virtual_key);
// A worker thread calls its step every millisecond while it returns non-zero.
using StepCallback = int (*)();

struct PlatformCallbacks {
  IdleCallback idle = nullptr;
  ResizeCallback resize = nullptr;
  MouseCallback mouse = nullptr;
  KeyCallback key = nullptr;
  StepCallback audio_step = nullptr;
  StepCallback playlist_step = nullptr;
};

// Installed before the window exists; the threads take their steps at
// window creation.
void SetPlatformCallbacks(const PlatformCallbacks& callbacks);
const PlatformCallbacks& GetPlatformCallbacks();

// Creates the window with an OpenGL compatibility context current on the
// calling thread, switches the display mode for full screen, and starts the
// audio and playlist threads. Failures are reported by message box and post
// the quit message, so the pump ends at once. `depth` is the colour, depth
// and accumulation bit count asked for; the closest format is taken when the
// exact one is refused. Reads `vsync` and `rate` from the settings.
void CreateMainWindow(int width, int height, int depth, const char* title, bool fullscreen);
// Whether a window with a current rendering context exists.
bool HasRenderContext();

// Dispatches window events to the callbacks and calls the idle callback
// whenever no event is waiting; returns when the quit message arrives.
void RunMessagePump();
void PostQuit();

// Shows the frame drawn into the back buffer. With `vsync` on and no swap
// control in the driver, frames are paced to the display's refresh rate.
void Present();

// Moves the system cursor, in client pixels.
void WarpCursor(int x, int y);
// Moves the system cursor to the centre of the requested window size.
void RecentreCursor();

// Removes at most one pending event without dispatching it; 1 when it was a
// key-down of Escape, else 0 (also when nothing was pending). A quit taken
// this way is not lost: the pump still ends on it.
int PollEscape();
// Whether a quit is waiting for the pump: the window was closed (seen by the
// Escape poll, or destroyed from outside), window creation failed, or
// PostQuit was called. Blocking waits end on it; the pump clears it.
bool QuitRequested();

struct ClientRect {
  int left, top, right, bottom;
};
ClientRect GetClientRect();

// Writes the next presented frame (read from the back buffer before the
// swap) to `path`: .bmp, .tga, or binary PPM for any other name. Returns
// false when no window exists or the name is empty.
bool RequestScreenshot(const char* path);
// Writes the back buffer now; false when it cannot be read or written.
bool SaveBackBuffer(const char* path);

// Stops and joins the worker threads; does nothing when none runs. A
// subsystem whose shutdown frees what a step uses calls this first.
void StopWorkerThreads();

// Joins the threads, releases the context, restores the display mode, shows
// the system cursor and closes the window. Registered as an engine exit
// step by CreateMainWindow; running it again does nothing.
void ShutdownPlatform();

}  // namespace kestrum
