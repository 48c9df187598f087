/*
 * Tests the texture-set layer. The first tests cover how MaskName derives mask file names, and how
 * SetTextureName and UpdateTexture write face, mask and zoom picture names into the current node's
 * and zoom's records. The on-screen tests add a GL window to check that reloads load textures,
 * cross-fade from the old picture and rebuild hot spots, and how DrawFrame handles cursors and
 * per-state passes. The TextureSets fixture builds a one-room world through the same Create,
 * OpenLevel and CloseLevel calls a script makes, then marks the node and zoom as current. The name
 * setters find their target records through that current room. TextureSetsOnScreen builds on this
 * by adding a renderer with 128-pixel faces.
 */
#include "engine/render/texture_sets.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/script/flow_flags.h"
#include "engine/render/cursors.h"
#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/textures.h"
#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "engine/world/world.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

// The local buffer holds 48 bytes, so size must be 48 or less; a smaller size tests a shorter
// field.
std::string Mask(const char* image, std::size_t size = 48) {
  char mask[48];
  MaskName(image, mask, size);
  return mask;
}

TEST(MaskNames, CutAtTheFirstDotThenTakeTheSuffix) {
  EXPECT_EQ(Mask("hall_03.jpg"), "hall_03_msk.tga");
  EXPECT_EQ(Mask("room.a.jpg"), "room_msk.tga");
  EXPECT_EQ(Mask("plain"), "plain_msk.tga");
  // An empty or null image name still yields the suffix on its own.
  EXPECT_EQ(Mask(""), "_msk.tga");
  EXPECT_EQ(Mask(nullptr), "_msk.tga");
  // Long names are cut at the field's size, never written past it.
  const std::string long_name(60, 'x');
  // A 48-byte field takes 47 characters plus the terminator, so a 60-character name fills it and
  // leaves no room for the suffix at all.
  EXPECT_EQ(Mask(long_name.c_str()), std::string(47, 'x'));
  // A field of size 6 holds "hall" and "_" plus the terminator, so the suffix is cut after its
  // first character.
  EXPECT_EQ(Mask("hall.jpg", 6), "hall_");
}

// A room "hall" with the node "north" (current) and zoom "desk", built as a
// script would; the object "door" on face 1 of the node.
class TextureSets : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    // Every kind is unbound first, so the records created below are not attached under whatever an
    // earlier test left bound.
    for (int kind = kFirstKind; kind < kFirstKind + kKindCount; ++kind) Bind(kind, 0);
    room_ = Create(ROOM, "hall");
    OpenLevel(ROOM);
    node_ = Create(NODE, "north");
    OpenLevel(NODE);
    // The object is created inside the node's open level, so it belongs to north; Place puts its
    // hot spot on face 1.
    Create(OBJECT, "door");
    Place(400, 300, 200, 400, 1);
    door_ = BoundID(OBJECT);
    CloseLevel(NODE);
    zoom_ = Create(ZOOM, "desk");
    OpenLevel(ZOOM);
    CloseLevel(ZOOM);
    CloseLevel(ROOM);
    Bind(NODE, node_);
    Bind(ZOOM, zoom_);
    // The current room, the current node and a one-deep zoom stack are what the name setters use
    // to find the records they write.
    World().current_room = room_;
    GetCurrRoom().current_node = node_;
    GetCurrRoom().zoom_depth = 1;
    GetCurrRoom().zoom_stack[1] = zoom_;
  }

  int room_ = 0, node_ = 0, zoom_ = 0, door_ = 0;
};

TEST_F(TextureSets, KsTextureNamesFacesAndZoomPictures) {
  for (int face = 1; face <= 6; ++face)
    SetTextureName(face, ("north_" + std::to_string(face) + ".jpg").c_str());
  // The mask name is cut at the first dot, so "desk.v2.jpg" gives "desk_msk.tga" while the picture
  // keeps its full name.
  SetTextureName(kZoomPicture, "desk.v2.jpg");
  // Face numbers outside 1..6 (here 7 and 0) are ignored, and faces 1..6 map to indices 0..5 of
  // the record.
  SetTextureName(7, "ignored.jpg");
  SetTextureName(0, "ignored.jpg");
  const NodeRecord& node = RecordOf<NodeRecord>(node_);
  EXPECT_STREQ(node.faces[0], "north_1.jpg");
  EXPECT_STREQ(node.faces[5], "north_6.jpg");
  EXPECT_STREQ(node.masks[3], "north_4_msk.tga");
  EXPECT_STREQ(RecordOf<ZoomRecord>(zoom_).image, "desk.v2.jpg");
  EXPECT_STREQ(RecordOf<ZoomRecord>(zoom_).mask, "desk_msk.tga");
  EXPECT_STREQ(RecordOf<NodeRecord>(0).faces[0], "") << "the blank record stays blank";
}

// Passing false for reload only rewrites the record names, which is why this runs in a fixture
// without any GL context.
TEST_F(TextureSets, UpdateWithoutReloadOnlyRenames) {
  UpdateTexture(2, "south.jpg", false);
  EXPECT_STREQ(RecordOf<NodeRecord>(node_).faces[1], "south.jpg");
  EXPECT_STREQ(RecordOf<NodeRecord>(node_).masks[1], "south_msk.tga");
  UpdateTexture(kZoomPicture, "desk2.jpg", false);
  EXPECT_STREQ(RecordOf<ZoomRecord>(zoom_).image, "desk2.jpg");
}

TEST_F(TextureSets, UpdateWithNoCurrentNodeWritesNothing) {
  // With no current node, nothing is written, not even to the blank record 0.
  GetCurrRoom().current_node = 0;
  UpdateTexture(1, "x.jpg", false);
  EXPECT_STREQ(RecordOf<NodeRecord>(0).faces[0], "");
}

class TextureSetsOnScreen : public TextureSets {
 protected:
  void SetUp() override {
    // The world is built before GL setup, and face_size is set before InitRenderer so the face
    // textures are made 128 texels wide.
    TextureSets::SetUp();
    UseGl(folder_);
    SetSettingField(&Settings::face_size, 128);
    InitRenderer();
    CreateAllTextures();
    CreateLateTextures();
    ResetCamera();
    SetFreeLook(false);
    // The faces alone: the sky would show through the tiny masks' black.
    SetSwitch(SET_SKY_EFFECT, false);
    SetState(NODE_VIEW);  // what snapshot frames draw
  }
  void TearDown() override {
    ResetCamera();
    SetFreeLook(true);
    DestroyRenderer();
  }
  GameFolder folder_;
};

// Draws frames until the cross-fade has ended; a pixel of the view.
Rgba AfterTheFade() {
  // The cap of 200 frames ends the loop even if a fade never finishes; the EXPECT_FALSE below then
  // reports it.
  for (int frame = 0; frame < 200 && FadeActive(); ++frame) {
    SetCursorPosition(512, 384);
    NodeFrame();
  }
  EXPECT_FALSE(FadeActive());
  SetCursorPosition(512, 384);
  NodeFrame();
  return ReadPixel(200, 300);
}

TEST_F(TextureSetsOnScreen, ReloadShowsTheNewFaceAndItsHotSpots) {
  WriteBytes(folder_, "red.jpg", SolidJpeg(128, 128, 255, 0, 0));
  // A 2 x 2 run-length grey mask: packet 131 is a run flag with a count of 4, all of value 255, so
  // the whole mask is marked.
  WriteBytes(folder_, "red_msk.tga", MakeTga(11, 2, 2, 8, {131, 255}));
  SetCamera(3.14f, 0);
  UpdateTexture(1, "red.jpg", true);
  EXPECT_EQ(GetTextureSlot(0)->loaded, 1);
  // Slot 6 is checked along with face slot 0, which shows the face's mask was loaded with it.
  EXPECT_EQ(GetTextureSlot(6)->loaded, 1);
  Rgba pixel = AfterTheFade();
  EXPECT_GT(pixel.r, 230);
  EXPECT_LT(pixel.g, 30);
  // Looking straight at face 1, the centre of the view falls inside the door's hot spot, while x =
  // 100 lies outside it.
  EXPECT_EQ(PickHotSpot(512, 384), door_);
  EXPECT_EQ(PickHotSpot(100, 384), 0);

  SetObjectEnabled(false);
  // No world observer is installed in this test, so the hot-spot lists must be rebuilt by hand
  // after the object changes.
  BuildCurrentNodeLists();
  EXPECT_EQ(PickHotSpot(512, 384), 0) << "a disabled object has no hot spot";
}

TEST_F(TextureSetsOnScreen, ReloadCrossFadesFromTheOldPicture) {
  SetSettingField(&Settings::fade_speed, 50);
  WriteBytes(folder_, "red.jpg", SolidJpeg(128, 128, 255, 0, 0));
  WriteBytes(folder_, "blue.jpg", SolidJpeg(128, 128, 0, 0, 255));
  SetCamera(3.14f, 0);
  UpdateTexture(1, "red.jpg", true);
  AfterTheFade();
  UpdateTexture(1, "blue.jpg", true);
  // A reloading update starts a fade at once, so the first frame after it still shows the old red
  // picture.
  ASSERT_TRUE(FadeActive());
  SetCursorPosition(512, 384);
  NodeFrame();
  const Rgba early = ReadPixel(200, 300);
  EXPECT_GT(early.r, 200) << "the old picture still covers the new one";
  EXPECT_LT(early.b, 60);
  const Rgba late = AfterTheFade();
  EXPECT_GT(late.b, 230);
  EXPECT_LT(late.r, 30);
}

TEST_F(TextureSetsOnScreen, FadeLengthFollowsFadeSpeed) {
  // The speed factor is fixed at 1 so the frame counts depend only on fade_speed: 25 gives 40
  // frames, 50 gives 20, and 75 gives 14.
  SetSpeedFactor(1.0f);
  for (auto [speed, expected] : {std::pair{25, 40}, std::pair{50, 20}, std::pair{75, 14}}) {
    SetSettingField(&Settings::fade_speed, speed);
    StartCrossFade(0.0f);
    int frames = 0;
    for (; frames < 100; ++frames) {
      AdvanceCrossFade();
      if (!FadeActive()) break;
      DrawCrossFade();
    }
    EXPECT_EQ(frames, expected) << "fade speed " << speed;
    // Once the fade has ended, its level is back at exactly 0 before the next speed is tried.
    EXPECT_EQ(FadeLevel(), 0.0f);
  }
}

TEST_F(TextureSetsOnScreen, LockedInterfaceHidesTheCursorUnlessBusy) {
  // An opaque white cursor over a red face.
  WriteBytes(folder_, "red.jpg", SolidJpeg(128, 128, 255, 0, 0));
  WriteBytes(folder_, "white.tga", MakeTga(2, 64, 64, 32, Bytes(64 * 64 * 4, 255)));
  SetCamera(3.14f, 0);
  UpdateTexture(1, "red.jpg", true);
  AfterTheFade();
  // With alternate control off, the pointer stays where SetCursorPosition puts it instead of being
  // pulled toward the centre.
  SetSettingField(&Settings::alternate_control, 0);
  LoadTexture(19, "white.tga");
  SetCursorPosition(300, 300);
  auto under_cursor = [] {
    NodeFrame();
    // The cursor position counts from the top, but ReadPixel counts from the bottom, so y becomes
    // 768 - 300.
    return ReadPixel(300, 768 - 300);
  };
  EXPECT_GT(under_cursor().g, 230) << "cursor drawn";
  SetInterfaceLocked(true);
  EXPECT_LT(under_cursor().g, 30) << "locked: no cursor";
  SetBusy(true);
  EXPECT_GT(under_cursor().g, 230) << "busy: the cursor shows";
  SetBusy(false);
  SetInterfaceLocked(false);
}

TEST_F(TextureSetsOnScreen, EachViewStateDrawsItsPassUnderTheInterface) {
  WriteBytes(folder_, "white.tga", MakeTga(2, 64, 64, 32, Bytes(64 * 64 * 4, 255)));
  SetSettingField(&Settings::alternate_control, 0);
  LoadTexture(19, "white.tga");
  SetCursorPosition(300, 300);
  FrameView view = CurrentFrameView();
  view.state = MENU_VIEW;
  DrawFrame(view);
  // A state with no installed pass leaves the view cleared to black, while the cursor is still
  // drawn on top.
  EXPECT_LT(ReadPixel(700, 300).g, 30) << "a state without a pass is black";
  EXPECT_GT(ReadPixel(300, 768 - 300).g, 230) << "under the cursor";
  SetStatePass(MENU_VIEW, [](const FrameView&) {
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
  });
  DrawFrame(view);
  EXPECT_GT(ReadPixel(700, 300).g, 230) << "the installed pass";
  // The cursor is white, so its red channel tells it apart from the green that the pass cleared
  // to.
  EXPECT_GT(ReadPixel(300, 768 - 300).r, 230) << "the cursor over it";
  view.interface_locked = true;
  DrawFrame(view);
  EXPECT_LT(ReadPixel(300, 768 - 300).r, 30) << "a snapshot has no cursor";
  // The pass is removed so later tests find MENU_VIEW without one.
  SetStatePass(MENU_VIEW, nullptr);
}

TEST_F(TextureSetsOnScreen, ReloadOfZoomAndOverlayPictures) {
  WriteBytes(folder_, "desk.jpg", SolidJpeg(64, 64, 0, 0, 255));
  WriteBytes(folder_, "note.tga", MakeTga(2, 1, 1, 32, {0, 0, 255, 255}));
  UpdateTexture(kZoomPicture, "desk.jpg", true);
  EXPECT_EQ(GetTextureSlot(SLOT_ZOOM)->loaded, 1);
  // A missing zoom mask leaves only that slot unloaded; the zoom picture still loads.
  EXPECT_EQ(GetTextureSlot(SLOT_ZOOM_MASK)->loaded, 0) << "desk_msk.tga does not exist";
  UpdateTexture(kOverlayPicture, "note.tga", true);
  EXPECT_EQ(GetTextureSlot(SLOT_OVERLAY)->loaded, 1);
}

TEST_F(TextureSetsOnScreen, WorldChangesReachTheScreen) {
  // The observer sends world changes to the renderer: enabling or disabling an object rebuilds the
  // hot spots, and setting an item loads its icon. It is cleared at the end so later tests get no
  // callbacks.
  SetWorldObserver({.rebuild_hot_spots = BuildCurrentNodeLists, .item_icon_set = LoadItemIcon});
  WriteBytes(folder_, "key.tga", MakeTga(2, 1, 1, 32, {1, 2, 3, 255}));
  const int key = Create(ITEM, "key");
  SetItem("key.tga", "A key.", "No.", "");
  // An item's icon goes into the slot at SLOT_ICON_FIRST plus the item's ID.
  EXPECT_EQ(GetTextureSlot(SLOT_ICON_FIRST + key)->loaded, 1);

  WriteBytes(folder_, "red.jpg", SolidJpeg(128, 128, 255, 0, 0));
  UpdateTexture(1, "red.jpg", true);
  SetState(NODE_VIEW);
  Bind(OBJECT, door_);
  SetObjectEnabled(false);
  SetCamera(3.14f, 0);
  SetCursorPosition(512, 384);
  NodeFrame();
  // The observer rebuilt the hot spots here, with no call to BuildCurrentNodeLists in this test.
  EXPECT_EQ(PickHotSpot(512, 384), 0) << "disabling rebuilt the hot spots";
  SetObjectEnabled(true);
  EXPECT_EQ(PickHotSpot(512, 384), door_);
  SetWorldObserver({});
}

}  // namespace
}  // namespace kestrum::test
