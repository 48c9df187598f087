#include "engine/render/frame.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/cursors.h"
#include "engine/render/node_pass.h"
#include "engine/world/world.h"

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

constexpr int kStateCount = JOURNAL_VIEW - NODE_VIEW + 1;

// Every variable here is main-thread state.
// Stepped by the frame function's update; marked by view loads (MarkLoad).
FrameMeter g_meter;
// Written through SetInterfaceLocked (the script's input lock) and SetBusy
// (the busy-cursor frame); read when the frame view is taken.
bool g_interface_locked = false;
bool g_busy = false;
// The time of the last alternate-control pull; the view step's own.
std::uint32_t g_last_pull = 0;
// Render's own passes from the start; the composition root installs the
// others at start-up. Read by every frame.
StatePass g_passes[kStateCount] = {
    /* NODE_VIEW */ DrawNodePass,
    /* CUTSCENE */ nullptr,
    /* ZOOM_VIEW */ nullptr,
    /* INVENTORY_VIEW */ nullptr,
    /* OVERLAY_VIEW */ nullptr,
    /* MENU_VIEW */ nullptr,
    /* PREVIOUS */ DrawNodePass,
    /* CHOICE_VIEW */ nullptr,
    /* JOURNAL_VIEW */ nullptr,
};
// Installed by the composition root at start-up; read by every frame.
InterfaceStep g_subtitle_step = nullptr;

bool IsState(int state) { return state >= NODE_VIEW && state <= JOURNAL_VIEW; }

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

// The interface over the view: the subtitles, then the cursor (none over a
// cutscene), at the window centre under alternate control.
void DrawInterface(const FrameView& view) {
  if (view.interface_locked && !view.busy) return;
  const Settings& settings = GetSettings();
  Begin2D();
  if (g_subtitle_step != nullptr) g_subtitle_step();
  if (view.state != CUTSCENE) {
    if (settings.alternate_control)
      DrawCursor(settings.width / 2, settings.height / 2);
    else
      DrawCursor(view.cursor_x, view.cursor_y);
  }
  End2D();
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

FrameView CurrentFrameView() {
  return {GetState(), GetPreviousState(), CursorX(), CursorY(), g_interface_locked, g_busy};
}

void SetStatePass(int state, StatePass pass) {
  if (IsState(state)) g_passes[state - NODE_VIEW] = pass;
}

void SetSubtitleStep(InterfaceStep draw) { g_subtitle_step = draw; }
InterfaceStep GetSubtitleStep() { return g_subtitle_step; }

StatePass GetStatePass(int state) { return IsState(state) ? g_passes[state - NODE_VIEW] : nullptr; }

void StepView(int state) {
  StepFieldOfView();
  ComputeZones();
  if (state != NODE_VIEW && state != PREVIOUS) return;
  if (!Camera().motionEnabled || GetSettings().slideshow) return;
  StepCamera(CursorX(), CursorY());
  if (GetSettings().alternate_control) PullPointerToCentre();
}

void DrawFrame(const FrameView& view) {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
  ApplyProjection();
  if (StatePass pass = GetStatePass(view.state)) pass(view);
  DrawInterface(view);
}

}  // namespace kestrum
