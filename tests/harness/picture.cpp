/*
 * Picture helpers for tests. SolidIcon builds a one-colour 64×64 image with alpha. Picture parses
 * a binary P6 image into packed RGB bytes and measures regions of it. ChangedShare compares two
 * pictures of the same size.
 */
#include "tests/harness/picture.h"

#include <cstdio>
#include <cstdlib>

namespace kestrum::test {

std::string SolidIcon(int r, int g, int b) {
  std::string bytes(18, '\0');
  bytes[2] = 2;  // uncompressed true colour
  bytes[12] = 64;
  bytes[14] = 64;
  bytes[16] = 32;
  bytes[17] = 0x28;  // top-left origin, 8 alpha bits
  // After the 18-byte header, each pixel is stored as blue, green, red, then an opaque alpha.
  for (int i = 0; i < 64 * 64; ++i) bytes += {char(b), char(g), char(r), char(0xFF)};
  return bytes;
}

Picture::Picture(const std::string& ppm) {
  int w = 0, h = 0, max = 0, offset = 0;
  // Any malformed header returns early with width and height still zero, which leaves the picture
  // empty.
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &w, &h, &max, &offset) != 3 || max != 255 || w <= 0 || h <= 0) return;
  // The + 1 skips the single whitespace byte that ends the header after the maximum value.
  const std::size_t start = std::size_t(offset) + 1;
  // The pixel data must fit exactly. For example, a 2×2 picture needs 12 bytes after the header.
  if (ppm.size() != start + std::size_t(w) * h * 3) return;
  width = w;
  height = h;
  rgb = ppm.substr(start);
}

Rgb Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
  const auto* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (std::size_t(y) * width + x) * 3;
  return {p[0], p[1], p[2]};
}

double Picture::Share(int x0, int y0, int x1, int y1, Rgb colour, int tolerance) const {
  return Share(x0, y0, x1, y1, [&](int r, int g, int b) {
    // Each channel must differ by strictly less than tolerance. With tolerance 10, a difference of
    // 10 does not match.
    return std::abs(r - colour.r) < tolerance && std::abs(g - colour.g) < tolerance &&
           std::abs(b - colour.b) < tolerance;
  });
}

Picture::Mean Picture::Average(int x0, int y0, int x1, int y1) const {
  Mean sum = {0, 0, 0};
  int n = 0;
  Share(x0, y0, x1, y1, [&](int r, int g, int b) {
    sum.r += r, sum.g += g, sum.b += b;
    ++n;
    return true;
  });
  // The averages use integer division. An empty region gives {0, 0, 0}.
  return n > 0 ? Mean{sum.r / n, sum.g / n, sum.b / n} : sum;
}

double ChangedShare(const Picture& a, const Picture& b) {
  // Returns -1 when the first picture is empty or the sizes differ, so callers can tell this case
  // apart from a share of 0.
  if (a.empty() || a.width != b.width || a.height != b.height) return -1;
  int changed = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      // A pixel counts as changed when its summed channel differences exceed 60. For example,
      // (100,100,100) against (121,121,121) gives 63, which counts.
      changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60 ? 1 : 0;
    }
  return double(changed) / (double(a.width) * a.height);
}

}  // namespace kestrum::test
