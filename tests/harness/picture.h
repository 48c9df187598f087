// Pictures for the tests that run the real program: a solid icon written
// into a game folder, and a binary PPM (a grab of the window or what
// ksScreenshot writes) read back for pixel checks. Rectangles are in pixels,
// y from the top, bounds included, and clipped to the picture.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace kestrum::test {

struct Rgb {
  int r, g, b;
};

// A 64 x 64 TGA of one colour, its rows from the top.
std::string SolidIcon(int r, int g, int b);

// Empty when the bytes are no binary PPM.
struct Picture {
  int width = 0, height = 0;
  std::string rgb;
  Picture() = default;
  explicit Picture(const std::string& ppm);
  bool empty() const { return rgb.empty(); }
  // The pixel at (x, y); black outside the picture.
  Rgb At(int x, int y) const;

  // The share of pixels in the rectangle that pass the test.
  template <class Test>
  double Share(int x0, int y0, int x1, int y1, Test test) const {
    int passed = 0, total = 0;
    for (int y = std::max(y0, 0); y <= y1 && y < height; ++y)
      for (int x = std::max(x0, 0); x <= x1 && x < width; ++x) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (std::size_t(y) * width + x) * 3;
        passed += test(int(p[0]), int(p[1]), int(p[2])) ? 1 : 0;
        ++total;
      }
    return total > 0 ? double(passed) / total : 0;
  }
  // The share of pixels in the rectangle within `tolerance` of the colour in
  // every channel.
  double Share(int x0, int y0, int x1, int y1, Rgb colour, int tolerance = 40) const;

  struct Mean {
    double r, g, b;
  };
  // The mean colour of the rectangle.
  Mean Average(int x0, int y0, int x1, int y1) const;
};

// The share of pixels that differ clearly (by more than 60 over the three
// channels) between two pictures of one size; -1 when they cannot be
// compared.
double ChangedShare(const Picture& a, const Picture& b);

}  // namespace kestrum::test
