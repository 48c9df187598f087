#include "engine/render/effect_layers.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/ambience.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/picture_quad.h"
#include "engine/render/sky_mesh.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

bool SlotLoaded(int slot) {
  const TextureSlot* entry = GetTextureSlot(slot);
  return entry != nullptr && entry->loaded;
}

// The sky mesh with the slot's picture, its texture coordinates scaled and
// t moved on by `offset`.
void DrawMesh(int slot, float offset, float scale) {
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0, offset, 0);
  glScalef(scale, scale, 1);
  glMatrixMode(GL_MODELVIEW);
  BindSlot(slot);
  DrawSkyMesh();
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// Clouds hang as a dome over the eye, its rim below the horizon.
void PlaceClouds() {
  glPushMatrix();
  glTranslatef(0, -100, 0);
  glRotatef(270, 1, 0, 0);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void DrawSkyClouds() {
  const EffectTimers& timers = Effects();
  PlaceClouds();
  const float offsets[2] = {timers.cloud_offset, timers.second_cloud_offset};
  for (int layer = 0; layer < 2; ++layer) {
    if (!SlotLoaded(SLOT_CLOUDS1 + layer)) continue;
    const Colour colour = CloudColour(layer);
    glColor4f(colour.r, colour.g, colour.b, timers.sky_level[layer]);
    DrawMesh(SLOT_CLOUDS1 + layer, offsets[layer], 1);
  }
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
}

// Two half domes, facing left and right, with the rain picture tiled twice
// as densely as the clouds; under each dark streak the white box darkens. The rain slot is filled before the slots'
// loaded marks are cleared at start-up, so it is drawn whatever its mark
// says: without a picture it holds transparent black, which changes nothing.
void DrawRainLayer() {
  const float offset = Effects().rain_offset;
  glColor4f(1, 1, 1, 0.5f);
  glPushMatrix();
  glRotatef(270, 0, 90, 0);
  glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
  DrawMesh(SLOT_RAIN, offset, 2);
  glPopMatrix();
  glPushMatrix();
  glRotatef(270, 0, -90, 0);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  DrawMesh(SLOT_RAIN, offset, 2);
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
}

}  // namespace

void DrawCloudLayer() { DrawCloudLayer({1, 1, 1, 0.5f}); }

void DrawCloudLayer(const Colour& colour) {
  if (!SlotLoaded(SLOT_CLOUDS1)) return;
  PlaceClouds();
  glColor4f(colour.r, colour.g, colour.b, colour.a);
  DrawMesh(SLOT_CLOUDS1, Effects().cloud_offset, 1);
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
}

bool DrawEffectLayers(void (*draw_masks)(), const WindowRect* opening) {
  const Settings& settings = GetSettings();
  if (!settings.sky_effect && !settings.overcast_effect && !settings.rain_effect) return false;
  // Masks white all over hide the effect: the view alone is the same.
  if (opening != nullptr && opening->empty()) return false;
  if (opening != nullptr) {
    // The effect is drawn within the opening only; around it the buffer is
    // white, as white masks would leave it, so the view shows as it is.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(opening->x, opening->y, opening->width, opening->height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  GLenum mask_source = GL_SRC_COLOR;
  GLenum mask_destination = GL_ONE;
  glBlendFunc(GL_ONE, GL_ONE);
  if (settings.sky_effect) {
    if (SlotLoaded(SLOT_GRADIENT)) {
      const Colour sky = SkyColour();
      glColor4f(sky.r, sky.g, sky.b, sky.a);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      DrawBox(BOX_GRADIENT);
    }
    DrawSkyClouds();
  } else if (settings.overcast_effect) {
    glColor4f(0.25f, 0.25f, 0.25f, 1);
    DrawBox(BOX_WHITE);
    DrawCloudLayer();
    DrawCloudLayer();
  } else {
    glColor4f(1, 1, 1, 1);
    DrawBox(BOX_WHITE);
    DrawRainLayer();
    mask_source = GL_DST_COLOR;
  }
  glColor4f(1, 1, 1, 1);
  glBlendFunc(mask_source, mask_destination);
  draw_masks();
  glDisable(GL_SCISSOR_TEST);
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  return true;
}

bool DrawEffectsBehindZoom() {
  if (!SlotLoaded(SLOT_ZOOM_MASK)) return false;
  glPushMatrix();
  ApplyCamera();
  const bool drawn = DrawEffectLayers(
      [] {
        Begin2D();
        DrawPictureQuad(SLOT_ZOOM_MASK);
        End2D();
      },
      nullptr);
  glPopMatrix();
  return drawn;
}

}  // namespace kestrum
