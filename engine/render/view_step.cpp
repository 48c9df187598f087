#include "engine/render/view_step.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/ambience.h"
#include "engine/render/effects.h"
#include "engine/render/panorama.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

constexpr float kNightTint[4] = {0.1f, 0.1f, 0.5f, 0.5f};

// Lightning states 1-3: how much of the view is added again, and how far
// the flash then whitens it.
constexpr float kFlashGain[4] = {0, 0.25f, 0.5f, 0.75f};
constexpr float kFlashWhite[4] = {0, 0.05f, 0.15f, 0.2f};
// Between flashes the storm keeps the view at three quarters.
constexpr float kStormShade = 0.5f;

constexpr float kFlickerColour[3] = {1.0f, 0.75f, 0.5f};
constexpr float kFlickerAlpha[3] = {0.01f, 0.05f, 0.075f};
// The variant is a banked fire: about half as strong in each state, its
// brightest state cut most, so it glows rather than flares.
constexpr float kFlickerVariantCut[3] = {0.005f, 0.025f, 0.04f};
// The variant's view layer is redder than the plain flicker's, the colour
// of embers rather than flames.
constexpr float kFlickerVariantViewColour[3] = {1.0f, 0.55f, 0.3f};

void DrawView(const ViewSource& source) {
  if (source.picture_quad == nullptr)
    CallPanoramaList();
  else
    source.picture_quad(source.picture_slot);
}

void DrawWhite(const ViewSource& source) {
  if (source.picture_quad == nullptr)
    DrawBox(BOX_WHITE);
  else
    source.picture_quad(SLOT_WHITE);
}

void DrawMasks(const ViewSource& source) {
  if (source.picture_quad == nullptr) {
    CallMaskList();
    return;
  }
  const TextureSlot* mask = GetTextureSlot(source.mask_slot);
  source.picture_quad(mask != nullptr && mask->loaded ? source.mask_slot : SLOT_WHITE);
}

void DrawLightTint(const ViewSource& source) {
  const Colour tint = LightTint();
  if (tint.a <= 0.0f) return;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(tint.r, tint.g, tint.b, tint.a);
  DrawMasks(source);
}

void DrawLightning(const ViewSource& source) {
  const int state = Effects().lightning;
  if (state == 0) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(kStormShade, kStormShade, kStormShade, kStormShade);
    DrawView(source);
    return;
  }
  const float gain = kFlashGain[state];
  glBlendFunc(GL_ONE, GL_ONE);
  glColor4f(gain, gain, gain, gain);
  DrawView(source);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, kFlashWhite[state]);
  DrawWhite(source);
}

void DrawFlicker(const ViewSource& source, int k) {
  const float a = FlickerAlpha(Effects().flicker, k);
  const float* view_colour = k ? kFlickerVariantViewColour : kFlickerColour;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(kFlickerColour[0], kFlickerColour[1], kFlickerColour[2], a);
  DrawWhite(source);
  glColor4f(view_colour[0], view_colour[1], view_colour[2], a);
  DrawView(source);
}

}  // namespace

float FlickerAlpha(int state, int k) {
  if (state < 0 || state > 2) state = 0;
  return kFlickerAlpha[state] - kFlickerVariantCut[state] * float(k);
}

void DrawViewStep(const ViewSource& source) {
  const Settings& settings = GetSettings();
  const bool flickering = settings.flicker || settings.flicker_variant;
  DrawView(source);
  if (settings.night_tint) {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(kNightTint[0], kNightTint[1], kNightTint[2], kNightTint[3]);
    DrawView(source);
  } else if (settings.rain_effect && !flickering) {
    DrawLightning(source);
  } else {
    DrawLightTint(source);
  }
  if (flickering) DrawFlicker(source, settings.flicker_variant ? 1 : 0);
  glColor4f(1, 1, 1, 1);
}

}  // namespace kestrum
