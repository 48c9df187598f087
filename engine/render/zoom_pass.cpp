#include "engine/render/zoom_pass.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/crossfade.h"
#include "engine/render/effect_layers.h"
#include "engine/render/frame.h"
#include "engine/render/gamma.h"
#include "engine/render/picture_quad.h"
#include "engine/render/textures.h"
#include "engine/render/view_step.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// The rectangles of the current zoom's enabled objects outlined in cyan,
// where the pointer finds them; needs Begin2D.
void DrawZoomHotSpots() {
  const ZoomRecord& zoom = GetCurrZoom();
  const float height = float(GetSettings().height);
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_LINE_BIT);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ZERO);
  glColor3f(0.5f, 1.0f, 1.0f);
  glLineWidth(2);
  for (int i = 1; i <= zoom.object_count && i < kObjectCapacity; ++i) {
    const ObjectRecord& object = RecordOf<ObjectRecord>(zoom.zoom_objects[i]);
    if (!object.enabled) continue;
    const float left = float(object.x) * kZoomUnitScale, right = float(object.x + object.width) * kZoomUnitScale;
    const float top = height - float(object.y) * kZoomUnitScale;
    const float bottom = height - float(object.y + object.height) * kZoomUnitScale;
    glBegin(GL_LINE_LOOP);
    glVertex2f(left + 1, bottom + 1);
    glVertex2f(right - 1, bottom + 1);
    glVertex2f(right - 1, top - 1);
    glVertex2f(left + 1, top - 1);
    glEnd();
  }
  glPopAttrib();
}

}  // namespace

void DrawZoomPass(const FrameView& view) {
  // Behind a zoom with a mask, the sky, overcast or rain, as at a node.
  const bool behind = DrawEffectsBehindZoom();
  Begin2D();
  if (!behind) glBlendFunc(GL_ONE, GL_ZERO);
  glColor4f(1, 1, 1, 1);
  DrawViewStep(ViewSource{DrawPictureQuad, SLOT_ZOOM, SLOT_ZOOM_MASK});
  if (view.hot_spots_shown) DrawZoomHotSpots();
  DrawGamma();
  DrawCrossFade();
  End2D();
}

}  // namespace kestrum
