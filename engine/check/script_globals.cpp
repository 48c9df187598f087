/*
 * Walks the Lua globals table once and fills a ScriptGlobals with each string-named global's type
 * and each number. Every function gets an id taken from its address. Lua functions also get a body
 * holding their source file and line span from the debug interface. TakeFunction descends into
 * function upvalues so that local helpers are recorded as well.
 */
#include "engine/check/script_globals.h"

#include "engine/script/api/args.h"

namespace kestrum {

namespace {

// Takes the function on top of the stack (left there) and, first time
// seen, its upvalue functions.
FunctionId TakeFunction(lua_State* L, ScriptGlobals& globals) {
  const auto id = reinterpret_cast<FunctionId>(lua_topointer(L, -1));
  // The body is inserted before its upvalues are walked, so a function met again, even through a
  // cycle of upvalues, returns here at once.
  if (lua_iscfunction(L, -1) || globals.bodies.count(id) != 0) return id;
  ScriptFunction& body = globals.bodies[id];
  lua_Debug info;
  // lua_getinfo with '>' pops the function, so a copy is pushed to keep the original on the stack
  // for the upvalue walk.
  lua_pushvalue(L, -1);
  if (lua_getinfo(L, ">S", &info) != 0 && info.source != nullptr && info.source[0] == '@') {
    body.file = info.source + 1;
    body.first_line = info.linedefined;
    body.last_line = info.lastlinedefined;
  }
  for (int n = 1;; ++n) {
    const char* name = lua_getupvalue(L, -1, n);
    if (name == nullptr) break;
    if (lua_isfunction(L, -1)) {
      const FunctionId upvalue = TakeFunction(L, globals);
      if (!lua_iscfunction(L, -1)) globals.bodies[id].upvalues.push_back({name, upvalue});
    }
    lua_pop(L, 1);
  }
  return id;
}

}  // namespace

FunctionId ScriptGlobals::LuaFunction(const std::string& name) const {
  auto found = functions.find(name);
  return found != functions.end() && bodies.count(found->second) != 0 ? found->second : 0;
}

bool ScriptGlobals::IsFunction(const std::string& name) const { return functions.count(name) != 0; }

void TakeScriptGlobals(lua_State* L, ScriptGlobals& globals) {
  globals = {};
  globals.taken = true;
  lua_pushnil(L);
  while (lua_next(L, LUA_GLOBALSINDEX) != 0) {
    // Only string keys are names a script can call by.
    if (lua_type(L, -2) == LUA_TSTRING) {
      const std::string name = lua_tostring(L, -2);
      globals.types[name] = lua_typename(L, lua_type(L, -1));
      if (lua_isfunction(L, -1)) globals.functions[name] = TakeFunction(L, globals);
      if (lua_type(L, -1) == LUA_TNUMBER) globals.numbers[name] = TruncateToInt32(lua_tonumber(L, -1));
    }
    lua_pop(L, 1);
  }
}

}  // namespace kestrum
