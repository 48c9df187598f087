/*
 * Keeps the camera's yaw and pitch and turns the cursor's position into camera movement.
 * ComputeZones derives an inner rectangle from the screen size. StepCamera turns the view while
 * the cursor is outside that rectangle, and EdgeZone reports which side it is on. ApplyProjection
 * and ApplyCamera pass the view to OpenGL. StepFieldOfView sways the view angle between 35 and 45
 * … 55 degrees. All state is global and main-thread only.
 */
#include "engine/render/camera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

#include "engine/base/settings.h"
#include "engine/render/cursors.h"

namespace kestrum {

namespace {

// Yaw wraps within 0 to kFullTurn.
constexpr float kFullTurn = 6.28f;
// The slideshow turns by this fixed amount per step, about an eighth of kFullTurn.
constexpr float kSlideshowStep = 0.7855f;
constexpr float kAlternateRate = 0.0003f;
constexpr float kEdgeRate = 0.005f;

// Main thread. Stepped by the frame's view step, set by the script (ksCamera)
// and the cross-fade's end; read by drawing and picking.
CameraState g_camera = {3.14f, 0.0f, 0, 0, 0.0f};
// Computed by the view step and the resize handler; read by the camera step.
EdgeZones g_zones;
// The view step's own.
int g_wobble_phase = 1;

}  // namespace

CameraState& Camera() { return g_camera; }
const EdgeZones& Zones() { return g_zones; }

void ResetCamera() { g_camera = {3.14f, 0.0f, 0, 0, 0.0f}; }

void StepFieldOfView() {
  const Settings& settings = GetSettings();
  // With the switch off the angle rests at 45 and the phase resets, so the sway starts by
  // widening.
  if (!settings.switch_1035) {
    g_wobble_phase = 1;
    SetVisionAngle(45.0f);
    return;
  }
  // 0.005 a call: going from 45 to 55 takes 2000 calls, then it narrows to 35.
  float angle = settings.vision_angle;
  if (g_wobble_phase == 1) {
    angle += 0.005f;
    if (angle >= 55.0f) g_wobble_phase = 2;
  } else {
    angle -= 0.005f;
    if (angle <= 35.0f) g_wobble_phase = 1;
  }
  SetVisionAngle(angle);
}

void ComputeZones() {
  const Settings& settings = GetSettings();
  const int width = settings.width;
  const int height = settings.height;
  if (settings.alternate_control) {
    // Alternate control uses a 2-pixel box round the centre; 800 × 600 gives {399, 401, 299, 301}.
    g_zones = {width / 2 - 1, width / 2 + 1, height / 2 - 1, height / 2 + 1};
    return;
  }
  // The 64 rows at the top and 128 at the bottom stay outside the vertical range. 800 × 600 gives
  // left 120, right 680, v = 408 × 15 / 100 = 61, top 125 and bottom 411.
  const int left = width * 15 / 100;
  const int v = (height - 128 - 64) * 15 / 100;
  g_zones = {left, width - left, 64 + v, height - 128 - v};
}

// Takes off the two interface bands and keeps at least 1, so the aspect division below never
// divides by zero.
int ViewHeight() { return std::max(1, GetSettings().height - 2 * kInterfaceBand); }

void ApplyViewport() { glViewport(0, kInterfaceBand, std::max(1, GetSettings().width), ViewHeight()); }

void ApplyProjection() {
  const Settings& settings = GetSettings();
  const int view_height = ViewHeight();
  ApplyViewport();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Near plane 0.1, far plane 1000, aspect from the width and the view height.
  gluPerspective(settings.vision_angle, double(settings.width) / view_height, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void ResizeView(int width, int height) {
  const Settings& settings = GetSettings();
  if (width <= 0 || height <= 0 || (width == settings.width && height == settings.height)) return;
  // The cursor keeps its share of the screen: x 400 of 800 becomes 512 of 1024. This is skipped
  // when the old size is zero, which would divide by zero.
  if (settings.width > 0 && settings.height > 0)
    SetCursorPosition(CursorX() * width / settings.width, CursorY() * height / settings.height);
  SetSettingField(&Settings::width, width);
  SetSettingField(&Settings::height, height);
  // The zones depend on the size; the projection is not redone here.
  ComputeZones();
}

void ApplyCamera() {
  // The eye sits at the origin and looks at (sin yaw, pitch, -cos yaw), so pitch is the height of
  // the target point, not an angle.
  gluLookAt(0, 0, 0, std::sin(g_camera.yaw), g_camera.pitch, -std::cos(g_camera.yaw), 0, 1, 0);
}

int StepCamera(int x, int y) {
  const Settings& settings = GetSettings();
  // The clamp keeps the cursor inside the screen, which bounds the distance terms below.
  x = std::clamp(x, 1, std::max(1, settings.width - 1));
  y = std::clamp(y, 1, std::max(1, settings.height - 1));

  // The ramp grows by 0.025 each call while the camera keeps moving, reaching 1 after 40 calls;
  // one still call resets it, so edge turning eases in.
  if (g_camera.moved) {
    if (g_camera.ramp < 1.0f) g_camera.ramp += 0.025f;
  } else {
    g_camera.ramp = 0.0f;
  }
  const float speed = float(settings.camera_speed) * 0.001f * g_camera.ramp;

  int moved = 0;
  float& yaw = g_camera.yaw;
  float& pitch = g_camera.pitch;
  if (g_camera.locked) {
    // The cross-fade owns the view: only the wrap below applies.
  } else if (settings.alternate_control == 1) {
    // Spring-back control: the distance from the centre is the speed.
    if (x < settings.width / 2) {
      // Speed is the distance past the centre box: at x 300 of 800 this is (399 - 300) × 0.0003 ≈
      // 0.03 a call. This mode ignores camera_speed and the ramp.
      yaw -= float(g_zones.left - x) * kAlternateRate;
      moved = 1;
    } else if (x > settings.width / 2) {
      yaw += float(x - g_zones.right) * kAlternateRate;
      // A right turn returns 2, but a vertical move below overwrites it with 1.
      moved = 2;
    }
    // Pitch moves up only while it is at most 1.75 (and down only while it is at least -2), so a
    // single step can go slightly past these limits.
    if (y < settings.height / 2 && pitch <= 1.75f) {
      pitch += float(g_zones.top - y) * kAlternateRate;
      moved = 1;
    } else if (y > settings.height / 2 && pitch >= -2.0f) {
      pitch -= float(y - g_zones.bottom) * kAlternateRate;
      moved = 1;
    }
  } else {
    const float s = speed * settings.speed_factor;
    const bool slideshow = settings.slideshow != 0;
    if (x < g_zones.left) {
      if (slideshow)
        yaw += -kSlideshowStep;
      else
        yaw -= float(g_zones.left - x) * kEdgeRate * s;
      moved = 1;
    } else if (x > g_zones.right) {
      if (slideshow)
        yaw += kSlideshowStep;
      else
        yaw += float(x - g_zones.right) * kEdgeRate * s;
      moved = 1;
    }
    if (y < g_zones.top && pitch <= 1.75f) {
      if (slideshow)
        pitch = pitch == -1.75f ? 0.0f : 2.0f;
      else
        pitch += float(g_zones.top - y) * kEdgeRate * s;
      moved = 1;
    } else if (y > g_zones.bottom && pitch >= -1.75f) {
      if (slideshow)
        pitch = pitch == 1.75f ? 0.0f : -2.0f;
      else
        pitch -= float(y - g_zones.bottom) * kEdgeRate * s;
      moved = 1;
    }
  }
  // Past kFullTurn the yaw jumps to 0, and below 0 it jumps to kFullTurn.
  if (yaw > kFullTurn)
    yaw = 0.0f;
  else if (yaw < 0.0f)
    yaw = kFullTurn;
  // Kept for the next call's ramp.
  g_camera.moved = moved;
  return moved;
}

int EdgeZone(int x, int y, bool apply) {
  int code = EDGE_NONE;
  if (x < g_zones.left)
    code = EDGE_LEFT;
  else if (x > g_zones.right)
    code = EDGE_RIGHT;
  // A vertical edge takes precedence over a horizontal one, and it counts only within ±1.25 of
  // pitch, a narrower range than StepCamera's.
  if (y < g_zones.top && g_camera.pitch <= 1.25f)
    code = EDGE_UP;
  else if (y > g_zones.bottom && g_camera.pitch >= -1.25f)
    code = EDGE_DOWN;
  if (g_camera.locked) code = EDGE_NONE;
  // Loads the camera into the current matrix as a side effect when asked.
  if (apply) ApplyCamera();
  return code;
}

void SetCamera(float yaw, float pitch) {
  g_camera.yaw = yaw;
  g_camera.pitch = pitch;
}

void GetCamera(float& yaw, float& pitch) {
  yaw = g_camera.yaw;
  pitch = g_camera.pitch;
}

void LockCamera(bool locked) { g_camera.locked = locked ? 1 : 0; }

}  // namespace kestrum
