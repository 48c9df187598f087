// Where the engine's own files (kestrum.ks, kestrum.res) are found: in the
// game folder first, then beside the program, so a game need not copy them.
#pragma once

#include <string>

namespace kestrum {

// The name itself when the working directory holds it, else the copy beside
// the executable when that exists, else the name itself.
std::string FindEngineFile(const char* name);

}  // namespace kestrum
