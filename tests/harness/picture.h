// A binary PPM (as ksScreenshot writes it) read back for pixel checks.
#pragma once

#include <cstdlib>
#include <string>

namespace kestrum::test {

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  // Empty when the bytes are no binary PPM.
  explicit Picture(const std::string& ppm);
  bool empty() const { return rgb_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // The pixel at (x, y), y from the top; black outside the picture.
  Rgb At(int x, int y) const;
  // The share of pixels in the rectangle (y from the top, bounds included)
  // within `tolerance` of the colour in every channel.
  double Share(int x0, int y0, int x1, int y1, Rgb colour, int tolerance = 40) const;

 private:
  int width_ = 0, height_ = 0;
  std::string rgb_;
};

}  // namespace kestrum::test
