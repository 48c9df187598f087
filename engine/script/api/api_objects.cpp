// Script functions that give objects and rooms their behaviour: click and
// hover actions, room handlers, reactions, and switching objects on and off.
#include "engine/base/settings.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/reactions.h"
#include "engine/world/building.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

int ksOnClick(lua_State* L) {
  int action = ArgInt(L, 1);
  // Only a spoken text has a second text, its voice.
  SetClickAction(action, ArgString(L, 2), action == SHOW_TEXT_VOICE ? ArgString(L, 3) : "");
  return 0;
}

int ksOnHover(lua_State* L) {
  SetHover(ArgInt(L, 1));
  return 0;
}

int ksOnEnter(lua_State* L) {
  SetEnterHandler(ArgString(L, 1));
  return 0;
}

int ksOnExit(lua_State* L) {
  SetExitHandler(ArgString(L, 1));
  return 0;
}

int ksReaction(lua_State* L) {
  AddReaction(ArgString(L, 1), ArgInt(L, 2), ArgString(L, 3), HasArg(L, 4) ? ArgString(L, 4) : "");
  return 0;
}

// Code OBJECT switches the bound object; the others are configuration
// switches.
int ksEnable(lua_State* L) {
  int code = ArgInt(L, 1);
  if (code == OBJECT)
    SetObjectEnabled(true);
  else
    SetSwitch(code, true);
  return 0;
}

int ksDisable(lua_State* L) {
  int code = ArgInt(L, 1);
  if (code == OBJECT)
    SetObjectEnabled(false);
  else
    SetSwitch(code, false);
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksOnClick", ksOnClick},
    {"ksOnHover", ksOnHover},
    {"ksOnEnter", ksOnEnter},
    {"ksOnExit", ksOnExit},
    {"ksReaction", ksReaction},
    {"ksEnable", ksEnable},
    {"ksDisable", ksDisable},
};

}  // namespace

extern const ApiFamily kObjectsApi = kFunctions;

}  // namespace kestrum
