// Script functions that read and change the settings record.
#include "engine/core/settings.h"
#include "engine/script/args.h"
#include "engine/world/building.h"
#include "engine/world/world.h"

namespace kestrum::api {

int ksLoadSettings(lua_State* L) {
  // The file name reads as "" if absent.
  ReadSettingsFile(ArgString(L, 1));
  return 0;
}

int ksSet(lua_State* L) {
  // The id decides how the second argument is read. A text setting gets it as a string, and a
  // number turns into its string form. Any other id gets a 32-bit integer, with a non-number
  // reading as 0.
  int id = ArgInt(L, 1);
  if (IsTextSetting(id))
    SetTextSetting(id, ArgString(L, 2));
  else
    SetIntegerSetting(id, ArgInt(L, 2));
  return 0;
}

int ksGet(lua_State* L) {
  const Settings& settings = GetSettings();
  // ROOM and NODE come from the current world, not from the settings record. Any unknown id pushes
  // 0, so each call yields exactly one value.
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

// Code OBJECT switches the bound object; the others are configuration
// switches.
int ksEnable(lua_State* L) {
  // A missing or non-numeric code reads as 0 and goes to SetSwitch unless 0 equals OBJECT.
  int code = ArgInt(L, 1);
  if (code == OBJECT)
    SetObjectEnabled(true);
  else
    SetSwitch(code, true);
  return 0;
}

int ksDisable(lua_State* L) {
  // Mirrors ksEnable with false, so the same code turns the same thing off.
  int code = ArgInt(L, 1);
  if (code == OBJECT)
    SetObjectEnabled(false);
  else
    SetSwitch(code, false);
  return 0;
}

}  // namespace kestrum::api
