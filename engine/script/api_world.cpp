// Script functions that build the world.
#include "engine/script/args.h"
#include "engine/world/building.h"

namespace kestrum::api {

int ksBegin(lua_State* L) {
  OpenLevel(ArgInt(L, 1));
  return 0;
}

int ksEnd(lua_State* L) {
  CloseLevel(ArgInt(L, 1));
  return 0;
}

int ksCreate(lua_State* L) {
  Create(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksBind(lua_State* L) {
  BindByName(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// Kept for old scripts: the engine attaches nodes and objects itself.
int ksAttach(lua_State*) { return 0; }

int ksPlace(lua_State* L) {
  Place(ArgInt(L, 1), ArgInt(L, 2), ArgInt(L, 3), ArgInt(L, 4), ArgInt(L, 5));
  return 0;
}

int ksAudio(lua_State* L) {
  SetAudio(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksFootstep(lua_State* L) {
  SetFootstep(ArgString(L, 1));
  return 0;
}

int ksOverlay(lua_State* L) {
  SetOverlay(ArgString(L, 1), ArgString(L, 2), ArgString(L, 3));
  return 0;
}

int ksSetLastVisited(lua_State* L) {
  SetLastVisited(ArgString(L, 1));
  return 0;
}

}  // namespace kestrum::api
