// The weather and light effects as a game shows them: the real program on a
// virtual display, one node whose front face has sky above the horizon
// (white in the picture, black in the mask) and brown ground below, two
// zooms alike (one with a mask), and a script that switches the effects one
// after another and saves a picture of each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/harness/picture.h"
#include "tests/harness/process.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

std::string Describe(const Picture::Mean& m) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f)", m.r, m.g, m.b);
  return text;
}

// The ground's colour in the face picture.
constexpr double kGround[3] = {100, 80, 50};

// The script's steps, one a second: each sets the effects and asks for the
// next frame as a picture. A switch's cross-fade gets two seconds before its
// picture is taken, so a slow machine's fade is over.
const char kScript[] =
    "ksDisable(1013)\n"
    "ksInit()\n"
    "ksCreate(ROOM, 'yard') ksBegin(ROOM)\n"
    "ksCreate(NODE, 'hill') ksBegin(NODE)\n"
    "ksTexture(1, 'front.jpg')\n"
    "for face = 2, 6 do ksTexture(face, 'side.jpg') end\n"
    "ksCreate(ZOOM, 'window') ksTexture(ZOOM, 'window.jpg')\n"
    "ksCreate(ZOOM, 'wall') ksTexture(ZOOM, 'wall.jpg')\n"
    "ksEnd(NODE) ksEnd(ROOM)\n"
    "local steps = {\n"
    "  function() ksDisable(1030) ksScreenshot('plain.ppm') end,\n"
    "  function() ksEnable(1030) ksScreenshot('sky.ppm') end,\n"
    "  function() ksDisable(1030) ksEnable(1033) ksScreenshot('overcast.ppm') end,\n"
    "  function() ksDisable(1033) ksEnable(1031) ksScreenshot('night.ppm') end,\n"
    "  function() ksDisable(1031) ksEnable(1032) ksEffectClock(5000) ksScreenshot('storm.ppm') end,\n"
    "  function() ksEffectClock(10050) ksScreenshot('flash1.ppm') end,\n"
    "  function() ksEffectClock(10250) ksScreenshot('flash2.ppm') end,\n"
    "  function() ksEffectClock(30250) ksScreenshot('flash3.ppm') end,\n"
    "  function() ksDisable(1032) ksEnable(1036) ksEffectClock(1050) ksScreenshot('flicker.ppm') end,\n"
    "  function() ksDisable(1036) ksEffectClock(-1) ksEnable(1040) ksScreenshot('debug.ppm') end,\n"
    "  function() ksDisable(1040) ksEnable(1030) ksSwitch(ZOOM, 'window') end,\n"
    "  function() end,\n"
    "  function() ksScreenshot('zoom_sky.ppm') end,\n"
    "  function() ksSwitch(ZOOM, 'wall') end,\n"
    "  function() end,\n"
    "  function() ksScreenshot('zoom_plain.ppm') ksSwitch(ZOOM_BACK, '') end,\n"
    "  function() ksDisable(1030) ksSetAmbience(1042, 6, 0) end,\n"
    "  function() end,\n"
    "  function() end,\n"
    "  function() ksScreenshot('night_light.ppm') end,\n"
    "  function() ksSetAmbience(1045, 2) ksSetAmbience(1042, 11) ksScreenshot('unchanged.ppm') end,\n"
    "  function() ksTerminate() end,\n"
    "}\n"
    "local step = 0\n"
    "function tick()\n"
    "  step = step + 1\n"
    "  steps[step]()\n"
    "  ksBind(ROOM, 'yard') ksTimerCreate(1, 1, 'tick')\n"
    "end\n"
    "ksBind(ROOM, 'yard') ksTimerCreate(1, 1, 'tick')\n"
    "ksRun()\n";

TEST(EffectsGame, EachEffectShowsWhatItNames) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 640 HEIGHT 480\n");
  game.Write("main.ks", kScript);
  WriteBytes(game, "front.jpg", MakeJpeg(1024, 1024, 3, [](int, int y, int c) {
               return y < 512 ? 255 : int(kGround[c]);
             }));
  WriteBytes(game, "side.jpg", SolidJpeg(1024, 1024, 100, 80, 50));
  Bytes mask;
  for (int row = 0; row < 512; ++row)
    for (int run = 0; run < 4; ++run) mask.insert(mask.end(), {255, static_cast<unsigned char>(row < 256 ? 0 : 255)});
  WriteBytes(game, "front_msk.tga", MakeTga(11, 512, 512, 8, mask));
  // Zoom pictures, white above and brown below; one has a mask open at
  // the top.
  for (const char* zoom : {"window.jpg", "wall.jpg"})
    WriteBytes(game, zoom, MakeJpeg(1024, 1024, 3, [](int, int y, int c) { return y < 512 ? 255 : int(kGround[c]); }));
  Bytes zoom_mask;
  for (int row = 0; row < 512; ++row)
    for (int run = 0; run < 4; ++run)
      zoom_mask.insert(zoom_mask.end(), {255, static_cast<unsigned char>(row < 150 ? 0 : 255)});
  WriteBytes(game, "window_msk.tga", MakeTga(11, 512, 512, 8, zoom_mask));
  for (const char* picture : {"clouds1.tga", "clouds2.tga", "gradient.tga"})
    game.CopyIn(BinDir() + "/effects/" + picture, picture);

  RunOptions options;
  options.display = true;
  options.env = {{"SDL_VIDEODRIVER", "x11"}};
  options.timeout_seconds = 90;
  RunResult run = RunKestrum(game, options);
  ASSERT_FALSE(run.timed_out);
  ASSERT_EQ(run.exit_status, 0) << run.err;

  // The 640 x 480 window shows the front face from y 64 to 416; the
  // horizon is at 240. The cursor stands at the centre.
  auto sky = [](const Picture& p) { return p.Average(20, 80, 280, 200); };
  auto ground = [](const Picture& p) { return p.Average(380, 300, 620, 400); };
  auto load = [&](const char* name) {
    Picture picture(game.Read(name));
    EXPECT_FALSE(picture.empty()) << name << " was saved";
    return picture;
  };
  auto near_ground = [](const Picture::Mean& m, double gain, double tolerance = 8) {
    return std::abs(m.r - kGround[0] * gain) < tolerance && std::abs(m.g - kGround[1] * gain) < tolerance &&
           std::abs(m.b - kGround[2] * gain) < tolerance;
  };

  // No effect: the panorama as painted, white sky and brown ground.
  Picture plain = load("plain.ppm");
  if (plain.empty()) return;
  EXPECT_GT(sky(plain).r, 245);
  EXPECT_TRUE(near_ground(ground(plain), 1.0)) << Describe(ground(plain));

  // The sky: blue, with clouds that vary it; the ground untouched.
  Picture clear = load("sky.ppm");
  const Picture::Mean blue = sky(clear);
  EXPECT_GT(blue.b, blue.r + 20) << Describe(blue);
  EXPECT_GT(clear.Share(20, 80, 280, 200, [&](int r, int, int) { return std::abs(r - blue.r) > 6; }), 0.1)
      << "clouds vary the sky";
  EXPECT_TRUE(near_ground(ground(clear), 1.0)) << Describe(ground(clear));

  // Overcast: grey, neither black nor white.
  const Picture::Mean grey = sky(load("overcast.ppm"));
  EXPECT_LT(std::abs(grey.r - grey.b), 12) << Describe(grey);
  EXPECT_GT(grey.r, 50);
  EXPECT_LT(grey.r, 200);

  // Night: darker, and bluer than the ground's own colour.
  const Picture::Mean night = ground(load("night.ppm"));
  EXPECT_NEAR(night.r, 55, 8) << Describe(night);
  EXPECT_GT(night.b / night.r, 0.6) << Describe(night);

  // Rain: streaks over the sky; the storm keeps the view at three quarters;
  // each flash brightens it, the later ones more.
  Picture storm = load("storm.ppm");
  const double storm_sky = sky(storm).r;
  EXPECT_GT(storm.Share(20, 80, 280, 200, [&](int r, int, int) { return r < storm_sky - 20; }), 0.01)
      << "rain streaks darken the sky";
  EXPECT_TRUE(near_ground(ground(storm), 0.75)) << Describe(ground(storm));
  const double flashes[3] = {ground(load("flash1.ppm")).r, ground(load("flash2.ppm")).r, ground(load("flash3.ppm")).r};
  EXPECT_NEAR(flashes[0], 100 * 1.25 * 0.95 + 255 * 0.05, 8);
  EXPECT_NEAR(flashes[1], 100 * 1.5 * 0.85 + 255 * 0.15, 8);
  EXPECT_NEAR(flashes[2], 100 * 1.75 * 0.8 + 255 * 0.2, 8);

  // Firelight adds warmth: more red than blue.
  const Picture::Mean fire = ground(load("flicker.ppm"));
  EXPECT_GT(fire.r - kGround[0], 15) << Describe(fire);
  EXPECT_GT(fire.r - kGround[0], 1.5 * (fire.b - kGround[2])) << Describe(fire);

  // The debug lines, pale cyan at the top left, over the white sky.
  Picture debug = load("debug.ppm");
  auto cyan = [](int r, int g, int b) { return r < 225 && g > 235 && b > 235; };
  for (int line = 0; line < 6; ++line)
    EXPECT_GT(debug.Share(1, 70 + 16 * line, 200, 82 + 16 * line, cyan), 0.05) << "line " << line;
  EXPECT_EQ(plain.Share(1, 70, 200, 162, cyan), 0.0);

  // A zoom with a mask shows the sky through it, one without shows its
  // picture alone.
  Picture zoom_sky = load("zoom_sky.ppm");
  const Picture::Mean zoom_blue = zoom_sky.Average(20, 80, 280, 180);
  EXPECT_GT(zoom_blue.b, zoom_blue.r + 20) << Describe(zoom_blue);
  EXPECT_TRUE(near_ground(ground(zoom_sky), 1.0)) << Describe(ground(zoom_sky));
  Picture zoom_plain = load("zoom_plain.ppm");
  EXPECT_GT(zoom_plain.Average(20, 80, 280, 180).b, 245);
  EXPECT_GT(zoom_plain.Average(20, 80, 280, 180).r, 245);

  // The night ambience tints the view; values outside the table change
  // nothing.
  Picture lit = load("night_light.ppm");
  const Picture::Mean dark = ground(lit);
  EXPECT_LT(dark.r, 75) << Describe(dark);
  EXPECT_GT(dark.b / dark.r, 0.6) << Describe(dark);
  Picture unchanged = load("unchanged.ppm");
  EXPECT_NEAR(ground(unchanged).r, dark.r, 2);
  EXPECT_NEAR(sky(unchanged).b, sky(lit).b, 2);
}

}  // namespace
}  // namespace kestrum::test
