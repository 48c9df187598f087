// Frame composition and the effects inside the test process: the frame
// meter's arithmetic, the effect timing tables and mesh, the ambience
// values, and frames drawn on a hidden window (the interface rules, the
// debug lines, gamma, pictures that are missing). The real program's frames
// are checked in effects_game_test.cpp.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/render/ambience.h"
#include "engine/render/camera.h"
#include "engine/render/cursors.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/effect_layers.h"
#include "engine/render/effects.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/sky_mesh.h"
#include "engine/render/textures.h"
#include "engine/render/view_step.h"
#include "engine/script/flow_flags.h"
#include "engine/world/world.h"
#include "resource/lookup.h"
#include "tests/harness/process.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

TEST(FrameMeterTest, SpeedFactorFollowsTheRateAndSkipsTheSecondOfALoad) {
  FrameMeter meter;
  std::uint32_t now = 5000;
  // The first frame only starts the first second.
  EXPECT_FALSE(meter.Frame(now));
  // One second of the clock with `frames` frames evenly spread over it.
  auto second_at = [&](int frames) {
    const std::uint32_t start = now;
    for (int k = 1; k <= frames; ++k) meter.Frame(now = start + std::uint32_t(k * 1000 / frames));
  };
  second_at(30);
  EXPECT_FLOAT_EQ(meter.SpeedFactor(), 60.0f / 45.0f) << "(60 + 30) / 2 frames a second";
  EXPECT_STREQ(meter.FpsText(), "frames_per_second: 30");

  // A switch loads for three seconds: that second is not measured.
  meter.MarkLoad();
  EXPECT_FALSE(meter.Frame(now += 3000));
  EXPECT_FLOAT_EQ(meter.SpeedFactor(), 60.0f / 45.0f);
  second_at(30);
  EXPECT_FLOAT_EQ(meter.SpeedFactor(), 60.0f / 40.0f) << "(60 + 30 + 30) / 3";

  // Once the average is above 300 the seconds are no longer added.
  FrameMeter fast;
  fast.Frame(0);
  for (int i = 1; i <= 2000; ++i) fast.Frame(std::uint32_t(i) * 999 / 2000);
  fast.Frame(1000);
  const float after_burst = fast.SpeedFactor();
  EXPECT_LT(after_burst, 60.0f / 300.0f);
  for (int i = 1; i <= 100; ++i) fast.Frame(1000 + std::uint32_t(i) * 10);
  EXPECT_STREQ(fast.FpsText(), "frames_per_second: 100");
  EXPECT_FLOAT_EQ(fast.SpeedFactor(), after_burst);
}

TEST(EffectTimingTest, LightningAndFlickerFollowTheirTables) {
  const std::vector<std::pair<double, int>> lightning = {
      {0, 0},     {9.99, 0},  {10.0, 1},  {10.12, 0}, {10.2, 2}, {10.34, 2}, {10.4, 0}, {15.2, 1},
      {15.6, 0},  {20.05, 1}, {20.15, 0}, {20.25, 1}, {20.35, 0}, {30.2, 3}, {30.49, 3}};
  for (auto [t, state] : lightning) EXPECT_EQ(LightningStateAt(t), state) << "lightning at " << t;
  EXPECT_DOUBLE_EQ(kLightningCycle, 30.5);

  const std::vector<std::pair<double, int>> flicker = {
      {0.05, 0}, {0.15, 1}, {0.25, 0}, {0.8, 1}, {1.05, 2}, {1.15, 1}, {2.35, 2}, {2.45, 1}};
  for (auto [t, state] : flicker) {
    EXPECT_EQ(FlickerStateAt(t, 0), state) << "flicker at " << t;
    EXPECT_EQ(FlickerStateAt(t + 0.25, 1), state) << "the variant a quarter second later, at " << t;
  }
  EXPECT_DOUBLE_EQ(FlickerCycle(0), 2.5);
  EXPECT_DOUBLE_EQ(FlickerCycle(1), 2.75);
}

TEST(AmbienceTest, KeysAndValuesOutsideTheTableChangeNothing) {
  ResetAmbience();
  EXPECT_TRUE(ApplyAmbience(AMBIENCE_SKY, 4));
  EXPECT_TRUE(ApplyAmbience(AMBIENCE_LIGHT, kNoAmbience));
  for (auto [key, value] : {std::pair{1041, 4}, {1045, 4}, {AMBIENCE_LIGHT, 11}, {AMBIENCE_LIGHT, -1},
                            {AMBIENCE_CLOUDS, 310}, {AMBIENCE_CLOUDS, 312}})
    EXPECT_FALSE(ApplyAmbience(key, value)) << key << " " << value;
  EXPECT_EQ(GetSettings().ambience[0], kNoAmbience);
  EXPECT_EQ(GetSettings().ambience[1], 4);
  EXPECT_EQ(GetSettings().ambience[2], kNoAmbience);
  ResetAmbience();
  EXPECT_EQ(GetSettings().ambience[1], kNoAmbience);
}

// Frames drawn on the test's hidden 1024 x 768 window.
class FrameOnScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGl(folder_);
    SetSettingField(&Settings::face_size, 128);
    InitRenderer();
    CreateAllTextures();
    CreateLateTextures();
    LoadDefaultTextures();  // the font and the cursors
    OpenArchive((folder_.path() + "/").c_str(), "", false);
    ResetCamera();
    SetFreeLook(false);
    SetSettingField(&Settings::alternate_control, 0);
    SetSpeedFactor(1.0f);
    SetSwitch(SET_SKY_EFFECT, false);
    BuildNodeLists({});
  }
  void TearDown() override {
    ResetCamera();
    SetFreeLook(true);
    SetInterfaceLocked(false);
    SetBusy(false);
    DestroyRenderer();
  }

  static void Draw(bool locked, bool busy) {
    FrameView view = CurrentFrameView();
    view.state = NODE_VIEW;
    view.cursor_x = 700;
    view.cursor_y = 500;
    view.interface_locked = locked;
    view.busy = busy;
    DrawFrame(view);
  }
  // The share of lit pixels in a window rectangle (origin bottom-left).
  static double LitShare(int x0, int y0, int width, int height) {
    std::vector<unsigned char> pixels(std::size_t(width) * height * 4);
    glReadPixels(x0, y0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int lit = 0;
    for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 60;
    return double(lit) / (width * height);
  }

  GameFolder folder_;
};

// The renderer builds the dome at its start.
TEST_F(FrameOnScreen, TheSkyDomeHas5184VerticesOnItsSphere) {
  ASSERT_EQ(SkyMeshVertexCount(), 5184);
  const SkyVertex* v = SkyMeshVertices();
  // The pole, then the first ring's first corner (phi 5, theta 0).
  EXPECT_FLOAT_EQ(v[0].z, 150.0f);
  EXPECT_FLOAT_EQ(v[0].u, 0.5f);
  EXPECT_FLOAT_EQ(v[0].v, 0.5f);
  EXPECT_NEAR(v[1].x, 150.0 * std::sin(5 * M_PI / 180), 1e-3);
  EXPECT_NEAR(v[1].u, 12 * std::atan2(std::sin(5 * M_PI / 180), std::cos(5 * M_PI / 180)) / (2 * M_PI) + 0.5, 1e-5);
  for (int i = 0; i < SkyMeshVertexCount(); ++i)
    ASSERT_NEAR(std::hypot(v[i].x, v[i].y, v[i].z), 150.0, 1e-3) << "vertex " << i;
  BuildSkyMesh(150, 0, 5, 12, 4);
  EXPECT_EQ(SkyMeshVertexCount(), 0) << "a step of zero builds nothing";
}

TEST_F(FrameOnScreen, LockedFramesHaveNoCursorNorDebugLinesUnlessBusy) {
  for (int slot = 0; slot < 6; ++slot) LoadTexture(slot, "black.jpg");
  BuildNodeLists({});
  SetSwitch(SET_DEBUG, true);
  SetSettingField(&Settings::quality, 0);
  StepDebugOverlay(1000);
  StepDebugOverlay(1300);
  EXPECT_STREQ(DebugLine(0), FramesPerSecondText());
  EXPECT_STREQ(DebugLine(1), "screen_size: 1024 x 768");
  EXPECT_STREQ(DebugLine(2), "quality: low");
  EXPECT_STREQ(DebugLine(3), "vision_angle: 45");
  EXPECT_STREQ(DebugLine(4), "load_time_peak: 0.3s");
  EXPECT_STREQ(DebugLine(5), "current_speed: 1.0");

  // The lines stand at x 1 on y 84 to 164 from the top; the cursor's hot
  // point is at (700, 500) from the top.
  auto text = [] { return LitShare(1, 768 - 166, 200, 100); };
  auto cursor = [] { return LitShare(680, 768 - 520, 40, 40); };
  Draw(false, false);
  EXPECT_GT(text(), 0.05);
  EXPECT_GT(cursor(), 0.05);
  Draw(true, false);
  EXPECT_EQ(text(), 0.0) << "no debug text while the interface is locked";
  EXPECT_EQ(cursor(), 0.0) << "no cursor while the interface is locked";
  Draw(true, true);
  EXPECT_GT(text(), 0.05) << "busy shows the interface";
  EXPECT_GT(cursor(), 0.05);
  SetSwitch(SET_DEBUG, false);
  StepDebugOverlay(9000);
  Draw(false, false);
  EXPECT_EQ(text(), 0.0);
  SetDebugOverlay(true);
  StepDebugOverlay(9100);
  EXPECT_STREQ(DebugLine(4), "load_time_peak: 0.3s") << "the time the overlay was hidden is no pause";
  SetDebugOverlay(false);
}

TEST_F(FrameOnScreen, WithoutEffectsTheNodePassIsThePanoramaOverBlack) {
  const int colours[6][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {200, 200, 40}, {200, 40, 200}, {40, 200, 200}};
  for (int face = 0; face < 6; ++face) {
    const std::string name = "face" + std::to_string(face) + ".jpg";
    WriteBytes(folder_, name, MakeJpeg(128, 128, 3, [&](int x, int y, int c) { return (x * y + colours[face][c]) % 256; }));
    LoadTexture(face, name.c_str());
  }
  BuildNodeLists({});
  SetCamera(3.6f, 0.4f);
  auto frame = [] {
    std::vector<unsigned char> pixels(1024 * 768 * 3);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  Draw(true, false);
  const std::vector<unsigned char> drawn = frame();
  glClear(GL_COLOR_BUFFER_BIT);
  ApplyProjection();
  ApplyCamera();
  glBlendFunc(GL_ONE, GL_ONE);
  CallPanoramaList();
  EXPECT_TRUE(drawn == frame());
}

// Gamma adds the picture to itself: 1.33, 1.66 and twice as bright,
// clamped at white.
TEST_F(FrameOnScreen, GammaBrightensByAThirdTwoThirdsOrDouble) {
  for (int slot = 0; slot < 6; ++slot) {
    WriteBytes(folder_, "half.jpg", MakeJpeg(128, 128, 3, [](int x, int, int c) {
      return x < 64 ? (c == 0 ? 96 : c == 1 ? 64 : 32) : 250;
    }));
    LoadTexture(slot, "half.jpg");
  }
  BuildNodeLists({});
  SetCamera(3.14f, 0);
  const double gains[4] = {1.0, 1.33, 1.66, 2.0};
  for (int gamma = 0; gamma <= 3; ++gamma) {
    SetSettingField(&Settings::gamma, gamma);
    Draw(true, false);
    // The picture's dark left half shows on the left of the window.
    const Rgba dark = ReadPixel(100, 400);
    const Rgba light = ReadPixel(900, 400);
    EXPECT_NEAR(dark.r, 96 * gains[gamma], 6) << "gamma " << gamma;
    EXPECT_NEAR(dark.g, 64 * gains[gamma], 6) << "gamma " << gamma;
    EXPECT_NEAR(dark.b, 32 * gains[gamma], 6) << "gamma " << gamma;
    EXPECT_GE(light.r, gamma == 0 ? 245 : 254) << "clamped at white";
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  SetSettingField(&Settings::gamma, 0);
}

// Masks that let the effect show everywhere, with the effect pictures
// missing: nothing is drawn where a picture is missing, and no GL error is
// left behind.
TEST_F(FrameOnScreen, EffectsWithoutTheirPicturesDrawNothingOfThem) {
  Bytes body;
  for (int packet = 0; packet < 512 * 512 / 128; ++packet) body.insert(body.end(), {255, 0});
  WriteBytes(folder_, "sky_msk.tga", MakeTga(11, 512, 512, 8, body));
  for (int face = 0; face < 6; ++face) LoadTexture(6 + face, "sky_msk.tga");
  // No rain picture in the engine's archive leaves its slot as created.
  ClearTexture(SLOT_RAIN);
  ASSERT_FALSE(GetTextureSlot(SLOT_CLOUDS1)->loaded);
  ASSERT_FALSE(GetTextureSlot(SLOT_GRADIENT)->loaded);
  BuildNodeLists({});
  struct Case {
    int effect;
    int level;  // the sky's brightness: black, the grey box, the white box
  } cases[] = {{SET_SKY_EFFECT, 0}, {SET_OVERCAST_EFFECT, 64}, {SET_RAIN_EFFECT, 191}};
  for (const Case& c : cases) {
    SetSwitch(c.effect, true);
    StepEffects(5000);
    Draw(true, false);
    for (auto [x, y] : {std::pair{100, 100}, {512, 384}, {900, 650}}) {
      const Rgba p = ReadPixel(x, y);
      EXPECT_NEAR(p.r, c.level, 2) << c.effect << " at " << x << "," << y;
      EXPECT_NEAR(p.b, c.level, 2) << c.effect << " at " << x << "," << y;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << c.effect;
    SetSwitch(c.effect, false);
  }
}

// The effects are drawn only where the masks open onto them; the picture
// must be the same as drawing them over the whole view, wherever the
// camera looks.
TEST_F(FrameOnScreen, EffectsDrawnOnlyThroughTheOpeningLookTheSame) {
  for (const char* picture : {"clouds1.tga", "clouds2.tga", "gradient.tga"})
    folder_.CopyIn(BinDir() + "/effects/" + picture, picture);
  CreateAllTextures();
  // Small openings: a window on the front face's upper left, a slit on the
  // right face, and the whole top face; the other masks are white.
  auto mask = [&](const char* name, auto open) {
    Bytes body;
    for (int row = 0; row < 512; ++row)
      for (int column = 0; column < 512; ++column) body.insert(body.end(), {128, static_cast<unsigned char>(open(column, row) ? 0 : 255)});
    WriteBytes(folder_, name, MakeTga(11, 512, 512, 8, body));
  };
  mask("window_msk.tga", [](int x, int y) { return x > 60 && x < 180 && y > 40 && y < 150; });
  mask("slit_msk.tga", [](int x, int y) { return x > 300 && x < 310 && y < 400; });
  mask("open_msk.tga", [](int, int) { return true; });
  mask("shut_msk.tga", [](int, int) { return false; });
  const char* masks[6] = {"window_msk.tga", "shut_msk.tga", "shut_msk.tga", "slit_msk.tga", "open_msk.tga", "shut_msk.tga"};
  for (int face = 0; face < 6; ++face) LoadTexture(6 + face, masks[face]);
  BuildNodeLists({});
  auto frame = [] {
    std::vector<unsigned char> pixels(1024 * 768 * 3);
    glReadPixels(0, 0, 1024, 768, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  for (int effect : {SET_SKY_EFFECT, SET_OVERCAST_EFFECT, SET_RAIN_EFFECT}) {
    SetSwitch(effect, true);
    for (auto [yaw, pitch] : {std::pair{3.14f, 0.0f}, {3.9f, 0.3f}, {4.71f, -0.2f}, {0.3f, 1.2f}, {2.5f, 6.28f}}) {
      SetCamera(yaw, pitch);
      Draw(true, false);
      const std::vector<unsigned char> drawn = frame();
      glClear(GL_COLOR_BUFFER_BIT);
      ApplyProjection();
      ApplyCamera();
      DrawEffectLayers(CallMaskList, nullptr);
      DrawViewStep(ViewSource{});
      EXPECT_TRUE(drawn == frame()) << "effect " << effect << " at yaw " << yaw << ", pitch " << pitch;
    }
    SetSwitch(effect, false);
  }
  SetCamera(3.14f, 0);
}

}  // namespace
}  // namespace kestrum::test
