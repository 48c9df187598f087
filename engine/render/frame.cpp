#include "engine/render/frame.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/panorama.h"
#include "engine/ui/pointer.h"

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
bool g_interface_locked = false;
bool g_busy = false;
std::uint32_t g_last_pull = 0;

// Under alternate control the pointer springs back towards the centre, a
// tenth of the way (at least a pixel) at most every 30 ms, so the distance
// from the centre is the turning speed.
void PullPointerToCentre() {
  const std::uint32_t now = TickCount();
  if (now - g_last_pull <= 30) return;
  g_last_pull = now;
  const Settings& settings = GetSettings();
  auto pull = [](int at, int centre) {
    if (at == centre) return at;
    int step = (centre - at) / 10;
    if (step == 0) step = centre > at ? 1 : -1;
    return at + step;
  };
  const int x = pull(CursorX(), settings.width / 2);
  const int y = pull(CursorY(), settings.height / 2);
  if (x != CursorX() || y != CursorY()) {
    SetCursorPosition(x, y);
    WarpCursor(x, y);
  }
}

// The interface over the view: the cursor, at the window centre under
// alternate control.
void DrawInterface(int cursor_x, int cursor_y) {
  const Settings& settings = GetSettings();
  if (settings.alternate_control)
    DrawCursor(settings.width / 2, settings.height / 2);
  else
    DrawCursor(cursor_x, cursor_y);
}

void CameraStep(int x, int y) {
  if (Camera().motionEnabled && !GetSettings().slideshow) {
    UpdateCamera(x, y);
    if (GetSettings().alternate_control) PullPointerToCentre();
  } else {
    EdgeZone(x, y, true);
  }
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

void SetInterfaceLocked(bool locked) { g_interface_locked = locked; }
bool InterfaceLocked() { return g_interface_locked; }
void SetBusy(bool busy) { g_busy = busy; }
bool Busy() { return g_busy; }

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

void DrawFrame() {
  const int cursor_x = CursorX();
  const int cursor_y = CursorY();
  MeterFrame(TickCount());
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
  SetupProjection();

  CameraStep(cursor_x, cursor_y);
  glBlendFunc(GL_ONE, GL_ONE);
  CallPanoramaList();
  CallHotSpotList();

  Begin2D();
  DrawCrossFade();
  if (!g_interface_locked || g_busy) DrawInterface(cursor_x, cursor_y);
  End2D();
}

}  // namespace kestrum
