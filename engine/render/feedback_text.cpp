#include "engine/render/feedback_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr int kAdvance = 10;     // the font's fixed advance
constexpr int kGlyphHeight = 16;
constexpr int kLineHeight = 20;
constexpr int kSideMargin = 32;
constexpr int kBottomMargin = 4;

// Main thread. Written by ShowFeedback and ClearFeedback, read by the
// interface step.
struct Feedback {
  char text[kMessageSize] = "";
  std::uint32_t shown_at = 0;
  std::uint32_t duration = 0;
  // Shown until replaced or cleared, whatever the duration.
  bool held = false;
  // The text as wrapped for the window width it was shown at.
  std::vector<std::string> lines;
  int wrapped_width = 0;
} g_feedback;

int CharsPerLine(int width) { return std::clamp((width - 2 * kSideMargin) / kAdvance, 1, kTextLimit); }

bool Showing() {
  return g_feedback.text[0] != '\0' && (g_feedback.held || TickCount() - g_feedback.shown_at < g_feedback.duration);
}

}  // namespace

std::uint32_t FeedbackDuration(int length, int text_speed) {
  // About sixteen characters a second at normal speed, after two seconds to
  // notice the text at all.
  const int speed = std::clamp(text_speed, 10, 150);
  const std::uint32_t normal = 2000u + 60u * std::uint32_t(std::max(length, 0));
  return normal * 50u / std::uint32_t(speed);
}

void ShowFeedback(const char* text) {
  CopyText(g_feedback.text, text);
  const int width = GetSettings().width;
  g_feedback.lines = WrapText(g_feedback.text, CharsPerLine(width));
  g_feedback.wrapped_width = width;
  g_feedback.shown_at = TickCount();
  g_feedback.duration = FeedbackDuration(int(std::strlen(g_feedback.text)), GetSettings().text_speed);
  g_feedback.held = false;
}

void ShowFeedbackHeld(const char* text) {
  ShowFeedback(text);
  g_feedback.held = true;
}

void ShowFeedbackVoice(const char* text, const char* voice) {
  ShowFeedback(text);
  PlayVoice(voice);
}

void ClearFeedback() {
  g_feedback.text[0] = '\0';
  g_feedback.lines.clear();
}

const char* FeedbackText() { return Showing() ? g_feedback.text : ""; }

void DrawFeedback() {
  if (!Showing()) return;
  const Settings& settings = GetSettings();
  // A window resized since the text came keeps it within its width.
  const std::vector<std::string> lines = g_feedback.wrapped_width == settings.width
                                             ? g_feedback.lines
                                             : WrapText(g_feedback.text, CharsPerLine(settings.width));
  if (lines.empty()) return;
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());

  // The block sits centred in the lower band while it fits there (three
  // lines); a longer text rises from the band into the picture.
  const int count = int(lines.size());
  const int block = count * kLineHeight - (kLineHeight - kGlyphHeight);
  const int band_top = settings.height - kInterfaceBand;
  const int top = std::min(band_top + (kInterfaceBand - block) / 2, settings.height - kBottomMargin - block);

  // A soft dark backing keeps the text readable where it covers the picture.
  const int half = int(longest) * kAdvance / 2;
  const int centre = settings.width / 2;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 0.25f);
  FillWindowRect(centre - half - 14, top - 10, centre + half + 14, top + block + 10);
  glColor4f(0, 0, 0, 0.45f);
  FillWindowRect(centre - half - 8, top - 6, centre + half + 8, top + block + 6);

  for (int i = 0; i < count; ++i) {
    const std::string& line = lines[std::size_t(i)];
    const int x = (settings.width - kAdvance * int(line.size())) / 2;
    const int baseline = top + kGlyphHeight + i * kLineHeight;
    glColor4f(0, 0, 0, 0.8f);
    DrawText(x + 1, baseline + 1, SLOT_FONT, "%s", line.c_str());
    glColor4f(1.0f, 0.95f, 0.8f, 1.0f);
    DrawText(x, baseline, SLOT_FONT, "%s", line.c_str());
  }
  glColor4f(1, 1, 1, 1);
}

}  // namespace kestrum
