// The engine's only contact with the windowing system. Everything above this
// interface is platform-neutral; the SDL2 back end lives beside it.
#pragma once

#include <cstdint>

namespace kestrum {

// Shows a modal message box with one OK button, the system cursor visible
// while it is up. In non-interactive mode (KESTRUM_NONINTERACTIVE=1), or when
// no display can show it, the message goes to standard error and the log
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

}  // namespace kestrum
