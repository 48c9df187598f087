// Fuzz target: the TGA decoder on a stream over any bytes. A decoded image
// fits the limit, has a depth the uploader knows, and every one of its
// pixels lies in the block it was given; a refused one leaves nothing behind.
#include <cstdio>
#include <cstring>

#include "engine/render/tga.h"
#include "fuzz/fuzz_support.h"

namespace {

// The largest texture a slot is ever created with.
constexpr kestrum::ImageLimit kLimit = {2048, 2048};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrum::fuzz::Broken;
  std::FILE* stream = kestrum::fuzz::OpenBytes(data, size);
  kestrum::TextureSlot slot;
  std::memset(&slot, 0, sizeof slot);
  bool decoded = kestrum::DecodeTga(stream, slot, kLimit);
  std::fclose(stream);
  if (!decoded) {
    if (slot.pixels != nullptr) Broken("a refused image left pixels behind");
    return 0;
  }
  if (slot.width < 1 || slot.height < 1 || slot.width > kLimit.width || slot.height > kLimit.height)
    Broken("decoded %d x %d, outside the limit", slot.width, slot.height);
  if (slot.bitsPerPixel != 8 && slot.bitsPerPixel != 24 && slot.bitsPerPixel != 32)
    Broken("decoded a depth of %d", slot.bitsPerPixel);
  // Reading every byte lets the address sanitizer check the block's size.
  const std::size_t bytes = std::size_t(slot.width) * slot.height * (slot.bitsPerPixel / 8);
  kestrum::fuzz::Touch(slot.pixels, bytes);
  delete[] slot.pixels;
  return 0;
}
