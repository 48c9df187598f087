#include "engine/ui/dialog.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/render/feedback_text.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"
#include "engine/ui/menu.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Main thread.
DialogRecord g_dialog = [] {
  DialogRecord dialog{};
  dialog.highlight = -1;
  return dialog;
}();

void ClearLines() {
  for (auto& line : g_dialog.lines) line[0] = '\0';
  g_dialog.line_count = 0;
  g_dialog.highlight = -1;
}

void AddLine(const char* text) {
  if (g_dialog.line_count >= kDialogLines) return;
  CopyText(g_dialog.lines[g_dialog.line_count++], text);
}

// The band the lines stand in: the bottom 64 pixels, so the lowest two
// rows (the answers) lie on the rows the pointer picks them in.
constexpr int kBandHeight = 64;
constexpr int kAdvance = 10;

}  // namespace

const DialogRecord& Dialog() { return g_dialog; }
bool DialogOpen() { return g_dialog.open; }

int YesNoDialog(int kind) {
  if (g_dialog.open) {
    const bool yes = g_dialog.answer1;
    g_dialog.open = false;
    SetState(PREVIOUS);
    ClearLines();
    return yes ? 1 : 0;
  }
  ClearFeedback();
  ClearLines();
  const bool in_game = Menu().game_in_progress;
  AddLine("no");
  AddLine("yes");
  switch (kind) {
    case ITEM_NEW_GAME:
      if (in_game) {
        AddLine("Start a new game?");
      } else {
        ClearLines();
        AddLine("Greywell: Epilogue");
        AddLine("Greywell: Full Edition");
        AddLine("Which game do you want to play?");
      }
      break;
    case ITEM_QUIT: AddLine("Quit the game?"); break;
    default: AddLine(Menu().page == PAGE_LOAD ? "Load a saved game?" : "Replace saved game?"); break;
  }
  SetState(CHOICE_VIEW);
  g_dialog.open = true;
  g_dialog.answer1 = false;
  g_dialog.answer2 = false;
  g_dialog.item = kind;
  return 0;
}

int DialogHitTest(int /*x*/, int y) {
  const int height = GetSettings().height;
  if (y >= height - 32 && y <= height - 16) return 1;
  if (y >= height - 16 && y <= height) return 2;
  return -1;
}

void DialogInput(int x, int y, int click) {
  if (!g_dialog.open) return;
  const int answer = DialogHitTest(x, y);
  g_dialog.highlight = answer == 1 ? 1 : answer == 2 ? 0 : -1;
  if (!click || answer < 0) return;
  g_dialog.answer1 = answer == 1;
  g_dialog.answer2 = answer == 2;
  MenuInput(x, y, 1);
}

void DrawDialogLines() {
  if (!g_dialog.open) return;
  const Settings& settings = GetSettings();
  const int width = settings.width;
  Begin2D();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const int height = settings.height;
  // The page behind waits, darkened, for the answer.
  glColor4f(0, 0, 0, 0.45f);
  FillWindowRect(0, 0, width, height);
  // A dark band across the bottom, edged in the menu's gold.
  glColor4f(0.02f, 0.03f, 0.07f, 0.92f);
  FillWindowRect(0, height - kBandHeight, width, height);
  glColor4f(0.78f, 0.66f, 0.43f, 0.9f);
  FillWindowRect(0, height - kBandHeight - 1, width, height - kBandHeight);
  // The highlighted answer's row is lit across the window.
  if (g_dialog.highlight >= 0 && g_dialog.highlight < g_dialog.line_count - 1) {
    const int bottom = height - 16 * g_dialog.highlight;
    glColor4f(0.1f, 0.75f, 0.75f, 0.18f);
    FillWindowRect(0, bottom - 16, width, bottom);
  }
  // Line i stands 16 * i pixels above the lowest line, all centred; the
  // last line (the question) in white.
  for (int i = 0; i < g_dialog.line_count; ++i) {
    const char* line = g_dialog.lines[i];
    const int length = int(strnlen(line, kDialogLineSize));
    const int x = (width - length * kAdvance) / 2;
    const int y = height - 1 - 16 * i;
    const bool question = i == g_dialog.line_count - 1;
    if (question)
      glColor4f(1, 1, 1, 1);
    else if (i == g_dialog.highlight)
      glColor4f(0.1f, 1, 1, 1);
    else
      glColor4f(0.1f, 0.75f, 0.75f, 1);
    DrawText(x, question ? y - 4 : y, SLOT_FONT, "%s", line);
  }
  glColor4f(1, 1, 1, 1);
  End2D();
}

}  // namespace kestrum
