// Colour conversion of synthetic frames: known colours in 2 x 2 blocks
// aligned to the frame, read back through odd picture offsets and sizes in
// every chroma layout, with rows stored top-down and bottom-up.
#include "engine/video/ycbcr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace kestrum {
namespace {

struct Rgb {
  int r, g, b;
};

const Rgb kPalette[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255},
                        {0, 0, 0},   {255, 255, 0}, {40, 160, 220}, {128, 128, 128}};

// The BT.601 studio-range coding of a colour.
void Encode(const Rgb& c, int* y, int* cb, int* cr) {
  const double r = c.r / 255.0, g = c.g / 255.0, b = c.b / 255.0;
  *y = int(std::lround(16 + 65.481 * r + 128.553 * g + 24.966 * b));
  *cb = int(std::lround(128 - 37.797 * r - 74.203 * g + 112.0 * b));
  *cr = int(std::lround(128 + 112.0 * r - 93.786 * g - 18.214 * b));
}

// The colour of the 2 x 2 block holding frame sample (x, y).
const Rgb& BlockColour(int x, int y) { return kPalette[((x / 2) * 3 + (y / 2) * 5) % 8]; }

// A 32 x 24 frame in one layout; `bottom_up` stores the rows in reverse
// with negative strides, as an encoder may.
struct Frame {
  std::vector<unsigned char> storage[3];
  th_ycbcr_buffer planes;

  Frame(th_pixel_fmt format, bool bottom_up) {
    const int width = 32, height = 24;
    const int cw = format == TH_PF_444 ? width : width / 2;
    const int ch = format == TH_PF_420 ? height / 2 : height;
    const int xs = width / cw, ys = height / ch;
    for (int p = 0; p < 3; ++p) {
      const int w = p == 0 ? width : cw, h = p == 0 ? height : ch;
      storage[p].assign(std::size_t(w) * h, 0);
      planes[p].width = w;
      planes[p].height = h;
      planes[p].stride = bottom_up ? -w : w;
      planes[p].data = bottom_up ? storage[p].data() + std::size_t(h - 1) * w : storage[p].data();
      for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
          int y, cb, cr;
          const int lx = p == 0 ? col : col * xs, ly = p == 0 ? row : row * ys;
          Encode(BlockColour(lx, ly), &y, &cb, &cr);
          planes[p].data[std::ptrdiff_t(row) * planes[p].stride + col] =
              static_cast<unsigned char>(p == 0 ? y : p == 1 ? cb : cr);
        }
    }
  }
};

TEST(YCbCrTest, EveryLayoutKeepsColoursInPlaceThroughOddOffsetsAndSizes) {
  const th_pixel_fmt formats[] = {TH_PF_420, TH_PF_422, TH_PF_444};
  const PictureRect pictures[] = {{0, 0, 32, 24}, {3, 1, 17, 9}, {1, 5, 31, 19}};
  for (th_pixel_fmt format : formats) {
    for (bool bottom_up : {false, true}) {
      Frame frame(format, bottom_up);
      for (const PictureRect& pic : pictures) {
        SCOPED_TRACE(testing::Message() << "format " << format << (bottom_up ? " bottom-up" : "")
                                        << " picture " << pic.x << "," << pic.y << " " << pic.width << "x"
                                        << pic.height);
        const int stride = pic.width * 3 + 5;  // rows need not be packed
        std::vector<unsigned char> rgb(std::size_t(stride) * pic.height + 1, 0xAB);
        ASSERT_TRUE(ConvertToRgb(frame.planes, format, pic, rgb.data(), stride));
        int worst = 0;
        for (int y = 0; y < pic.height; ++y)
          for (int x = 0; x < pic.width; ++x) {
            const Rgb& want = BlockColour(pic.x + x, pic.y + y);
            const unsigned char* got = &rgb[std::size_t(y) * stride + 3 * x];
            worst = std::max({worst, std::abs(got[0] - want.r), std::abs(got[1] - want.g),
                              std::abs(got[2] - want.b)});
          }
        EXPECT_LE(worst, 2);
        // Row padding and the byte after the last row are left alone.
        EXPECT_EQ(rgb[3 * std::size_t(pic.width)], 0xAB);
        EXPECT_EQ(rgb.back(), 0xAB);
      }
    }
  }
}

TEST(YCbCrTest, PicturesOutsideThePlanesAreRefused) {
  Frame frame(TH_PF_420, false);
  unsigned char rgb[64 * 64 * 3];
  const PictureRect outside[] = {{1, 0, 32, 24}, {0, 1, 32, 24}, {-1, 0, 4, 4}, {0, 0, 0, 4}, {40, 0, 2, 2}};
  for (const PictureRect& pic : outside)
    EXPECT_FALSE(ConvertToRgb(frame.planes, TH_PF_420, pic, rgb, 64 * 3)) << pic.x << "," << pic.y;
  // A chroma plane too small for the layout it claims.
  frame.planes[1].height = 11;
  EXPECT_FALSE(ConvertToRgb(frame.planes, TH_PF_420, {0, 0, 32, 24}, rgb, 64 * 3));
  EXPECT_TRUE(ConvertToRgb(frame.planes, TH_PF_420, {0, 0, 32, 22}, rgb, 64 * 3));
  EXPECT_FALSE(ConvertToRgb(frame.planes, TH_PF_RSVD, {0, 0, 2, 2}, rgb, 64 * 3));
  EXPECT_FALSE(ConvertToRgb(frame.planes, TH_PF_420, {0, 0, 32, 2}, rgb, 32 * 3 - 1));
}

}  // namespace
}  // namespace kestrum
