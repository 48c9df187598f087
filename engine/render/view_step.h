// The view step: draws the view (the node's panorama box, or a picture quad
// in the zoom, overlay and video passes) with the light over it: the night
// tint; or the ambience's light tint through the masks; or, in a rain storm
// without firelight, the lightning; then the firelight flicker. It reads the
// switches, the effect timers and the colours, and changes nothing but GL
// state. Main thread.
#pragma once

namespace kestrum {

// What the view step draws.
struct ViewSource {
  // Draws the quad of a picture slot in 2D; null for the node's box, drawn
  // in 3D from its display lists.
  void (*picture_quad)(int slot) = nullptr;
  int picture_slot = 0;
  // The picture's mask when it has one and it is loaded; otherwise the
  // white slot stands in. Unused for the node, which has its mask box.
  int mask_slot = -1;
};

// The first drawing of the view uses the blend the caller set: the effect
// layers leave one that multiplies what is under it; over black, adding
// (GL_ONE, GL_ONE) draws the view as it is.
void DrawViewStep(const ViewSource& source);

// The warm layer's strength in each flicker state: 0.01, 0.05, 0.075, less
// under the variant (k = 1).
float FlickerAlpha(int state, int k);

}  // namespace kestrum
