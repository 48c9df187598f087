// The node view's draw step: the effect layer seen through the masks (the
// panorama then multiplies it), the panorama through the view step with its
// light effects, the hot-spot quads when the view shows them,
// then in 2D gamma and the cross-fade.
#pragma once

namespace kestrum {

struct FrameView;

void DrawNodePass(const FrameView& view);

}  // namespace kestrum
