#include "engine/render/frame.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/cursors.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/effect_layers.h"
#include "engine/render/feedback_text.h"
#include "engine/render/node_pass.h"
#include "engine/render/overlay_pass.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/render/zoom_pass.h"
#include "engine/script/flow_flags.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr int kStateCount = JOURNAL_VIEW - NODE_VIEW + 1;

// Every variable here is main-thread state.
// Stepped by the frame function's update; marked by view loads (MarkLoad).
FrameMeter g_meter;
// Counted by MeterFrame.
std::uint32_t g_frame_count = 0;
// Written through SetInterfaceLocked (the script's input lock) and SetBusy
// (the busy-cursor frame); read when the frame view is taken.
bool g_interface_locked = false;
bool g_busy = false;
// Written by the frame's update step; read when the frame view is taken.
bool g_hot_spot_reveal = false;
// The time of the last alternate-control pull; the view step's own.
std::uint32_t g_last_pull = 0;
// Render's own passes from the start; the composition root installs the
// others at start-up. Read by every frame.
StatePass g_passes[kStateCount] = {
    /* NODE_VIEW */ DrawNodePass,
    /* CUTSCENE */ nullptr,
    /* ZOOM_VIEW */ DrawZoomPass,
    /* INVENTORY_VIEW */ nullptr,
    /* OVERLAY_VIEW */ DrawOverlayPass,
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

// The interface over the view, in this order: the interface text (the
// subtitles and the feedback text; none over a choice list), the debug
// lines, the cursor (none over a cutscene). While the interface is locked
// only the debug lines and the busy cursor show, when the engine is busy.
void DrawInterface(const FrameView& view) {
  if (view.interface_locked && !view.busy) return;
  Begin2D();
  // A choice list stands in the interface text's place.
  if (view.state != CHOICE_VIEW) {
    if (g_subtitle_step != nullptr) g_subtitle_step();
    if (!view.interface_locked) DrawFeedback();
  }
  DrawDebugLines();
  if (view.state != CUTSCENE) DrawCursor(view.cursor_x, view.cursor_y);
  End2D();
}

// What a state shows under its own pass: a choice list is drawn over the
// state it was opened on, the journal over the cloud layer.
void DrawBackground(const FrameView& view) {
  if (view.state == CHOICE_VIEW && view.previous_state != CHOICE_VIEW) {
    if (StatePass background = GetStatePass(view.previous_state)) background(view);
  } else if (view.state == JOURNAL_VIEW) {
    DrawCloudLayer();
  }
}

}  // namespace

bool FrameMeter::Frame(std::uint32_t now) {
  frame_count_ += 1;
  if (load_marker_) {
    last_second_ = now;
    frame_count_ = 0;
    load_marker_ = false;
    return false;
  }
  if (now - last_second_ < 1000) return false;
  last_second_ = now;
  bool measured = false;
  // A burst of frames in an empty second must not make motion crawl.
  if (sum_ / samples_ <= 300) {
    sum_ += frame_count_;
    samples_ += 1;
    measured = true;
  }
  std::snprintf(fps_text_, sizeof fps_text_, "frames_per_second: %d", int(std::lround(frame_count_)));
  frame_count_ = 0;
  return measured;
}

float FrameMeter::SpeedFactor() const { return float(60.0 / (sum_ / samples_)); }

void MeterFrame(std::uint32_t now) {
  ++g_frame_count;
  if (g_meter.Frame(now)) SetSpeedFactor(g_meter.SpeedFactor());
}

void SetInterfaceLocked(bool locked) { g_interface_locked = locked; }
bool InterfaceLocked() { return g_interface_locked; }
void SetBusy(bool busy) { g_busy = busy; }
bool Busy() { return g_busy; }

std::uint32_t FrameCount() { return g_frame_count; }

void MarkLoad() { g_meter.MarkLoad(); }
const char* FramesPerSecondText() { return g_meter.FpsText(); }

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

void FillWindowRect(int left, int top, int right, int bottom) {
  const int height = GetSettings().height;
  BindSlot(SLOT_WHITE);
  glBegin(GL_QUADS);
  glVertex2i(left, height - bottom);
  glVertex2i(right, height - bottom);
  glVertex2i(right, height - top);
  glVertex2i(left, height - top);
  glEnd();
}

void End2D() {
  ApplyViewport();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glFlush();
}

bool PointerHeldAtCentre(int state) {
  const Settings& settings = GetSettings();
  return (state == NODE_VIEW || state == PREVIOUS) && settings.alternate_control && !settings.slideshow &&
         FreeLook();
}

FrameView CurrentFrameView() {
  const int state = GetState();
  const Settings& settings = GetSettings();
  const bool centre = PointerHeldAtCentre(state);
  const bool revealed = g_hot_spot_reveal && (state == NODE_VIEW || state == ZOOM_VIEW);
  return {state,
          GetPreviousState(),
          centre ? settings.width / 2 : CursorX(),
          centre ? settings.height / 2 : CursorY(),
          g_interface_locked,
          g_busy,
          settings.hot_spot_display != 0 || revealed};
}

void SetHotSpotReveal(bool held) { g_hot_spot_reveal = held; }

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
  if (!FreeLook() || GetSettings().slideshow) return;
  StepCamera(CursorX(), CursorY());
  // Under the input lock the pointer stays where the player left it.
  if (PointerHeldAtCentre(state) && !InputLocked()) PullPointerToCentre();
}

void DrawFrame(const FrameView& view) {
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
  ApplyProjection();
  DrawBackground(view);
  if (StatePass pass = GetStatePass(view.state)) pass(view);
  DrawInterface(view);
}

}  // namespace kestrum
