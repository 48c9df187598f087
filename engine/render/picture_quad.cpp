#include "engine/render/picture_quad.h"

#include <GL/gl.h>

#include "engine/render/textures.h"

namespace kestrum {

void DrawPictureQuad(int slot, QuadSpan span) {
  const TextureSlot* zoom = GetTextureSlot(SLOT_ZOOM);
  const bool narrow = span == QuadSpan::Wide || (zoom != nullptr && zoom->width < 1024);
  const int right = narrow ? 1312 : 1024;
  const int bottom = narrow ? -685 : -320;
  BindSlotOrWhite(slot);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2i(0, 704);
  glTexCoord2f(1, 0);
  glVertex2i(right, 704);
  glTexCoord2f(1, 1);
  glVertex2i(right, bottom);
  glTexCoord2f(0, 1);
  glVertex2i(0, bottom);
  glEnd();
}

}  // namespace kestrum
