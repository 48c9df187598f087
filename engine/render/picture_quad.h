// The picture quad: how a flat picture (a zoom, the overlay, a video frame,
// a zoom's mask) covers the screen, in 2D with s and t from 0 at the
// picture's top-left corner. Every flat view draws through here, so the two
// size rules live in one place.
#pragma once

namespace kestrum {

// Draws the slot's picture (the white slot when it is not loaded) with the
// blend function and colour already set; needs Begin2D. The quad spans
// (0, 704) to (1312, -685) when the zoom slot's picture (for every picture,
// overlays too) is below 1024 wide, and (0, 704) to (1024, -320) otherwise;
// the zoom mask always takes the first span.
void DrawPictureQuad(int slot);

// A zoom object's rectangle is given in the zoom picture's 800 x 600 units;
// on screen (window pixels, y from the top) each unit is this many pixels.
constexpr float kZoomUnitScale = 1.28f;

}  // namespace kestrum
