/*
 * Maps a slot's picture onto a 2D quad whose size depends on the zoom picture's width.
 */
#include "engine/render/picture_quad.h"

#include <GL/gl.h>

#include "engine/render/textures.h"

namespace kestrum {

void DrawPictureQuad(int slot) {
  const TextureSlot* zoom = GetTextureSlot(SLOT_ZOOM);
  // A zoom picture 800 wide stretches every quad to 1312 by 1389; 1024 or wider gives 1024 by
  // 1024.
  const bool stretched = slot == SLOT_ZOOM_MASK || (zoom != nullptr && zoom->width < 1024);
  const int right = stretched ? 1312 : 1024;
  const int bottom = stretched ? -685 : -320;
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
