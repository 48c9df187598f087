// The JPEG decoder over libjpeg, tuned for speed (fast integer transform,
// plain upsampling). DecodeJpeg writes into one process-wide scratch buffer
// sized for a 1280 x 1280 colour face, so its image must be uploaded before
// the next one is decoded; DecodeJpegInto writes into the caller's buffer and
// may run on any thread, several at once.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/render/tga.h"
#include "engine/render/texture_slot.h"

namespace kestrum {

constexpr std::size_t kJpegScratchSize = 1280 * 1280 * 3;
// A face as four bytes per pixel (RGB and a filler byte), which textures
// take in without repacking.
constexpr std::size_t kJpegRgbxSize = 1280 * 1280 * 4;

// Allocated once when the renderer starts; kept until the process ends.
void AllocateJpegScratch();
unsigned char* JpegScratch();

// Decodes from the stream's current position into the scratch buffer as
// 3-byte RGB rows, top row first; greyscale files are expanded to RGB. On
// success the slot's pixels, width and height are set (bitsPerPixel is left
// alone). Corrupt or unsupported data, an image larger than `limit` or than
// the scratch buffer is refused with false and the slot untouched; libjpeg's
// message goes to the IMAGE log. A file cut short is completed with an
// end-of-image marker, as libjpeg's own file reader does.
bool DecodeJpeg(std::FILE* stream, TextureSlot& slot, ImageLimit limit);

// Where DecodeJpegInto writes: `pixel_bytes` 3 gives RGB rows, 4 RGBX rows
// (the fourth byte 255).
struct JpegBuffer {
  unsigned char* data;
  std::size_t capacity;
  int pixel_bytes;
};

// The same into the caller's buffer, touching nothing shared: libjpeg's
// message goes into `message` for the caller to log.
bool DecodeJpegInto(std::FILE* stream, const JpegBuffer& buffer, TextureSlot& slot, ImageLimit limit,
                    std::string& message);

}  // namespace kestrum
