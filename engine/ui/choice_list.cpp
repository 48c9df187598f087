/*
 * Holds the single list of lines and converts line indexes to window rows and back. Callers clear
 * it, add lines bottom first, then set the highlight and the form. DrawList and the hit-test both
 * use Base, so the drawn layout and the hit areas agree.
 */
#include "engine/ui/choice_list.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>

#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/render/font.h"
#include "engine/render/texture_slot.h"

namespace kestrum {

namespace {

constexpr int kLineHeight = 16;
constexpr int kGlyphAdvance = 10;
constexpr int kLeft = 16;
constexpr int kBottomBase = 8;
// A list of exactly four lines stands higher on the screen.
constexpr int kFourLineBase = 248;
constexpr int kFourLines = 4;

// count is the number of filled lines, highlight is an index into them or -1, and centred selects
// the menu's form.
struct ListRecord {
  char lines[kListLineCapacity][kListLineSize];
  int count;
  int highlight;
  bool centred;
};

// Filled by whoever opens the CHOICE_VIEW state, read by its pass and its
// pointer input. Main thread.
ListRecord g_list = {{}, 0, -1, false};

int Base() { return g_list.count == kFourLines ? kFourLineBase : kBottomBase; }

int LineX(const char* text) {
  if (!g_list.centred) return kLeft;
  // Uses a fixed 10-unit advance per character: 20 characters on an 800-wide window start at (800
  // - 200) / 2 = 300.
  const int width = int(strnlen(text, kListLineSize)) * kGlyphAdvance;
  return (GetSettings().width - width) / 2;
}

}  // namespace

void ClearList() {
  for (auto& line : g_list.lines) line[0] = '\0';
  g_list.count = 0;
  g_list.highlight = -1;
  g_list.centred = false;
}

bool AddListLine(const char* text) {
  if (g_list.count >= kListLineCapacity) return false;
  CopyText(g_list.lines[g_list.count], text != nullptr ? text : "");
  ++g_list.count;
  return true;
}

int ListLineCount() { return g_list.count; }

const char* ListLine(int index) { return index >= 0 && index < g_list.count ? g_list.lines[index] : ""; }

void SetListHighlight(int index) { g_list.highlight = index >= 0 && index < g_list.count ? index : -1; }
int ListHighlight() { return g_list.highlight; }

void SetListCentred(bool centred) { g_list.centred = centred; }
bool ListCentred() { return g_list.centred; }

int ListBaseline(int index) { return GetSettings().height - (Base() + kLineHeight * index); }

int ListLineAt(int y) {
  const int above_bottom = GetSettings().height - y - Base();
  return int(std::floor(double(above_bottom) / kLineHeight));
}

void DrawList() {
  for (int i = 0; i < g_list.count; ++i) {
    const char* text = g_list.lines[i];
    const bool question = g_list.centred && i == g_list.count - 1;
    if (question)
      glColor4f(1, 1, 1, 1);
    else
      glColor4f(0.1f, 0.75f, 0.75f, 1);
    DrawText(LineX(text), ListBaseline(i), SLOT_FONT, "%s", text);
    // The highlighted line is drawn a second time in brighter cyan on top of its normal draw.
    if (i == g_list.highlight) {
      glColor4f(0.1f, 1, 1, 1);
      DrawText(LineX(text), ListBaseline(i), SLOT_FONT, "%s", text);
    }
  }
  // White is restored so that later drawing is not tinted.
  glColor4f(1, 1, 1, 1);
}

}  // namespace kestrum
