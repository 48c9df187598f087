// Fuzz target: the JPEG path as a texture load takes it, libjpeg-turbo
// behind the engine's stream source and its error handling, on a stream over
// any bytes. Corrupt data must come back as a refusal (never a process exit
// or a jump into freed state), and a decoded image must fit the limit and
// the scratch buffer it was written into.
#include <cstdio>

#include "engine/render/jpeg.h"
#include "fuzz/fuzz_support.h"

namespace {

// A node face, the largest picture the engine decodes as JPEG.
constexpr kestrum::ImageLimit kLimit = {1280, 1280};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrum::fuzz::Broken;
  std::FILE* stream = kestrum::fuzz::OpenBytes(data, size);
  kestrum::TextureSlot slot{};
  bool decoded = kestrum::DecodeJpeg(stream, slot, kLimit);
  std::fclose(stream);
  if (!decoded) {
    if (slot.pixels != nullptr || slot.width != 0 || slot.height != 0)
      Broken("a refused image changed the slot");
    return 0;
  }
  if (slot.width < 1 || slot.height < 1 || slot.width > kLimit.width || slot.height > kLimit.height)
    Broken("decoded %d x %d, outside the limit", slot.width, slot.height);
  const std::size_t bytes = std::size_t(slot.width) * slot.height * 3;
  if (slot.pixels != kestrum::JpegScratch() || bytes > kestrum::kJpegScratchSize)
    Broken("decoded %d x %d outside the scratch buffer", slot.width, slot.height);
  kestrum::fuzz::Touch(slot.pixels, bytes);
  return 0;
}
