/*
 * Reads the engine's seven menu pictures as raw bytes and a media type once at start-up, and later
 * decodes one on demand into its menu texture slot. KeepEngineMenuPictures must run first; until
 * it has, LoadEngineMenuPicture finds empty bytes and returns false.
 */
#include "engine/render/menu_pictures.h"

#include <cstdint>
#include <vector>

#include "engine/render/jpeg.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

constexpr const char* kNames[kEngineMenuPictures] = {
    "menu_panel.tga", "menu_resume.tga", "menu_new.tga", "menu_settings.tga",
    "menu_load.tga",  "menu_save.tga",   "menu_quit.tga",
};

struct Kept {
  std::vector<unsigned char> bytes;
  std::int32_t type = 0;
};
// Filled at start-up, read when the menu opens. Main thread.
Kept g_kept[kEngineMenuPictures];

}  // namespace

const char* EngineMenuPictureName(int index) {
  return index >= 0 && index < kEngineMenuPictures ? kNames[index] : "";
}

void KeepEngineMenuPictures() {
  for (int i = 0; i < kEngineMenuPictures; ++i) LoadResource(kNames[i], &g_kept[i].bytes, &g_kept[i].type);
}

bool LoadEngineMenuPicture(int index) {
  if (index < 0 || index >= kEngineMenuPictures) return false;
  const int slot = SLOT_MENU + index;
  const TextureSlot* entry = GetTextureSlot(slot);
  const Kept& kept = g_kept[index];
  // A slot without a GL texture, or a picture whose read left no bytes, cannot load.
  if (entry == nullptr || entry->glName == 0 || kept.bytes.empty()) return false;
  // TGA pictures need no JPEG buffer.
  DecodedPicture picture =
      DecodePicture(*entry, kept.bytes.data(), kept.bytes.size(), kept.type, JpegBuffer{nullptr, 0, 3});
  UploadPicture(slot, kNames[index], picture);
  // Success is read from the slot after the upload, so a picture that did not decode reports
  // false.
  return GetTextureSlot(slot)->loaded != 0;
}

}  // namespace kestrum
