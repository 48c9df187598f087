// Script functions of text, cursor and hints: the font, the cursor images and
// the ambience of the light and the sky.
#include "engine/render/ambience.h"
#include "engine/render/cursors.h"
#include "engine/render/font.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"

namespace kestrum {

namespace {

int ksFont(lua_State* L) {
  SetFont(ArgString(L, 1));
  return 0;
}

int ksCursor(lua_State* L) {
  LoadCursor(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// ksSetAmbience (key, value, third): the third argument is not used.
int ksSetAmbience(lua_State* L) {
  ApplyAmbience(ArgInt(L, 1), ArgInt(L, 2));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksFont", ksFont},
    {"ksCursor", ksCursor},
    {"ksSetAmbience", ksSetAmbience},
};

}  // namespace

extern const ApiFamily kTextApi = kFunctions;

}  // namespace kestrum
