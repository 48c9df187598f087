#include "engine/render/cursors.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

// Main thread. The position: written as cursors.h says, read by the frame.
int g_cursor_x = 0;
int g_cursor_y = 0;
// Written by SetCursorSlot (hover shapes, the wait cursor, a held item), read
// by DrawCursor.
int g_cursor_slot = SLOT_CURSOR_FIRST;

struct CursorCode {
  int code;
  int slot;
};

constexpr CursorCode kCursorCodes[] = {
    {3, 58},  {4, 59},  {5, 60},  {6, 61},  {21, 19}, {22, 20},
    {23, 21}, {24, 22}, {25, 57}, {32, 23}, {33, 23}, {3005, 18},
};

}  // namespace

int CursorX() { return g_cursor_x; }
int CursorY() { return g_cursor_y; }

void SetCursorPosition(int x, int y) {
  g_cursor_x = x;
  g_cursor_y = y;
}

int CursorSlotForCode(int code) {
  for (const CursorCode& entry : kCursorCodes)
    if (entry.code == code) return entry.slot;
  return -1;
}

void LoadCursor(int code, const char* name) {
  const int slot = CursorSlotForCode(code);
  if (slot >= 0) LoadTexture(slot, name);
}

void SetCursorSlot(int slot) { g_cursor_slot = slot; }
int CursorSlot() { return g_cursor_slot; }

void DrawCursor(int x, int y) {
  // Where the hot point sits inside the 64-unit picture depends on the
  // picture: pointing arrows at a corner, everything else centred.
  int left = -32, right = 32, bottom = -32, top = 32;
  switch (g_cursor_slot) {
    case 19:
    case 22:
    case 23: left = -24, right = 40, bottom = -40, top = 24; break;
    case 18:
    case 20:
    case 21: left = -8, right = 56, bottom = -56, top = 8; break;
    default: break;
  }
  glPushMatrix();
  glTranslated(x, GetSettings().height - y, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  BindSlot(g_cursor_slot);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2i(left, bottom);
  glTexCoord2f(1, 1);
  glVertex2i(right, bottom);
  glTexCoord2f(1, 0);
  glVertex2i(right, top);
  glTexCoord2f(0, 0);
  glVertex2i(left, top);
  glEnd();
  glPopMatrix();
}

}  // namespace kestrum
