#include "engine/render/debug_overlay.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "engine/base/settings.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"

namespace kestrum {

namespace {

struct DebugOverlay {
  bool on = false;
  char lines[kDebugLineCount][32] = {};
  // The index of the last line.
  int line_count = kDebugLineCount - 1;
  double load_time_peak = 0;
  // The time of the last frame that rebuilt the lines; none after a frame
  // without the overlay, so that the time it was hidden is no pause.
  bool measuring = false;
  std::uint32_t last_frame = 0;
};

// Main thread. Switched by SetDebugOverlay, rebuilt by the frame's update,
// read by drawing.
DebugOverlay g_overlay;

__attribute__((format(printf, 2, 3))) void SetLine(int i, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(g_overlay.lines[i], sizeof g_overlay.lines[i], format, args);
  va_end(args);
}

}  // namespace

void SetDebugOverlay(bool on) { g_overlay.on = on; }

bool DebugOverlayShown() { return g_overlay.on || GetSettings().debug != 0; }

void StepDebugOverlay(std::uint32_t now) {
  if (!DebugOverlayShown()) {
    g_overlay.measuring = false;
    return;
  }
  if (g_overlay.measuring) {
    const double pause = (now - g_overlay.last_frame) / 1000.0;
    if (pause > g_overlay.load_time_peak) g_overlay.load_time_peak = pause;
  }
  g_overlay.measuring = true;
  g_overlay.last_frame = now;

  const Settings& settings = GetSettings();
  SetLine(0, "%s", FramesPerSecondText());
  SetLine(1, "screen_size: %d x %d", settings.width, settings.height);
  SetLine(2, "%s", settings.quality == 0 ? "quality: low" : "quality: high");
  SetLine(3, "vision_angle: %d", int(std::lround(settings.vision_angle)));
  SetLine(4, "load_time_peak: %2.1fs", g_overlay.load_time_peak);
  SetLine(5, "current_speed: %2.1f", double(settings.speed_factor));
}

const char* DebugLine(int i) { return i >= 0 && i < kDebugLineCount ? g_overlay.lines[i] : ""; }

void DrawDebugLines() {
  if (!DebugOverlayShown()) return;
  glColor4f(0.5f, 1.0f, 1.0f, 0.75f);
  for (int i = 0; i <= g_overlay.line_count; ++i) DrawText(1, 84 + 16 * i, SLOT_FONT_DEFAULT, "%s", g_overlay.lines[i]);
  glColor4f(1, 1, 1, 1);
}

}  // namespace kestrum
