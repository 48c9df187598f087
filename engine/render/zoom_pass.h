// The zoom view's draw step: behind a zoom with a mask the sky, overcast or
// rain in 3D; then in 2D the zoom picture as a picture quad through the
// view step (its light and weather over it, through the zoom's mask), the
// hot-spot rectangles outlined when the view shows them, gamma, then the
// cross-fade.
#pragma once

namespace kestrum {

struct FrameView;

void DrawZoomPass(const FrameView& view);

}  // namespace kestrum
