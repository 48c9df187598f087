// The node view's draw step: the panorama around the camera, the hot-spot
// quads (visible only with hot_spot_display), then in 2D the cross-fade.
#pragma once

namespace kestrum {

struct FrameView;

void DrawNodePass(const FrameView& view);

}  // namespace kestrum
