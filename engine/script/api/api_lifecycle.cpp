// Script functions that start, run and end the engine, and that read and
// change the settings record.
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Installed once at start-up, before any script runs; main thread.
LifecycleHooks g_lifecycle;

// Only a program that registered the functions without the engine beneath
// them (a test) can miss the hook.
void Call(void (*operation)(), const char* name) {
  if (operation != nullptr)
    operation();
  else
    Log(LOG_MAIN, "ERROR | %s : the engine's lifecycle is not installed", name);
}

int ksInit(lua_State*) {
  Call(g_lifecycle.init, "ksInit");
  return 0;
}

int ksRun(lua_State*) {
  Call(g_lifecycle.run, "ksRun");
  return 0;
}

int ksAbort(lua_State*) {
  Call(g_lifecycle.abort, "ksAbort");
  return 0;
}

int ksTerminate(lua_State*) {
  Call(g_lifecycle.terminate, "ksTerminate");
  return 0;
}

int ksLoadSettings(lua_State* L) {
  ReadSettingsFile(ArgString(L, 1));
  return 0;
}

int ksSet(lua_State* L) {
  int id = ArgInt(L, 1);
  if (IsTextSetting(id))
    SetTextSetting(id, ArgString(L, 2));
  else
    SetIntegerSetting(id, ArgInt(L, 2));
  return 0;
}

int ksGet(lua_State* L) {
  const Settings& settings = GetSettings();
  switch (ArgInt(L, 1)) {
    case SET_LANGUAGE: lua_pushstring(L, settings.language); break;
    case SET_TEXT_SPEED: lua_pushinteger(L, settings.text_speed); break;
    case SET_FADE_SPEED: lua_pushinteger(L, settings.fade_speed); break;
    case SET_HINTS: lua_pushinteger(L, settings.hints); break;
    case ROOM: lua_pushstring(L, GetCurrRoom().name); break;
    case NODE: lua_pushstring(L, GetCurrNode().name); break;
    default: lua_pushinteger(L, 0); break;
  }
  return 1;
}

const ApiFunction kFunctions[] = {
    {"ksInit", ksInit},
    {"ksRun", ksRun},
    {"ksAbort", ksAbort},
    {"ksTerminate", ksTerminate},
    {"ksLoadSettings", ksLoadSettings},
    {"ksSet", ksSet},
    {"ksGet", ksGet},
};

}  // namespace

extern const ApiFamily kLifecycleApi = kFunctions;

void SetLifecycleHooks(const LifecycleHooks& hooks) { g_lifecycle = hooks; }
const LifecycleHooks& GetLifecycleHooks() { return g_lifecycle; }

}  // namespace kestrum
