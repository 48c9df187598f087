// Script functions that build the world: levels, records, placement, and the
// names of the node and zoom pictures.
#include "engine/render/texture_sets.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/world/building.h"

namespace kestrum {

namespace {

int ksBegin(lua_State* L) {
  // The level code is read with ArgInt, so a missing code reaches OpenLevel as 0.
  OpenLevel(ArgInt(L, 1));
  return 0;
}

int ksEnd(lua_State* L) {
  CloseLevel(ArgInt(L, 1));
  return 0;
}

int ksCreate(lua_State* L) {
  // A kind code followed by a name; a non-numeric code reads as 0.
  Create(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksBind(lua_State* L) {
  // Looks up by the given name; a missing name reads as "".
  BindByName(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// Kept for old scripts: the engine attaches nodes and objects itself.
int ksAttach(lua_State*) { return 0; }

int ksPlace(lua_State* L) {
  // All five arguments are integers. The x and y that ksCamera takes are in the same units as
  // these, a face IMAGE_SIZE wide.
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
  // Three strings; any missing one reads as "".
  SetOverlay(ArgString(L, 1), ArgString(L, 2), ArgString(L, 3));
  return 0;
}

int ksSetLastVisited(lua_State* L) {
  SetLastVisited(ArgString(L, 1));
  return 0;
}

int ksTexture(lua_State* L) {
  SetTextureName(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksTextureUpdate(lua_State* L) {
  // The third argument is a flag. For example, 1 gives true, while 0, 0.5 (which truncates to 0),
  // a missing argument and a non-number all give false.
  UpdateTexture(ArgInt(L, 1), ArgString(L, 2), ArgInt(L, 3) != 0);
  return 0;
}

// ksAttach stays registered even though it does nothing, so a script that calls it gets a function
// instead of an error.
const ApiFunction kFunctions[] = {
    {"ksBegin", ksBegin},
    {"ksEnd", ksEnd},
    {"ksCreate", ksCreate},
    {"ksBind", ksBind},
    {"ksAttach", ksAttach},
    {"ksPlace", ksPlace},
    {"ksAudio", ksAudio},
    {"ksFootstep", ksFootstep},
    {"ksOverlay", ksOverlay},
    {"ksSetLastVisited", ksSetLastVisited},
    {"ksTexture", ksTexture},
    {"ksTextureUpdate", ksTextureUpdate},
};

}  // namespace

// kWorldBuildingApi exposes the table as one family.
extern const ApiFamily kWorldBuildingApi = kFunctions;

}  // namespace kestrum
