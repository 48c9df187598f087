#include "engine/script/script_state.h"

#include <cstdio>

namespace kestrum {

namespace {

// Set at start-up and cleared at the end; main thread only, like every
// script call.
lua_State* g_state = nullptr;

// Message handler: turns the error into its message followed by a traceback.
int AddTraceback(lua_State* L) {
  const char* message = lua_tostring(L, 1);
  if (message == nullptr) message = lua_isnoneornil(L, 1) ? "nil" : luaL_typename(L, 1);
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    if (lua_isfunction(L, -1)) {
      lua_pushstring(L, message);
      lua_pushinteger(L, 2);
      lua_call(L, 2, 1);
      return 1;
    }
  }
  lua_pushstring(L, message);
  return 1;
}

}  // namespace

lua_State* ScriptState() { return g_state; }
void SetScriptState(lua_State* state) { g_state = state; }

void ReportScriptError(lua_State* L, const char* context) {
  const char* message = lua_tostring(L, -1);
  std::fprintf(stderr, "kestrum: %s: %s\n", context, message != nullptr ? message : "(error object is not a string)");
  std::fflush(stderr);
  lua_pop(L, 1);
}

int ProtectedCall(lua_State* L, int nargs, int nresults, const char* context) {
  int function_index = lua_gettop(L) - nargs;
  lua_pushcfunction(L, AddTraceback);
  lua_insert(L, function_index);
  int status = lua_pcall(L, nargs, nresults, function_index);
  if (status != 0) ReportScriptError(L, context);
  lua_remove(L, function_index);
  return status;
}

}  // namespace kestrum
