// The engine's life: ksInit brings it up, ksRun runs the main loop (the
// platform's pump with the frame function of engine/core/frame_loop.h as
// its idle callback), ksTerminate ends the process.
#pragma once

namespace kestrum {

// The game's title, in the start-up log line and on the window.
inline constexpr char kGameTitle[] = "Greywell";

void InitEngine();
// Returns when the main loop sees the quit message.
void RunMainLoop();
// ksAbort: the game in progress ends, every sound stops, the menu opens.
void AbortGame();
// Shuts everything down and ends the process with status 0.
[[noreturn]] void TerminateEngine();

// Set by ksTerminate before its final view switch.
bool Terminating();

}  // namespace kestrum
