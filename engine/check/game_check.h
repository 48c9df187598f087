// `kestrum --check`: runs the game script with no window, sound or main
// loop (ksRun returns at once), then checks the world it built and the
// names its calls and handlers use, and prints one line per problem,
// `file:line: message`, at the script line of the call that set the faulty
// value; the capacity of the world's tables follows when any is more than
// 80 % full. A game that halts or fails while its script runs gets the
// problems found so far and the line it stops at.
#pragma once

#include <string>

#include "engine/script/lua.h"

namespace kestrum {

// Before any script runs: check mode on, the engine's log kept from the
// file, the script functions registered as recording trampolines.
// `prefix` goes before every file name printed (the game folder as given
// on the command line).
void BeginGameCheck(lua_State* L, const std::string& prefix);

// Runs the game script; its load or run error becomes a problem.
bool RunCheckedScript(lua_State* L, const char* file_name);

// After the game script: the checks, the report on standard output and a
// summary on standard error. Returns the exit status: 0 when no problem
// was found, 1 otherwise.
int FinishGameCheck(lua_State* L, const char* file_name, bool script_ran);

}  // namespace kestrum
