/*
 * Turns a top-first RGB pixel buffer into TGA, BMP or binary PPM bytes in memory, choosing the
 * format from the path's suffix, then writes them to the file in one call. WriteImageFile checks
 * the arguments, picks an encoder, and opens, writes and closes the file. Any failure is logged
 * and returns false. The TGA and BMP encoders share the little-endian Put16 and Put32 helpers for
 * their header fields.
 */
#include "engine/platform/screenshot.h"

#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/log.h"

namespace kestrum {

namespace {

bool EndsWith(const char* path, const char* suffix) {
  std::size_t n = std::strlen(path), m = std::strlen(suffix);
  // The n >= m test keeps a path shorter than the suffix from being read before its start;
  // strcasecmp lets ".TGA" match too.
  return n >= m && strcasecmp(path + n - m, suffix) == 0;
}

// Little-endian, low byte first; only the low 16 bits of value are kept.
void Put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Uncompressed true-colour TGA, rows stored from the top.
std::vector<std::uint8_t> EncodeTga(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // The 12-byte TGA header has no ID, no colour map, image type 2 (uncompressed true colour) and a
  // zero origin.
  std::vector<std::uint8_t> out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(out, static_cast<std::uint32_t>(width));
  Put16(out, static_cast<std::uint32_t>(height));
  out.push_back(24);
  // Bit 5 of the descriptor sets a top-left origin, which matches the buffer's top-first rows.
  out.push_back(0x20);
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    // TGA stores each pixel as BGR, so red and blue swap places.
    out.push_back(rgb[i + 2]);
    out.push_back(rgb[i + 1]);
    out.push_back(rgb[i]);
  }
  return out;
}

// 24-bit BMP: rows from the bottom, each padded to four bytes.
std::vector<std::uint8_t> EncodeBmp(int width, int height, const std::vector<std::uint8_t>& rgb) {
  // Rounds the row up to four bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
  std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  std::size_t pixels = row * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> out = {'B', 'M'};
  // The 54 bytes are the 14-byte file header plus the 40-byte info header.
  Put32(out, static_cast<std::uint32_t>(54 + pixels));
  Put32(out, 0);
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, 24);
  // Compression none, and the image size, resolutions and palette counts all zero.
  for (int i = 0; i < 6; ++i) Put32(out, 0);
  // A positive height marks the BMP as bottom-up, so the source rows are walked from the last to
  // the first.
  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* src = rgb.data() + static_cast<std::size_t>(y) * width * 3;
    for (int x = 0; x < width; ++x) {
      out.push_back(src[3 * x + 2]);
      out.push_back(src[3 * x + 1]);
      out.push_back(src[3 * x]);
    }
    for (std::size_t pad = static_cast<std::size_t>(width) * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> EncodePpm(int width, int height, const std::vector<std::uint8_t>& rgb) {
  char header[64];
  // The header is "P6", the size and a maximum of 255; PPM keeps RGB order and top-first rows, so
  // the pixels are appended unchanged.
  int n = std::snprintf(header, sizeof header, "P6\n%d %d\n255\n", width, height);
  std::vector<std::uint8_t> out(header, header + n);
  out.insert(out.end(), rgb.begin(), rgb.end());
  return out;
}

}  // namespace

bool WriteImageFile(const char* path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  // The 65535 limit fits TGA's 16-bit size fields, and the size check keeps every encoder within
  // the buffer.
  if (path == nullptr || path[0] == '\0' || width <= 0 || height <= 0 || width > 65535 ||
      height > 65535 || rgb.size() != static_cast<std::size_t>(width) * height * 3) {
    Log(LOG_MAIN, "WARNING | WriteImageFile : nothing to write to '%s'", path ? path : "");
    return false;
  }
  // Any other suffix, ".ppm" or none, gives PPM.
  std::vector<std::uint8_t> bytes = EndsWith(path, ".tga")   ? EncodeTga(width, height, rgb)
                                    : EndsWith(path, ".bmp") ? EncodeBmp(width, height, rgb)
                                                             : EncodePpm(width, height, rgb);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) {
    Log(LOG_MAIN, "WARNING | WriteImageFile : cannot write '%s': %s", path, std::strerror(errno));
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose runs even after a short write so the handle is released; a failed close also counts,
  // because buffered bytes may fail to flush there.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) Log(LOG_MAIN, "WARNING | WriteImageFile : cannot write '%s'", path);
  return ok;
}

}  // namespace kestrum
