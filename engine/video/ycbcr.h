// Colour conversion of decoded video frames: Y'CbCr (BT.601, studio range,
// as Theora codes it) to packed 8-bit RGB, for every chroma layout the
// decoder gives. Needs no window, GL or sound device.
#pragma once

#include <theora/codec.h>

namespace kestrum {

// The shown part of a frame, in luma samples from the frame's top-left.
struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// Whether the planes hold every sample the picture needs in that layout
// (4:2:0, 4:2:2 or 4:4:4); ConvertToRgb refuses anything else.
bool PictureFits(const th_ycbcr_buffer planes, th_pixel_fmt format, const PictureRect& picture);

// Writes the picture as RGB rows, top row first, `rgb_stride` bytes apart
// (at least 3 x width). Chroma is taken from the sample covering each luma
// sample, so odd offsets and odd sizes keep their colours in place. Returns
// false, writing nothing, when PictureFits does.
bool ConvertToRgb(const th_ycbcr_buffer planes, th_pixel_fmt format, const PictureRect& picture,
                  unsigned char* rgb, int rgb_stride);

}  // namespace kestrum
