// Script functions that name and load pictures: node and zoom texture sets
// (world building), the font and the cursor images (text and cursor).
#include "engine/render/cursors.h"
#include "engine/render/font.h"
#include "engine/render/texture_sets.h"
#include "engine/script/args.h"

namespace kestrum::api {

int ksTexture(lua_State* L) {
  SetTextureName(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksTextureUpdate(lua_State* L) {
  UpdateTexture(ArgInt(L, 1), ArgString(L, 2), ArgInt(L, 3) != 0);
  return 0;
}

int ksFont(lua_State* L) {
  SetFont(ArgString(L, 1));
  return 0;
}

int ksCursor(lua_State* L) {
  LoadCursor(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

}  // namespace kestrum::api
