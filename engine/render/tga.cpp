/*
 * Decodes TGA files from a stream into a heap block of RGB, RGBA or grey bytes and hands that
 * block to a slot record. DecodeTga reads the twelve-byte header and dispatches on the image type
 * byte: type 2 goes to an uncompressed reader, types 10 and 11 to a run-length reader. Both
 * readers read width, height and depth, refuse depths they cannot order and sizes beyond the
 * caller's limit, and fill the record only on success. On any failure the block is freed and the
 * record keeps its previous fields.
 */
#include "engine/render/tga.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>


namespace kestrum {

namespace {

constexpr int kTypeTrueColour = 2;
constexpr int kTypeRleTrueColour = 10;
constexpr int kTypeRleGrey = 11;

struct TgaImage {
  int width;
  int height;
  int depth;
  int bytesPerPixel() const { return depth / 8; }
};

// The remaining header bytes after the first twelve: width, height, depth.
// Image ID, colour map and origin bits are not consulted: pixels are read
// from offset 18 and never flipped.
bool ReadGeometry(std::FILE* stream, TgaImage& image) {
  unsigned char rest[6];
  if (std::fread(rest, sizeof rest, 1, stream) != 1) return false;
  // These are little-endian 16-bit fields, so the bytes 0x00 0x04 give a width of 1024.
  image.width = rest[0] | rest[1] << 8;
  image.height = rest[2] | rest[3] << 8;
  image.depth = rest[4];
  return true;
}

bool Fits(const TgaImage& image, ImageLimit limit) {
  return image.width >= 1 && image.height >= 1 && image.width <= limit.width &&
         image.height <= limit.height;
}

void Deliver(TextureSlot& slot, const TgaImage& image, unsigned char* pixels) {
  slot.pixels = pixels;
  slot.width = image.width;
  slot.height = image.height;
  slot.bitsPerPixel = image.depth;
}

bool DecodeUncompressed(std::FILE* stream, TextureSlot& slot, ImageLimit limit) {
  TgaImage image;
  if (!ReadGeometry(stream, image)) return false;
  if (image.depth != 24 && image.depth != 32) return false;
  if (!Fits(image, limit)) return false;
  const int bpp = image.bytesPerPixel();
  // For example, 512 x 256 at 32 bits is 524,288 bytes.
  const std::size_t size = std::size_t(image.width) * std::size_t(image.height) * bpp;
  // With nothrow, a failed allocation becomes a failed decode rather than an exception.
  std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[size]);
  if (!pixels) return false;
  // A short file fails the decode, and the unique_ptr frees the block.
  if (std::fread(pixels.get(), 1, size, stream) != size) return false;
  // Stored B,G,R[,A] becomes R,G,B[,A].
  for (std::size_t i = 0; i < size; i += bpp) std::swap(pixels[i], pixels[i + 2]);
  Deliver(slot, image, pixels.release());
  return true;
}

bool DecodeRle(std::FILE* stream, TextureSlot& slot, ImageLimit limit) {
  TgaImage image;
  if (!ReadGeometry(stream, image)) return false;
  // Other depths would mis-order channels or leave a partial pixel.
  if (image.depth != 8 && image.depth != 24 && image.depth != 32) return false;
  if (!Fits(image, limit)) return false;
  const int bpp = image.bytesPerPixel();
  const std::size_t pixelCount = std::size_t(image.width) * std::size_t(image.height);
  std::unique_ptr<unsigned char[]> pixels(new (std::nothrow) unsigned char[pixelCount * bpp]);
  if (!pixels) return false;

  // Counts the pixels written so far. Every packet is checked against the pixels left, so a packet
  // running past the image fails the decode instead of writing beyond the block.
  std::size_t stored = 0;
  unsigned char pixel[4];
  // Stored B,G,R[,A] becomes R,G,B[,A]; grey bytes are copied as they are.
  auto store = [&](unsigned char* out) {
    if (bpp == 1) {
      out[0] = pixel[0];
      return;
    }
    out[0] = pixel[2];
    out[1] = pixel[1];
    out[2] = pixel[0];
    if (bpp == 4) out[3] = pixel[3];
  };
  while (stored < pixelCount) {
    int header = std::fgetc(stream);
    if (header == EOF) return false;
    // Below 128, a raw packet of header + 1 pixels follows, each read separately; for example,
    // header 5 means six stored pixels.
    if (header < 128) {
      const std::size_t count = std::size_t(header) + 1;
      if (count > pixelCount - stored) return false;
      for (std::size_t i = 0; i < count; ++i) {
        if (std::fread(pixel, bpp, 1, stream) != 1) return false;
        store(&pixels[(stored + i) * bpp]);
      }
      stored += count;
    } else {
      // From 128 up, one pixel repeats header - 127 times; for example, 0x83 (131) gives a run of
      // four.
      const std::size_t count = std::size_t(header) - 127;
      if (count > pixelCount - stored) return false;
      if (std::fread(pixel, bpp, 1, stream) != 1) return false;
      for (std::size_t i = 0; i < count; ++i) store(&pixels[(stored + i) * bpp]);
      stored += count;
    }
  }
  Deliver(slot, image, pixels.release());
  return true;
}

}  // namespace

bool DecodeTga(std::FILE* stream, TextureSlot& slot, ImageLimit limit) {
  unsigned char header[12];
  if (std::fread(header, sizeof header, 1, stream) != 1) return false;
  // Byte 2 of the header is the image type. The stream now sits at byte 12, where ReadGeometry
  // continues.
  switch (header[2]) {
    case kTypeTrueColour: return DecodeUncompressed(stream, slot, limit);
    case kTypeRleTrueColour:
    case kTypeRleGrey: return DecodeRle(stream, slot, limit);
    default: return false;
  }
}

}  // namespace kestrum
