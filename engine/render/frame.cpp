#include "engine/render/frame.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "engine/core/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/cursors.h"
#include "engine/render/panorama.h"

namespace kestrum {

namespace {

struct FrameMeter {
  float frameCount = 0;
  unsigned lastSecond = 0;
  bool loadMarker = true;
  double sum = 60;
  double samples = 1;
  char fpsText[32] = "";
};

FrameMeter g_meter;

void CameraStep(int x, int y) {
  if (Camera().motionEnabled && !GetSettings().slideshow)
    UpdateCamera(x, y);
  else
    EdgeZone(x, y, true);
}

}  // namespace

void MeterFrame(unsigned now) {
  g_meter.frameCount += 1;
  if (g_meter.loadMarker) {
    g_meter.lastSecond = now;
    g_meter.frameCount = 0;
    g_meter.loadMarker = false;
    return;
  }
  if (now - g_meter.lastSecond < 1000) return;
  g_meter.lastSecond = now;
  // A burst of frames in an empty second must not make motion crawl.
  if (g_meter.sum / g_meter.samples <= 300) {
    g_meter.sum += g_meter.frameCount;
    g_meter.samples += 1;
    SetSpeedFactor(float(60.0 / (g_meter.sum / g_meter.samples)));
  }
  std::snprintf(g_meter.fpsText, sizeof g_meter.fpsText, "frames_per_second: %d",
                int(std::lround(g_meter.frameCount)));
  g_meter.frameCount = 0;
}

void MarkLoad() { g_meter.loadMarker = true; }
const char* FramesPerSecondText() { return g_meter.fpsText; }

void Begin2D() {
  const Settings& settings = GetSettings();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, settings.width, 0, settings.height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glViewport(0, 0, settings.width, settings.height);
}

void End2D() {
  const Settings& settings = GetSettings();
  glViewport(0, kInterfaceBand, settings.width, settings.height - 2 * kInterfaceBand);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glFlush();
}

void DrawFrame(int cursor_x, int cursor_y) {
  MeterFrame(TickCount());
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
  SetupProjection();

  CameraStep(cursor_x, cursor_y);
  glBlendFunc(GL_ONE, GL_ONE);
  CallPanoramaList();
  CallHotSpotList();

  Begin2D();
  // Under alternate control the cursor springs back to the centre, so it is
  // drawn there.
  const Settings& settings = GetSettings();
  if (settings.alternate_control)
    DrawCursor(settings.width / 2, settings.height / 2);
  else
    DrawCursor(cursor_x, cursor_y);
  End2D();
}

}  // namespace kestrum
