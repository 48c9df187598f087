// The texture slot record and the fixed slot numbers. Every picture the
// engine shows goes into one numbered slot whose size and pixel format are
// fixed when the renderer starts; loading only refills it.
#pragma once

#include <cstdint>

namespace kestrum {

struct TextureSlot {
  std::uint32_t glName;
  // 1 after a successful upload, 0 after a failed one.
  std::int32_t loaded;
  // The last decode's pixels (TGA: heap block the uploader frees; JPEG: the
  // shared scratch buffer).
  unsigned char* pixels;
  std::int32_t bitsPerPixel;
  // Creation size, then the size of the last decoded image.
  std::int32_t width;
  std::int32_t height;
  // The texture's own side and bytes per pixel, kept from creation so that an
  // image larger than the texture is refused however small the last one was.
  std::int32_t textureSize;
  std::int32_t textureBytes;
};

enum : int {
  SLOT_FACE_FIRST = 0,    // node faces 1-6: slots 0-5
  SLOT_MASK_FIRST = 6,    // node effect masks 1-6: slots 6-11
  // The journal's pictures take three of the slots no other picture uses
  // (12 to 17, 45 to 55 and 63); 15-17, 45-55 and 63 stay free.
  SLOT_JOURNAL_PAGE = 12,          // the game's journal background
  SLOT_JOURNAL_FONT = 13,          // the game's journal font picture
  SLOT_JOURNAL_DEFAULT_PAGE = 14,  // the engine's parchment, journal_def.tga
  SLOT_CURSOR_ARROWS = 18,
  SLOT_CURSOR_FIRST = 19, // 19-23 default cursor images
  SLOT_CURSOR_LAST = 23,
  SLOT_FONT = 24,         // replaced by ksFont
  SLOT_FONT_DEFAULT = 25, // always the engine's own font
  SLOT_VIDEO = 26,
  SLOT_ZOOM = 27,
  SLOT_OVERLAY = 28,
  SLOT_LOGO = 29,
  SLOT_CLOUDS1 = 30,
  SLOT_CLOUDS2 = 31,
  SLOT_WHITE = 32,
  SLOT_TRANSPARENT = 33,
  SLOT_FADE_COPY = 34,
  SLOT_GAMMA_COPY = 35,
  SLOT_SPARE = 36,
  SLOT_RAIN = 37,
  SLOT_MENU = 38,
  SLOT_MENU_SMALL_FIRST = 39,  // 39-44
  SLOT_MENU_SMALL_LAST = 44,
  SLOT_ZOOM_MASK = 56,
  SLOT_WAIT_CURSOR = 57,  // 57-61 further cursor images
  SLOT_CURSOR_EXTRA_LAST = 61,
  SLOT_GRADIENT = 62,
  SLOT_SYSTEM_LAST = 64,
  SLOT_ICON_FIRST = 64,   // 64 + item number: inventory icons
  SLOT_LAST = 164,
};

constexpr int kSystemSlotCount = 128;
// Slots 65-164 map to world entries 1-100; entry 0 is never used.
constexpr int kWorldSlotCount = 101;

}  // namespace kestrum
