// Script functions that give objects and rooms their behaviour.
#include "engine/script/args.h"
#include "engine/script/reactions.h"

namespace kestrum::api {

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

}  // namespace kestrum::api
