#include "engine/render/zoom_pass.h"

#include <GL/gl.h>

#include "engine/render/crossfade.h"
#include "engine/render/effect_layers.h"
#include "engine/render/frame.h"
#include "engine/render/gamma.h"
#include "engine/render/picture_quad.h"
#include "engine/render/textures.h"
#include "engine/render/view_step.h"

namespace kestrum {

void DrawZoomPass(const FrameView&) {
  // Behind a zoom with a mask, the sky, overcast or rain, as at a node.
  const bool behind = DrawEffectsBehindZoom();
  Begin2D();
  if (!behind) glBlendFunc(GL_ONE, GL_ZERO);
  glColor4f(1, 1, 1, 1);
  DrawViewStep(ViewSource{DrawPictureQuad, SLOT_ZOOM, SLOT_ZOOM_MASK});
  DrawGamma();
  DrawCrossFade();
  End2D();
}

}  // namespace kestrum
