// Whether the process checks a game (`kestrum --check`) instead of playing
// it: the script then runs with no window, sound or main loop, blocking
// waits return at once, and the world it builds is checked afterwards. Set
// once by start-up before any script runs; read on the main thread.
#pragma once

namespace kestrum {

void SetCheckMode(bool checking);
bool CheckMode();

}  // namespace kestrum
