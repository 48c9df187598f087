// The table of the engine's script functions, registered as Lua globals.
#pragma once

#include <cstddef>

#include "engine/script/lua.h"

namespace kestrum {

struct ApiFunction {
  const char* name;
  lua_CFunction function;
};

// Every script function, in registration order.
const ApiFunction* ApiTable(std::size_t& count);

// Registers each function as a global of the same name, without upvalues.
void RegisterApi(lua_State* L);

}  // namespace kestrum
