// Program start: settings, the Lua state, the script functions, and the two
// scripts that hold the game. Returns the process exit status.
#pragma once

namespace kestrum {

int RunEngine(int argc, char** argv);

}  // namespace kestrum
