/*
 * Draws the node view in a fixed order: camera, additive effect layers limited to the mask
 * opening, panorama, optional hot spots, then 2D gamma and cross-fade.
 */
#include "engine/render/node_pass.h"

#include <GL/gl.h>

#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/effect_layers.h"
#include "engine/render/frame.h"
#include "engine/render/gamma.h"
#include "engine/render/panorama.h"
#include "engine/render/view_step.h"

namespace kestrum {

void DrawNodePass(const FrameView& view) {
  ApplyCamera();
  glBlendFunc(GL_ONE, GL_ONE);
  // Computed after ApplyCamera, since it projects with the current matrices.
  const WindowRect opening = MaskOpeningOnScreen();
  DrawEffectLayers(CallMaskList, &opening);
  DrawViewStep(ViewSource{});
  if (view.hot_spots_shown) DrawHotSpots();
  Begin2D();
  DrawGamma();
  DrawCrossFade();
  End2D();
}

}  // namespace kestrum
