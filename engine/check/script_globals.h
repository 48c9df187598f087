// What the game script's globals are when ksRun is reached: the type of
// each, the numbers (the code names of kestrum.ks), and for every function
// written in Lua where its text lies, so that its source can be scanned.
// Functions a function keeps as upvalues (local helpers) are taken too.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/script/lua.h"

namespace kestrum {

using FunctionId = std::uintptr_t;

struct ScriptFunction {
  std::string file;  // as Lua names it; empty when not read from a file
  int first_line = 0;
  int last_line = 0;
  // The Lua functions it holds as upvalues, by their names.
  std::vector<std::pair<std::string, FunctionId>> upvalues;
};

struct ScriptGlobals {
  bool taken = false;
  std::map<std::string, std::string> types;  // "function", "number", ...
  std::map<std::string, FunctionId> functions;
  std::map<std::string, std::int32_t> numbers;
  std::map<FunctionId, ScriptFunction> bodies;  // Lua functions only

  // The Lua function a global names; 0 for none (or a C function).
  FunctionId LuaFunction(const std::string& name) const;
  bool IsFunction(const std::string& name) const;
};

// Reads the globals table of the state as it stands.
void TakeScriptGlobals(lua_State* L, ScriptGlobals& globals);

}  // namespace kestrum
