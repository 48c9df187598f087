// The zoom view's draw step: the zoom picture as a picture quad, then the
// cross-fade, in 2D.
#pragma once

namespace kestrum {

struct FrameView;

void DrawZoomPass(const FrameView& view);

}  // namespace kestrum
