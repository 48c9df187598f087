// The picture quad: how a flat picture (a zoom, the overlay, a video frame,
// a zoom's mask) covers the screen, in 2D with s and t from 0 at the
// picture's top-left corner. Every flat view draws through here, so the two
// size rules live in one place.
#pragma once

namespace kestrum {

enum class QuadSpan {
  // By the zoom slot's picture width (for overlays too): a picture below
  // 1024 wide spans (0, 704) to (1312, -685), a wider one (0, 704) to
  // (1024, -320).
  ByZoomWidth,
  // Always (0, 704) to (1312, -685), as the zoom mask is drawn.
  Wide,
};

// Draws the slot's picture (the white slot when it is not loaded) with the
// blend function and colour already set; needs Begin2D.
void DrawPictureQuad(int slot, QuadSpan span = QuadSpan::ByZoomWidth);

}  // namespace kestrum
