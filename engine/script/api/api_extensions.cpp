// The engine's own script functions for tours and tests: capture the next
// presented frame; face the camera to a side of the node, or a point on it,
// at once, or read where it faces; count frames and milliseconds; hold the
// effect clock at a moment; save and load a game without the menus; write a
// part of the world to the log.
#include <cmath>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/persist/saved_game.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/frame.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// ksScreenshot (file): the next presented frame goes to the file (.bmp, .tga,
// else binary PPM).
int ksScreenshot(lua_State* L) {
  const char* file = ArgString(L, 1);
  if (!RequestScreenshot(file)) Log(LOG_MAIN, "WARNING | ksScreenshot : no frame to save as '%s'", file);
  return 0;
}

// ksCamera (side [, x, y]): faces side 1-6 of the node (front, back, left,
// right, up, down) at once; other values do nothing. The pitch is the
// vertical part of the look vector, so up and down are mirrors, each about
// 81 degrees off the horizon. With x and y the view faces that point of the
// side instead, in the units of ksPlace (a face IMAGE_SIZE wide), so a tour
// can point the centre of the view, where clicks land, at a hot spot.
int ksCamera(lua_State* L) {
  struct Direction {
    float yaw, pitch;
  };
  static constexpr Direction kSides[6] = {{3.14f, 0},    {0, 0},        {1.57f, 0},
                                          {4.71f, 0},    {3.14f, 6.28f}, {3.14f, -6.28f}};
  const int side = ArgInt(L, 1);
  if (side < 1 || side > 6) return 0;
  if (!HasArg(L, 2)) {
    SetCamera(kSides[side - 1].yaw, kSides[side - 1].pitch);
    return 0;
  }
  // The point on the cube of half-side h, as the hot spots lie on it.
  const float h = float(GetSettings().image_size) / 2;
  const float x = float(ArgInt(L, 2)), y = float(ArgInt(L, 3));
  const float points[6][3] = {{h - x, h - y, h},  {x - h, h - y, -h}, {h, h - y, x - h},
                              {-h, h - y, h - x}, {h - x, h, y - h},  {h - x, -h, h - y}};
  const float* p = points[side - 1];
  // The look vector is (sin yaw, pitch, -cos yaw): a unit step across.
  const float across = std::hypot(p[0], p[2]);
  if (across < 1.0f) return 0;  // straight up or down has no heading
  SetCamera(std::atan2(p[0], -p[2]), p[1] / across);
  return 0;
}

// ksCameraGet () -> yaw, pitch: where the camera faces now.
int ksCameraGet(lua_State* L) {
  float yaw = 0, pitch = 0;
  GetCamera(yaw, pitch);
  lua_pushnumber(L, yaw);
  lua_pushnumber(L, pitch);
  return 2;
}

// ksFrameClock () -> frames, milliseconds: the frames run since the program
// started and the tick clock, so a script can time what it waits for.
int ksFrameClock(lua_State* L) {
  lua_pushnumber(L, FrameCount());
  lua_pushnumber(L, TickCount());
  return 2;
}

// ksEffectClock (milliseconds): lightning and flicker show the moment that
// many milliseconds after the program started until called again; a
// negative value lets their clock run again.
int ksEffectClock(lua_State* L) {
  const std::int32_t milliseconds = ArgInt(L, 1);
  PinEffectClock(milliseconds < 0 ? -1.0 : milliseconds / 1000.0);
  return 0;
}

// ksSaveGame (slot, description): saves the game to slot 0-99 at once.
int ksSaveGame(lua_State* L) {
  SaveGame(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// ksLoadGame (slot): loads slot 0-99 at the start of the next frame of the
// main loop, once the calling script has returned.
int ksLoadGame(lua_State* L) {
  RequestLoadGame(ArgInt(L, 1));
  return 0;
}

// ksDumpWorld (section): the world dump's section (WORLD, a kind code,
// INVENTORY or TIMERS) in the log, as a halt writes it.
int ksDumpWorld(lua_State* L) {
  DumpWorld(ArgInt(L, 1));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksScreenshot", ksScreenshot},
    {"ksCamera", ksCamera},
    {"ksCameraGet", ksCameraGet},
    {"ksFrameClock", ksFrameClock},
    {"ksEffectClock", ksEffectClock},
    {"ksSaveGame", ksSaveGame},
    {"ksLoadGame", ksLoadGame},
    {"ksDumpWorld", ksDumpWorld},
};

}  // namespace

extern const ApiFamily kExtensionsApi = kFunctions;

}  // namespace kestrum
