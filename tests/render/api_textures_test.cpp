// The script functions of pictures, called from Lua as a game calls them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/font.h"
#include "engine/render/textures.h"
#include "engine/script/api/api.h"
#include "engine/script/script_state.h"
#include "engine/world/world.h"
#include "tests/harness/process.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

class PictureScript : public ::testing::Test {
 protected:
  // Renderer and texture slots are created before the world is reset. Binding every kind to 0
  // leaves no record bound from a previous test. The Lua state is set as the script state before
  // kestrum.ks is run in it.
  void SetUp() override {
    UseGl(folder_);
    InitRenderer();
    CreateAllTextures();
    CreateLateTextures();
    ResetWorld();
    for (int kind = kFirstKind; kind < kFirstKind + kKindCount; ++kind) Bind(kind, 0);
    L = luaL_newstate();
    luaL_openlibs(L);
    RegisterApi(L);
    SetScriptState(L);
    ASSERT_EQ(luaL_dofile(L, (SourceDir() + "/data/kestrum.ks").c_str()), 0);
  }
  void TearDown() override {
    // The script state is cleared before L is closed, so the engine is not left holding a closed
    // state.
    SetScriptState(nullptr);
    lua_close(L);
    DestroyRenderer();
  }
  void Run(const std::string& chunk) {
    // On failure luaL_dostring leaves the error message on top of the stack, which becomes the
    // failure text.
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
  }

  GameFolder folder_;
  lua_State* L = nullptr;
};

TEST_F(PictureScript, KsTextureNamesTheBoundNodeAndZoom) {
  Run(R"(
    ksCreate(ROOM, "hall") ksBegin(ROOM)
    ksCreate(NODE, "north") ksBegin(NODE)
    ksTexture(1, "north_1.jpg") ksTexture("6", "north_6.jpg") ksTexture(7, "none.jpg")
    ksEnd(NODE)
    ksCreate(ZOOM, "desk") ksBegin(ZOOM) ksTexture(ZOOM, "desk.jpg") ksEnd(ZOOM)
    ksEnd(ROOM)
  )");
  // The node created in the chunk is record 1. Its mask name is the face name with the extension
  // replaced, so north_1.jpg gives north_1_msk.tga.
  const NodeRecord& node = RecordOf<NodeRecord>(1);
  EXPECT_STREQ(node.faces[0], "north_1.jpg");
  EXPECT_STREQ(node.masks[0], "north_1_msk.tga");
  EXPECT_STREQ(node.faces[5], "north_6.jpg") << "a numeric string is a number";
  // Zoom 1 is the first created here (the built-in black zoom comes from ksInit).
  EXPECT_STREQ(RecordOf<ZoomRecord>(1).image, "desk.jpg");
  EXPECT_STREQ(RecordOf<ZoomRecord>(1).mask, "desk_msk.tga");
}

TEST_F(PictureScript, KsCursorLoadsItsSlotAndIgnoresOtherCodes) {
  WriteBytes(folder_, "hand.tga", MakeTga(2, 1, 1, 32, {1, 2, 3, 255}));
  // Code 7 maps to no slot and is ignored, code 33 loads slot 23, and code 3005 loads slot 18.
  Run(R"(ksCursor(7, "hand.tga") ksCursor(33, "hand.tga") ksCursor(3005, "hand.tga"))");
  EXPECT_EQ(GetTextureSlot(23)->loaded, 1);
  EXPECT_EQ(GetTextureSlot(18)->loaded, 1);
  // The other cursor slots stay as created, showing each code fills only its own slot.
  for (int slot : {19, 20, 21, 22, 57, 58}) EXPECT_EQ(GetTextureSlot(slot)->loaded, 0) << slot;
}

TEST_F(PictureScript, KsFontLoadsTheScriptFontAndRemembersItsName) {
  WriteBytes(folder_, "serif.tga", MakeTga(2, 1, 1, 32, {1, 2, 3, 255}));
  Run(R"(ksFont("serif.tga"))");
  // Only the script font slot is filled; the default font slot used by debug text stays empty.
  EXPECT_EQ(GetTextureSlot(SLOT_FONT)->loaded, 1);
  EXPECT_EQ(GetTextureSlot(SLOT_FONT_DEFAULT)->loaded, 0);
  EXPECT_STREQ(FontName(), "serif.tga");
  Run(R"(ksFont())");
  EXPECT_STREQ(FontName(), "") << "a missing name reads as the empty name";
}

}  // namespace
}  // namespace kestrum::test
