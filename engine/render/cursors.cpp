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
// Written through SetCursor (hover shapes, the wait cursor, a held item),
// read by DrawCursor.
int g_shape = CURSOR_DEFAULT;
int g_mode = CURSOR_NO_ITEM;

struct CursorCode {
  int code;
  int slot;
};

constexpr CursorCode kCursorCodes[] = {
    {3, 58},  {4, 59},  {5, 60},  {6, 61},  {21, 19}, {22, 20},
    {23, 21}, {24, 22}, {25, 57}, {32, 23}, {33, 23}, {3005, 18},
};

struct Quad {
  int left, right, bottom, top;
};

// Where the hot point sits inside the 64-unit picture depends on the
// picture: pointing arrows at a corner, everything else centred.
Quad QuadOf(int shape) {
  switch (shape) {
    case 19:
    case 22:
    case 23: return {-24, 40, -40, 24};
    case 18:
    case 20:
    case 21: return {-8, 56, -56, 8};
    default: return {-32, 32, -32, 32};
  }
}

void DrawQuad(const Quad& q) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 1);
  glVertex2i(q.left, q.bottom);
  glTexCoord2f(1, 1);
  glVertex2i(q.right, q.bottom);
  glTexCoord2f(1, 0);
  glVertex2i(q.right, q.top);
  glTexCoord2f(0, 0);
  glVertex2i(q.left, q.top);
  glEnd();
}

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

void SetCursor(int value) {
  if (value >= CURSOR_NO_ITEM && value <= CURSOR_ITEM_USABLE)
    g_mode = value;
  else
    g_shape = value;
}

int CursorShape() { return g_shape; }
int CursorMode() { return g_mode; }

void DrawCursor(int x, int y) {
  const Quad quad = QuadOf(g_shape);
  glPushMatrix();
  glTranslated(x, GetSettings().height - y, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  // An item's icon that never loaded shows white; the engine's own cursor
  // slots hold their pictures from the start.
  if (g_shape >= CURSOR_ITEM_FIRST)
    BindSlotOrWhite(g_shape);
  else
    BindSlot(g_shape);
  DrawQuad(quad);
  if (g_mode == CURSOR_ITEM_USABLE) {
    // The glow: the picture added onto itself, then once more a pixel
    // larger on every side, so its outline shines.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawQuad(quad);
    DrawQuad({quad.left - 1, quad.right + 1, quad.bottom - 1, quad.top + 1});
  }
  glPopMatrix();
}

}  // namespace kestrum
