#include "tests/harness/picture.h"

#include <cstdio>

namespace kestrum::test {

Picture::Picture(const std::string& ppm) {
  int max = 0, offset = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width_, &height_, &max, &offset) != 3) return;
  const std::size_t start = std::size_t(offset) + 1;
  if (width_ <= 0 || height_ <= 0 || ppm.size() != start + std::size_t(width_) * height_ * 3) return;
  rgb_ = ppm.substr(start);
}

Rgb Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(rgb_.data()) + (std::size_t(y) * width_ + x) * 3;
  return {p[0], p[1], p[2]};
}

double Picture::Share(int x0, int y0, int x1, int y1, Rgb colour, int tolerance) const {
  int passed = 0, total = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const Rgb p = At(x, y);
      passed += std::abs(p.r - colour.r) < tolerance && std::abs(p.g - colour.g) < tolerance &&
                        std::abs(p.b - colour.b) < tolerance
                    ? 1
                    : 0;
      ++total;
    }
  return total > 0 ? double(passed) / total : 0;
}

}  // namespace kestrum::test
