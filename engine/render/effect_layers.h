// The effect layers: the sky (a colour-cycling gradient box under two
// fading cloud layers), the overcast sky (a grey box under a double cloud
// layer) and the rain, each seen through the view's masks, and the cloud
// layer behind menus and the journal. All are drawn in 3D with the caller's
// projection and camera; they read the effect timers and colours and change
// nothing but GL state. A layer whose picture is missing shows nothing.
#pragma once

#include "engine/render/ambience.h"
#include "engine/render/panorama.h"

namespace kestrum {

// The layer of the first effect switched on (sky_effect, overcast_effect,
// rain_effect), combined with the masks that `draw_masks` draws (white where
// the view is solid, black where the layer shows through); afterwards the
// blend makes the view drawn next multiply what is in the buffer. Given an
// `opening` (where the masks are not white), only that is drawn and the
// rest of the view is left white, as the masks would leave it; without one
// the layers cover the view. Returns false, drawing nothing, when no effect
// is on or the opening is empty.
bool DrawEffectLayers(void (*draw_masks)(), const WindowRect* opening);

// The zoom's effect layers: when the zoom's mask is loaded, the layers
// drawn in 3D with the camera applied and combined through the mask's
// picture quad, as the node's are through its mask box; afterwards the blend
// makes the zoom picture drawn next (in 2D) multiply them. Returns false,
// drawing nothing, when no effect is on or the zoom has no mask.
bool DrawEffectsBehindZoom();

// One cloud layer (slot 30, half transparent) on the sky mesh.
void DrawCloudLayer();
// The same in a colour of the caller's (the menu's clouds take the
// clouds' ambience colour).
void DrawCloudLayer(const Colour& colour);

}  // namespace kestrum
