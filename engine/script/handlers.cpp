#include "engine/script/handlers.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/script/script_state.h"

namespace kestrum {

namespace {

// The log line of a failed protected call; false for success.
const char* FailureLine(int status) {
  switch (status) {
    case LUA_ERRRUN: return "Runtime error";
    case LUA_ERRMEM: return "Memory allocation error";
    case LUA_ERRERR: return "Error while running handler";
    default: return nullptr;
  }
}

}  // namespace

void CallHandler(const char* name) {
  Log(LOG_MAIN, "Calling Lua function...");
  lua_State* L = ScriptState();
  if (L != nullptr) {
    if (name == nullptr) name = "";
    int top = lua_gettop(L);
    lua_getglobal(L, name);
    // A name that holds no function fails inside the call as a runtime
    // error, which is how the game author hears of the typo.
    const char* failure = FailureLine(ProtectedCall(L, 0, 0, name));
    if (failure != nullptr) Log(LOG_MAIN, "%s", failure);
    lua_settop(L, top);
    Log(LOG_MAIN, "Done!");
  }
  Log(LOG_MAIN, "Succesful!");
}

void CallSave(char* buffer, std::size_t size) {
  Log(LOG_MAIN, "Calling Lua function...");
  lua_State* L = ScriptState();
  if (L == nullptr) {
    Log(LOG_MAIN, "Succesful!");
    return;
  }
  int top = lua_gettop(L);
  lua_getglobal(L, "save");
  int status = ProtectedCall(L, 0, 1, "save");
  if (const char* failure = FailureLine(status)) {
    Log(LOG_MAIN, "%s", failure);
    lua_settop(L, top);
    return;
  }
  if (status == 0 && lua_isstring(L, -1) && buffer != nullptr) CopyText(buffer, size, lua_tostring(L, -1));
  lua_settop(L, top);
  Log(LOG_MAIN, "Done!");
  Log(LOG_MAIN, "Succesful!");
}

void Fire(Invoker invoker, const char* name) {
  if (invoker == Invoker::CallHandler) CallHandler(name);
}

void Fire(const Handler& handler) { Fire(handler.invoker, handler.name); }

void Fire(Invoker invoker, char* text, std::size_t size) {
  if (invoker == Invoker::CallSave)
    CallSave(text, size);
  else
    Fire(invoker, static_cast<const char*>(text));
}

}  // namespace kestrum
