// The texture slot tables: creation at renderer start, image loads into
// existing textures, and release at shutdown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/jpeg.h"
#include "engine/render/texture_slot.h"

namespace kestrum {

// The record of slot 0-164 (0-64 system table, 65-164 world table); null
// for any other number.
TextureSlot* GetTextureSlot(int slot);

// Whether the GL_EXTENSIONS string holds `word` as a whole blank-separated
// word; an empty word or one containing a blank never matches.
bool HasExtensionWord(const char* extensions, const char* word);

// Capability flags recorded by InitRenderer.
bool EdgeClampSupported();
bool NpotSupported();

// GL state, capability checks, display lists, font lists and the JPEG
// scratch buffer. Needs a current GL context.
void InitRenderer();
// Creates slot's texture of size x size with 1-4 bytes per pixel: white for
// slot 32 (and world slot 96), black otherwise.
void CreateTexture(int slot, int size, int bytes_per_pixel);
void CreateAllTextures();
void CreateLateTextures();

// The engine's own pictures from kestrum.res (game folder first, then
// beside the program): logo, both fonts, the cursors, the busy cursor, the
// rain and the journal's parchment. The game's lookup is opened afterwards
// by the caller.
void LoadDefaultTextures();
// Whether the journal's parchment loaded from kestrum.res. Its slot's own
// flag cannot tell: creating the remaining textures afterwards clears the
// flags of every system slot.
bool DefaultJournalPageLoaded();

// JPEG or TGA by the media type the lookup reports. A failed JPEG logs
// "WARNING | LoadTexture : texture %s not loaded" (except black.jpg, which
// loads as black without a file); a failed TGA logs nothing.
void LoadTexture(int slot, const char* name);
// LoadTexture in two halves, for pictures decoded side by side: the decode
// (any thread; it reads only its bytes and writes only its result) and the
// upload with its log lines (main thread).
struct DecodedPicture {
  std::int32_t type = 0;  // the media type the lookup gave the name
  bool decoded = false;
  // The slot's record with the decode's size and pixels (a TGA's are a heap
  // block the upload frees; a JPEG's lie in the caller's buffer).
  TextureSlot image{};
  std::string message;  // the decoder's complaint, logged by the upload
  int pixel_bytes = 3;  // of a JPEG's pixels: RGB, or RGBX
};
// Decodes a picture's whole file for a slot whose record is `target` (a
// copy taken on the main thread). JPEGs go into `jpeg_buffer`, which must
// outlive the upload.
DecodedPicture DecodePicture(const TextureSlot& target, const unsigned char* bytes, std::size_t size,
                             std::int32_t type, const JpegBuffer& jpeg_buffer);
void UploadPicture(int slot, const char* name, DecodedPicture& picture);

// TGA only, system slots only; a failure is logged.
void LoadMenu(int slot, const char* name);
// Fills the slot's current image area with zero bytes.
void ClearTexture(int slot);
// Puts width x height pixels of the texture's own format (packed rows, top
// row first) into its top-left corner and marks the slot loaded: how
// pictures made by the engine itself, such as video frames, reach a slot.
// False, changing nothing, when they do not fit.
bool UploadPixels(int slot, const unsigned char* pixels, int width, int height);
// Binds the slot's texture, or the white slot when the slot is not loaded.
void BindSlotOrWhite(int slot);
void BindSlot(int slot);

// Releases every GL object of the renderer.
void DestroyRenderer();

}  // namespace kestrum
