#include "engine/ui/journal.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/cursors.h"
#include "engine/render/font.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/ui/journal_state.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// The text layout, in window units with y from the top.
constexpr int kFirstX = 32;
constexpr int kFirstY = 100;
constexpr int kLineStep = 16;
constexpr int kColumnEnd = 704;  // a line reaching this y starts the next column
constexpr int kColumnStep = 480;
constexpr int kPageNumberY = 732;
constexpr int kPageNumberRight = 32;  // from the window's right edge
// Clicks below this row close the journal.
constexpr int kCloseBelow = 604;
constexpr int kCloseCursor = 23;  // also the objects' "back" cursor
// The engine's own font file, always in the default font slot.
constexpr char kEngineFont[] = "font_def.tga";

struct Look {
  char background[kNameSize];
  char font[kNameSize];
  char open_sound[kNameSize];
  char page_sound[kNameSize];
  char close_sound[kNameSize];
  // Set when pictures were named before the renderer could take them.
  bool pending;
  // What the pass draws with, settled when the pictures load.
  bool own_page;
  int font_slot = SLOT_FONT;
};

// The states the journal was opened over, put back on closing.
struct Return {
  int state;
  int previous_state;
  bool valid;
};

// Main thread: written by ksJournalSet, showing and closing; read by the
// pass and the pointer.
Look g_look;
Return g_return;

void PlaySound(const char* file) {
  if (file[0] != '\0') FxPlayEx(kVoiceChannel, file, false);
}

bool RendererStarted() {
  const TextureSlot* slot = GetTextureSlot(SLOT_JOURNAL_PAGE);
  return slot != nullptr && slot->glName != 0;
}

// Loads a picture of the journal into its slot; false (with a WARNING) when
// it does not load.
bool LoadPicture(int slot, const char* name, const char* falls_back_to) {
  LoadTexture(slot, name);
  if (GetTextureSlot(slot)->loaded) return true;
  Log(LOG_RENDER, "WARNING | JournalSet : picture %s not loaded, %s is used", name, falls_back_to);
  return false;
}

void LoadPictures() {
  if (!RendererStarted()) {
    g_look.pending = true;
    return;
  }
  g_look.pending = false;
  g_look.own_page = g_look.background[0] != '\0' &&
                    LoadPicture(SLOT_JOURNAL_PAGE, g_look.background, "the plain page");
  if (g_look.font[0] == '\0')
    g_look.font_slot = SLOT_FONT;
  else if (std::strcmp(g_look.font, kEngineFont) == 0)
    // The engine's archive is closed once the engine runs; the file is in
    // its slot already.
    g_look.font_slot = SLOT_FONT_DEFAULT;
  else
    g_look.font_slot = LoadPicture(SLOT_JOURNAL_FONT, g_look.font, "the game's font") ? SLOT_JOURNAL_FONT : SLOT_FONT;
}

void CentrePointerUnderAlternateControl() {
  const Settings& settings = GetSettings();
  if (!settings.alternate_control) return;
  SetCursorPosition(settings.width / 2, settings.height / 2);
  WarpCursor(settings.width / 2, settings.height / 2);
}

int TurnCursor(int direction) {
  const int slot = direction < 0 ? CURSOR_TURN_FIRST : CURSOR_TURN_FIRST + 1;
  const TextureSlot* arrow = GetTextureSlot(slot);
  return JournalHasPage(direction) && arrow != nullptr && arrow->loaded ? slot : CURSOR_DEFAULT;
}

// One quad over the rectangle (window units, y from the top), the slot's
// picture of width x height texels from its top-left corner.
void DrawPicture(int slot, int left, int top, int right, int bottom) {
  const TextureSlot& picture = *GetTextureSlot(slot);
  const int height = GetSettings().height;
  const float s = float(picture.width) / float(picture.textureSize);
  const float t = float(picture.height) / float(picture.textureSize);
  BindSlot(slot);
  glBegin(GL_QUADS);
  glTexCoord2f(0, t);
  glVertex2i(left, height - bottom);
  glTexCoord2f(s, t);
  glVertex2i(right, height - bottom);
  glTexCoord2f(s, 0);
  glVertex2i(right, height - top);
  glTexCoord2f(0, 0);
  glVertex2i(left, height - top);
  glEnd();
}

void DrawPage() {
  const Settings& settings = GetSettings();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  if (g_look.own_page && GetTextureSlot(SLOT_JOURNAL_PAGE)->loaded) {
    DrawPicture(SLOT_JOURNAL_PAGE, 0, 0, settings.width, settings.height);
  } else if (DefaultJournalPageLoaded()) {
    DrawPicture(SLOT_JOURNAL_DEFAULT_PAGE, 0, 0, settings.width, settings.height);
  } else {
    // A plain sheet the black lines stand out on.
    glColor4f(0.93f, 0.89f, 0.78f, 1);
    DrawPicture(SLOT_WHITE, 12, 34, settings.width - 12, settings.height - 16);
  }
}

void DrawLines() {
  const JournalState& journal = Journal();
  glColor4f(0, 0, 0, 1);
  int x = kFirstX, y = kFirstY;
  for (int i = 0; i < kJournalPageLines; ++i) {
    const int line = journal.first_visible + i;
    if (line >= journal.line_count || line >= kJournalLines) break;
    if (y >= kColumnEnd) {
      x += kColumnStep;
      y = kFirstY;
    }
    DrawText(x, y, g_look.font_slot, "%s", journal.lines[line]);
    y += kLineStep;
  }
  if (JournalPageCount() > 1) {
    char number[32];
    const int length = std::snprintf(number, sizeof number, "%d / %d", JournalPage(), JournalPageCount());
    glColor4f(0, 0, 0, 0.6f);
    DrawText(GetSettings().width - kPageNumberRight - 10 * length, kPageNumberY, g_look.font_slot, "%s", number);
  }
  glColor4f(1, 1, 1, 1);
}

}  // namespace

void SetJournalLook(const char* background, const char* font, const char* open_sound,
                    const char* page_sound, const char* close_sound) {
  CopyText(g_look.background, background);
  CopyText(g_look.font, font);
  CopyText(g_look.open_sound, open_sound);
  CopyText(g_look.page_sound, page_sound);
  CopyText(g_look.close_sound, close_sound);
  LoadPictures();
}

void ShowJournal() {
  const int state = GetState();
  if (state == JOURNAL_VIEW) return;
  if (state < NODE_VIEW || state > JOURNAL_VIEW || state == CUTSCENE || state == PREVIOUS) {
    Log(LOG_MAIN, "WARNING | JournalShow : the journal cannot open over state %d", state);
    return;
  }
  if (g_look.pending) LoadPictures();
  g_return = {state, GetPreviousState(), true};
  SetState(JOURNAL_VIEW);
  PlaySound(g_look.open_sound);
  JournalInput(CursorX(), CursorY(), 0);
}

void CloseJournal() {
  if (GetState() != JOURNAL_VIEW) return;
  // A game loaded while the journal was shown has states of its own.
  const bool remembered = g_return.valid && GetPreviousState() == g_return.state;
  if (remembered)
    RestoreStates(g_return.state, g_return.previous_state);
  else
    SetState(PREVIOUS);
  g_return.valid = false;
  SetCursor(CURSOR_DEFAULT);
  PlaySound(g_look.close_sound);
  CentrePointerUnderAlternateControl();
}

void JournalInput(int x, int y, int click) {
  if (GetState() != JOURNAL_VIEW) return;
  const bool closing = y > kCloseBelow;
  const int direction = x < GetSettings().width / 2 ? -1 : 1;
  if (click == 0) {
    SetCursor(closing ? kCloseCursor : TurnCursor(direction));
    return;
  }
  if (closing) {
    CloseJournal();
    return;
  }
  if (TurnJournalPage(direction)) PlaySound(g_look.page_sound);
  SetCursor(TurnCursor(direction));
}

void DrawJournalPass(const FrameView&) {
  Begin2D();
  DrawPage();
  DrawLines();
  End2D();
}

}  // namespace kestrum
