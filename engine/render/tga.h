// The engine's TGA decoder: uncompressed true-colour (type 2) and
// run-length encoded (types 10 and 11) images, delivered in stored row order.
#pragma once

#include <cstdio>

#include "engine/render/texture_slot.h"

namespace kestrum {

// Largest image the caller accepts; anything wider or taller is refused
// before a byte is allocated.
struct ImageLimit {
  int width;
  int height;
};

// Decodes from the stream's current position. On success the slot's
// pixels (a fresh heap block the caller frees with delete[]), width, height
// and bitsPerPixel are set; on failure the slot is untouched and nothing
// stays allocated. Never closes the stream.
bool DecodeTga(std::FILE* stream, TextureSlot& slot, ImageLimit limit);

}  // namespace kestrum
