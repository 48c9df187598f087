// The JPEG decoder over libjpeg, tuned for speed (fast integer transform,
// plain upsampling). Output goes into one process-wide scratch buffer sized
// for a 1280 x 1280 colour face, so a decoded image must be uploaded before
// the next one is decoded.
#pragma once

#include <cstddef>
#include <cstdio>

#include "engine/render/tga.h"
#include "engine/render/texture_slot.h"

namespace kestrum {

constexpr std::size_t kJpegScratchSize = 1280 * 1280 * 3;

// Allocated once when the renderer starts; kept until the process ends.
void AllocateJpegScratch();
const unsigned char* JpegScratch();

// Decodes from the stream's current position into the scratch buffer as
// 3-byte RGB rows, top row first; greyscale files are expanded to RGB. On
// success the slot's pixels, width and height are set (bitsPerPixel is left
// alone). Corrupt or unsupported data, an image larger than `limit` or than
// the scratch buffer is refused with false and the slot untouched; libjpeg's
// message goes to the IMAGE log. A file cut short is completed with an
// end-of-image marker, as libjpeg's own file reader does.
bool DecodeJpeg(std::FILE* stream, TextureSlot& slot, ImageLimit limit);

}  // namespace kestrum
