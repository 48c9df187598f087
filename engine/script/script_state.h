// The one Lua state of the process, and protected calls that tell the game
// author what went wrong.
#pragma once

#include "engine/script/lua.h"

namespace kestrum {

// Null until start-up creates the state; then the same state until exit.
lua_State* ScriptState();
void SetScriptState(lua_State* state);

// Calls the function below its nargs arguments in protected mode. On failure
// the error message and a traceback go to standard error (headed by
// `context`), the error value is popped and the Lua status returned, so the
// stack holds nresults values on success and nothing on failure.
int ProtectedCall(lua_State* L, int nargs, int nresults, const char* context);

// Prints a load or run error left on top of the stack and pops it.
void ReportScriptError(lua_State* L, const char* context);

}  // namespace kestrum
