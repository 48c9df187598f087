#include "engine/render/font.h"

#include <GL/gl.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

// Lists 0-15 stand for the row above the picture; lists 16-271 are the 256
// cells, so DrawText's list base is the first list + 16.
constexpr int kFontListCount = 272;
// Main thread. Made at renderer start, released at its end; the name is set
// by ksFont.
GLuint g_font_base = 0;
char g_font_name[48] = "font_def.tga";

}  // namespace

void BuildFontLists() {
  if (g_font_base != 0) return;
  g_font_base = glGenLists(kFontListCount);
  if (g_font_base == 0) return;
  constexpr float kCell = 1.0f / 16.0f;
  for (int i = 0; i < kFontListCount; ++i) {
    // Texture row 0 is the picture's top row, so a cell's bottom edge has
    // the larger t and list i shows the cell one row above row i / 16.
    const float u = float(i % 16) / 16.0f;
    const float v = float(i / 16) / 16.0f;
    glNewList(g_font_base + i, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(u, v);
    glVertex2i(0, 0);
    glTexCoord2f(u + kCell, v);
    glVertex2i(16, 0);
    glTexCoord2f(u + kCell, v - kCell);
    glVertex2i(16, 16);
    glTexCoord2f(u, v - kCell);
    glVertex2i(0, 16);
    glEnd();
    glTranslated(10, 0, 0);
    glEndList();
  }
}

void DeleteFontLists() {
  if (g_font_base != 0) glDeleteLists(g_font_base, kFontListCount);
  g_font_base = 0;
}

void DrawText(int x, int y, int font_slot, const char* format, ...) {
  if (format == nullptr || g_font_base == 0) return;
  char text[kTextLimit + 1];
  va_list args;
  va_start(args, format);
  int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (length <= 0) return;
  if (length > kTextLimit) length = kTextLimit;

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  BindSlot(font_slot);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(x, GetSettings().height - y, 0);
  glPushAttrib(GL_LIST_BIT);
  glListBase(g_font_base + 16);
  glCallLists(length, GL_UNSIGNED_BYTE, text);
  glPopAttrib();
  glPopMatrix();
}

void SetFont(const char* name) {
  CopyText(g_font_name, name);
  LoadTexture(SLOT_FONT, g_font_name);
}

const char* FontName() { return g_font_name; }

void RestoreFont(const char* name) {
  const TextureSlot* slot = GetTextureSlot(SLOT_FONT);
  if (name != nullptr && std::strcmp(name, g_font_name) == 0 && slot != nullptr && slot->loaded != 0) return;
  SetFont(name);
}

}  // namespace kestrum
