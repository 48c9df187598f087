#include "engine/render/panorama.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/script/flow_flags.h"
#include "engine/render/cursors.h"
#include "engine/render/frame.h"
#include "engine/render/textures.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

struct Colour {
  int r, g, b;
};
// Faces 1-6 in their own colours.
constexpr Colour kFaceColours[6] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                    {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};

bool Matches(Rgba pixel, Colour colour) {
  return std::abs(pixel.r - colour.r) < 24 && std::abs(pixel.g - colour.g) < 24 &&
         std::abs(pixel.b - colour.b) < 24;
}

std::string Describe(Rgba p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

class Panorama : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGl(folder_);
    // Small faces keep the test quick; the geometry is the same.
    SetSettingField(&Settings::face_size, 128);
    InitRenderer();
    CreateAllTextures();
    CreateLateTextures();
    for (int face = 1; face <= 6; ++face) {
      const Colour c = kFaceColours[face - 1];
      const std::string name = "face" + std::to_string(face) + ".jpg";
      WriteBytes(folder_, name, SolidJpeg(128, 128, c.r, c.g, c.b));
      LoadTexture(face - 1, name.c_str());
    }
    ResetCamera();
    SetFreeLook(false);
  }
  void TearDown() override {
    ResetCamera();
    SetFreeLook(true);
    DestroyRenderer();
  }

  // A frame with the camera held where it is; a pixel of the 3D view.
  Rgba Look(float yaw, float pitch, int x = 200, int y = 300) {
    SetCamera(yaw, pitch);
    SetCursorPosition(512, 384);
    NodeFrame();
    return ReadPixel(x, y);
  }

  GameFolder folder_;
};

TEST_F(Panorama, EachFaceAppearsWhereTheCameraLooks) {
  BuildNodeLists({});
  const struct {
    int face;
    float yaw;
    float pitch;
  } views[] = {{1, 3.14f, 0}, {2, 0, 0}, {3, 1.57f, 0}, {4, 4.71f, 0}, {5, 3.14f, 50}, {6, 3.14f, -50}};
  for (const auto& view : views) {
    Rgba pixel = Look(view.yaw, view.pitch);
    EXPECT_TRUE(Matches(pixel, kFaceColours[view.face - 1]))
        << "face " << view.face << " shows " << Describe(pixel);
  }
}

TEST_F(Panorama, EveryFaceIsUprightAndNotMirrored) {
  // A picture with a blue top band and a red left half: every face must show
  // red on the left and blue at the top, looked at straight on.
  WriteBytes(folder_, "marked.jpg", MakeJpeg(128, 128, 3, [](int x, int y, int c) {
               if (y < 32) return c == 2 ? 255 : 0;
               if (x < 64) return c == 0 ? 255 : 0;
               return 255;
             }));
  for (int slot = 0; slot < 6; ++slot) LoadTexture(slot, "marked.jpg");
  BuildNodeLists({});
  const struct {
    int face;
    float yaw;
    float pitch;
  } views[] = {{1, 3.14f, 0}, {2, 0, 0}, {3, 1.57f, 0}, {4, 4.71f, 0}, {5, 3.14f, 50}, {6, 3.14f, -50}};
  for (const auto& view : views) {
    SetCamera(view.yaw, view.pitch);
    SetCursorPosition(512, 384);
    NodeFrame();
    EXPECT_TRUE(Matches(ReadPixel(300, 384), {255, 0, 0}))
        << "face " << view.face << " left " << Describe(ReadPixel(300, 384));
    EXPECT_TRUE(Matches(ReadPixel(900, 384), {255, 255, 255}))
        << "face " << view.face << " right " << Describe(ReadPixel(900, 384));
    // Near the band's edge: mostly blue is enough.
    const Rgba top = ReadPixel(700, 700);
    EXPECT_TRUE(top.b > 180 && top.r < 80 && top.g < 80)
        << "face " << view.face << " top " << Describe(top);
  }
}

TEST_F(Panorama, AFaceThatFailedToLoadIsWhite) {
  LoadTexture(1, "missing.jpg");
  ASSERT_EQ(GetTextureSlot(1)->loaded, 0);
  BuildNodeLists({});
  EXPECT_TRUE(Matches(Look(0, 0), {255, 255, 255})) << Describe(Look(0, 0));
  EXPECT_TRUE(Matches(Look(3.14f, 0), kFaceColours[0]));
}

TEST_F(Panorama, PickReturnsTheEarlierOfOverlappingHotSpots) {
  const HotSpot first = {5, 1, 400, 400, 200, 200};
  const HotSpot second = {9, 1, 450, 450, 300, 300};
  const HotSpot behind = {11, 2, 0, 0, 1024, 1024};
  BuildNodeLists({first, second, behind});
  Look(3.14f, 0);
  EXPECT_EQ(PickHotSpot(512, 384), 5);
  // Image point (700, 700) lies in the second spot only: right of and below
  // the centre of the view.
  EXPECT_EQ(PickHotSpot(795, 668), 9);
  EXPECT_EQ(PickHotSpot(795, 100), 0) << "the mirrored point is off both";
  EXPECT_EQ(PickHotSpot(60, 384), 0);

  BuildNodeLists({second, first, behind});
  Look(3.14f, 0);
  EXPECT_EQ(PickHotSpot(512, 384), 9);

  Look(0, 0);
  EXPECT_EQ(PickHotSpot(512, 384), 11) << "the back face when turned round";
}

TEST_F(Panorama, HotSpotsAreInvisibleUnlessShown) {
  const HotSpot spot = {3, 1, 0, 0, 1024, 1024};
  BuildNodeLists({spot});
  EXPECT_TRUE(Matches(Look(3.14f, 0), kFaceColours[0]));
  SetSwitch(SET_HOT_SPOT_DISPLAY, true);
  BuildNodeLists({spot});
  EXPECT_TRUE(Matches(Look(3.14f, 0), {255, 255, 255})) << "red plus cyan";
  SetSwitch(SET_HOT_SPOT_DISPLAY, false);
}

TEST(FaceCoordinates, NeverReachTexelsOutsideThePicture) {
  // Half a texel in at both ends of a full face.
  TexRange full = FaceTexRange(1280, 1280, true);
  EXPECT_FLOAT_EQ(full.n * 2560, 1.0f);
  EXPECT_FLOAT_EQ(full.f * 2560, 2559.0f);
  // A 1024 picture in a 1280 texture; a 1280 picture in the 2048 texture
  // used without non-power-of-two support; a 1024 picture in that.
  EXPECT_LE(FaceTexRange(1280, 1024, true).f * 1280, 1024.0f);
  EXPECT_GT(FaceTexRange(1280, 1024, true).f * 1280, 1023.0f);
  EXPECT_LE(FaceTexRange(2048, 1280, false).f * 2048, 1280.0f);
  EXPECT_GT(FaceTexRange(2048, 1280, false).f * 2048, 1279.0f);
  EXPECT_LE(FaceTexRange(2048, 1024, false).f * 2048, 1024.0f);
}

TEST_F(Panorama, AlternateControlPullsThePointerBackToTheCentre) {
  BuildNodeLists({});
  SetFreeLook(true);
  SetSettingField(&Settings::alternate_control, 1);
  SetCursorPosition(612, 284);
  usleep(40 * 1000);
  NodeFrame();
  EXPECT_EQ(CursorX(), 602);
  EXPECT_EQ(CursorY(), 294);
  EXPECT_GT(Camera().yaw, 3.14f) << "right of the centre turns right";
  SetCursorPosition(513, 384);
  usleep(40 * 1000);
  NodeFrame();
  EXPECT_EQ(CursorX(), 512) << "at least one pixel";
  NodeFrame();
  EXPECT_EQ(CursorX(), 512);
}

}  // namespace
}  // namespace kestrum::test
