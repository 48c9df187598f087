#include "engine/ui/subtitles.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/texture_slot.h"
#include "engine/ui/subtitle_file.h"

namespace kestrum {

namespace {

// Larger files are not subtitles; reading one whole would only waste memory.
constexpr long kMaxFileBytes = 8L << 20;
constexpr int kLineHeight = 18;
constexpr int kSideMargin = 16;
// The lowest line stands this far above the lower interface band, where
// the feedback text is.
constexpr int kBandGap = 8;

struct Subtitles {
  std::vector<SubtitleCue> cues;
  std::uint32_t loaded_at = 0;
  std::string shown;
  // The shown text wrapped for the window width it was wrapped for.
  std::vector<std::string> lines;
  int wrapped_width = -1;
};

Subtitles g_subtitles;

// The name as the file system wants it: on POSIX a backslash becomes a slash.
std::string GameFolderPath(const char* name) {
  std::string path = name;
#ifndef _WIN32
  std::replace(path.begin(), path.end(), '\\', '/');
#endif
  return path;
}

bool ReadWhole(const std::string& path, std::string* text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long size = ok ? std::ftell(file) : -1;
  ok = ok && size >= 0 && size <= kMaxFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    text->resize(std::size_t(size));
    ok = std::fread(text->data(), 1, text->size(), file) == text->size();
  }
  std::fclose(file);
  return ok;
}

void Show(std::string text) {
  if (text == g_subtitles.shown) return;
  g_subtitles.shown = std::move(text);
  g_subtitles.wrapped_width = -1;
}

}  // namespace

void LoadSubtitle(const char* file, std::uint32_t now_ms) {
  UnloadSubtitle();
  if (file == nullptr || file[0] == '\0') {
    Log(LOG_MAIN, "WARNING | LoadSubtitle : no file named");
    return;
  }
  std::string text;
  if (!ReadWhole(GameFolderPath(file), &text)) {
    Log(LOG_MAIN, "WARNING | LoadSubtitle : file %s not loaded", file);
    return;
  }
  Log(LOG_MAIN, "Loading subtitles %s...", file);
  g_subtitles.cues = ParseSubtitles(text, file);
  g_subtitles.loaded_at = now_ms;
}

void LoadSubtitle(const char* file) { LoadSubtitle(file, TickCount()); }

void UnloadSubtitle() {
  g_subtitles.cues.clear();
  Show("");
}

void AdvanceSubtitles(std::uint32_t now_ms) {
  if (g_subtitles.cues.empty()) return;
  const std::uint32_t elapsed = now_ms - g_subtitles.loaded_at;
  std::string text;
  for (const SubtitleCue& cue : g_subtitles.cues) {
    if (cue.start_ms > elapsed) break;  // sorted by start
    if (elapsed >= cue.end_ms) continue;
    if (!text.empty()) text += '\n';
    text += cue.text;
  }
  Show(std::move(text));
}

void StepSubtitles() { AdvanceSubtitles(TickCount()); }

const std::string& ShownSubtitle() { return g_subtitles.shown; }

void DrawSubtitles() {
  if (g_subtitles.shown.empty()) return;
  const Settings& settings = GetSettings();
  if (g_subtitles.wrapped_width != settings.width) {
    const int max_chars = std::min(kTextLimit, (settings.width - 2 * kSideMargin) / 10);
    g_subtitles.lines = WrapText(g_subtitles.shown, max_chars);
    g_subtitles.wrapped_width = settings.width;
  }
  const int count = static_cast<int>(g_subtitles.lines.size());
  const int bottom = settings.height - kInterfaceBand - kBandGap;
  for (int i = 0; i < count; ++i) {
    const std::string& line = g_subtitles.lines[std::size_t(i)];
    const int x = (settings.width - 10 * static_cast<int>(line.size())) / 2;
    const int y = bottom - (count - 1 - i) * kLineHeight;
    // A dark copy one pixel down and right keeps the text readable on any
    // picture.
    glColor4f(0, 0, 0, 0.8f);
    DrawText(x + 1, y + 1, SLOT_FONT, "%s", line.c_str());
    glColor4f(1, 1, 1, 1);
    DrawText(x, y, SLOT_FONT, "%s", line.c_str());
  }
}

}  // namespace kestrum
