// The engine's script functions, registered as Lua globals. Each family of
// functions lives in its own api_<family>.cpp, which holds the adapters and
// the family's table; api.cpp joins the tables in registration order.
#pragma once

#include <span>
#include <vector>

#include "engine/script/lua.h"

namespace kestrum {

struct ApiFunction {
  const char* name;
  lua_CFunction function;
};

// One family's functions, in registration order.
using ApiFamily = std::span<const ApiFunction>;

// Registers each function as a global of the same name, without upvalues.
void RegisterApi(lua_State* L);

// Every function RegisterApi registers, in registration order.
std::vector<ApiFunction> ApiFunctions();

// The engine's life as the script drives it: ksInit, ksRun, ksAbort (back
// to the menu) and ksTerminate (which does not return). It lives above the
// script functions, so the composition root installs it at start-up, before
// any script runs.
struct LifecycleHooks {
  void (*init)() = nullptr;
  void (*run)() = nullptr;
  void (*terminate)() = nullptr;
  void (*abort)() = nullptr;
};
void SetLifecycleHooks(const LifecycleHooks& hooks);
const LifecycleHooks& GetLifecycleHooks();

}  // namespace kestrum
