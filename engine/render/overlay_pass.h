// The overlay view's draw step: the view the overlay was opened over (the
// node, zoom or inventory pass of the previous state), the overlay picture
// blended over it by its alpha through the view step, then the cross-fade
// over both, so an overlay fades in and out like any other view.
#pragma once

namespace kestrum {

struct FrameView;

void DrawOverlayPass(const FrameView& view);

}  // namespace kestrum
