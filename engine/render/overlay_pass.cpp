/*
 * Draws the overlay view by first running the previous state's pass beneath it, then blending the
 * overlay picture over that in 2D.
 */
#include "engine/render/overlay_pass.h"

#include <GL/gl.h>

#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/picture_quad.h"
#include "engine/render/textures.h"
#include "engine/render/view_step.h"
#include "engine/world/world.h"

namespace kestrum {

void DrawOverlayPass(const FrameView& view) {
  {
    // Its scope closes before the overlay is drawn, so the deferral covers only the view
    // underneath.
    CrossFadeDeferred fade_on_top;
    FrameView under = view;
    under.state = view.previous_state;
    // An overlay is never drawn under itself.
    if (under.state != OVERLAY_VIEW)
      if (StatePass pass = GetStatePass(under.state)) pass(under);
  }
  Begin2D();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  DrawViewStep(ViewSource{DrawPictureQuad, SLOT_OVERLAY, -1});
  DrawCrossFade();
  End2D();
}

}  // namespace kestrum
