/*
 * Keeps the renderer's texture slots in two fixed tables of GL texture records; each texture is
 * created once at a fixed size and pixel format and is afterwards only refilled with
 * glTexSubImage2D. InitRenderer sets GL state and records extension flags that CreateTexture later
 * reads, so it must run before any slot is created. CreateAllTextures and CreateLateTextures then
 * make the textures, and LoadDefaultTextures fills the engine's own pictures. A load is a decode
 * followed by an upload: LoadTexture does both on the main thread, while DecodePicture and
 * UploadPicture split them so the decode can run elsewhere. DestroyRenderer deletes the textures
 * and zeroes the records, after which loads into those slots do nothing.
 */
#include "engine/render/textures.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/render/font.h"
#include "engine/render/jpeg.h"
#include "engine/render/media.h"
#include "engine/render/menu_pictures.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/panorama.h"
#include "engine/render/sky_mesh.h"
#include "engine/render/tga.h"

#ifndef GL_CLAMP_TO_EDGE
// The OpenGL 1.2 value, for headers that stop at OpenGL 1.1.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace kestrum {

namespace {

// Main thread, like the GL context: the slots are created at renderer start
// and filled by loads; the capabilities are read once at renderer start.
TextureSlot g_system[kSystemSlotCount];
// Index 0 is never used, because slot 64 lives in g_system; slot 65 maps to index 1 and slot 164
// to index 100.
TextureSlot g_world[kWorldSlotCount];
// Read by CreateTexture to choose the wrap mode, so it only has meaning for textures created after
// InitRenderer.
bool g_edge_clamp = false;
bool g_npot = false;
// Set by LoadDefaultTextures; read by the journal's pass.
bool g_journal_default_page = false;

struct PixelFormat {
  GLint internal;
  GLenum external;
};

// Maps a byte count to the internal format that glTexImage2D gets and the client format used for
// uploads. Any count outside 1-4 gives {0, 0}, which every caller treats as a refusal.
PixelFormat FormatOf(int bytes_per_pixel) {
  switch (bytes_per_pixel) {
    case 1: return {GL_LUMINANCE8, GL_LUMINANCE};
    case 2: return {GL_RGB4, GL_RGB};
    case 3: return {GL_RGB8, GL_RGB};
    case 4: return {GL_RGBA8, GL_RGBA};
    default: return {0, 0};
  }
}

// Table entry index: the slot itself in the system table, slot - 64 in the
// world table. Entries 32 (white) and 30, 31, 37 (repeating) are chosen by
// index in either table.
int EntryIndex(int slot) { return slot <= SLOT_SYSTEM_LAST ? slot : slot - SLOT_SYSTEM_LAST; }

// Refuses an image the texture cannot hold instead of letting the upload
// fail or read outside the pixels.
bool FitsTexture(const TextureSlot& slot) {
  // Compares the last decode's size with the side fixed at creation, never with the previous
  // image's size.
  return slot.width >= 1 && slot.height >= 1 && slot.width <= slot.textureSize &&
         slot.height <= slot.textureSize;
}

void Upload(const TextureSlot& slot, GLenum format, const unsigned char* pixels) {
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, slot.width, slot.height, format, GL_UNSIGNED_BYTE,
                  pixels);
}

// Uploads a decoded TGA in the format of its depth and frees its pixels.
bool UploadTga(TextureSlot& slot) {
  // Taking ownership first frees the TGA block on every path, including the refusal below, and
  // leaves no stale pointer in the record.
  std::unique_ptr<unsigned char[]> pixels(slot.pixels);
  slot.pixels = nullptr;
  // A 24-bit TGA gives 3 bytes and GL_RGB, a 32-bit one gives 4 bytes and GL_RGBA, and an 8-bit
  // one gives 1 byte and GL_LUMINANCE.
  const GLenum format = FormatOf(slot.bitsPerPixel / 8).external;
  if (format == 0 || !FitsTexture(slot)) return false;
  Upload(slot, format, pixels.get());
  return true;
}

void UploadBlack(TextureSlot& slot) {
  // Clamped so that a record left with a zero or oversized size by an earlier decode still
  // produces a valid sub-image.
  slot.width = std::clamp(slot.width, 1, slot.textureSize);
  slot.height = std::clamp(slot.height, 1, slot.textureSize);
  // Three zero bytes per pixel, to match the GL_RGB upload below.
  std::vector<unsigned char> zeros(std::size_t(slot.width) * slot.height * 3);
  Upload(slot, GL_RGB, zeros.data());
}

// The slot's fields a decode may replace, as they stand before it.
DecodedPicture PictureFor(const TextureSlot& entry) {
  DecodedPicture picture;
  // The decoders read textureSize from this copy for their limit and write size, depth and pixels
  // into it; the slot itself stays untouched until the upload.
  picture.image = entry;
  picture.image.pixels = nullptr;
  return picture;
}

// Decodes from a stream positioned at the picture: JPEGs into `jpeg_buffer`,
// TGAs into a heap block of their own.
void DecodeStream(std::FILE* stream, bool tga_only, const JpegBuffer& jpeg_buffer, DecodedPicture& picture) {
  // The limit is square: an image must fit the texture side in both directions, so 1025 x 16 is
  // refused by a 1024 texture.
  const ImageLimit limit = {picture.image.textureSize, picture.image.textureSize};
  if (stream == nullptr) return;
  // Records whether the buffer holds 3 or 4 bytes per pixel, so that the upload can choose GL_RGB
  // or GL_RGBA.
  picture.pixel_bytes = jpeg_buffer.pixel_bytes;
  // With tga_only, every stream is read as a TGA whatever type the lookup reported. Any other type
  // leaves decoded false.
  if (picture.type == MEDIA_JPEG && !tga_only)
    picture.decoded = DecodeJpegInto(stream, jpeg_buffer, picture.image, limit, picture.message);
  else if (picture.type == MEDIA_TGA || tga_only)
    picture.decoded = DecodeTga(stream, picture.image, limit);
}

// Decodes the resource while holding the lookup (other threads share its
// stream), and lets go of it before the upload.
DecodedPicture DecodeResource(const TextureSlot& entry, const char* name, bool tga_only) {
  AllocateJpegScratch();
  DecodedPicture picture = PictureFor(entry);
  // The reader lives until this function returns, so the lookup is held only for the decode.
  MediaReader reader(name);
  picture.type = reader.type();
  // The shared scratch buffer, at 3 bytes per pixel.
  DecodeStream(reader.stream(), tga_only, {JpegScratch(), kJpegScratchSize, 3}, picture);
  return picture;
}

// Takes a decode's size and pixels into the slot record.
void TakeImage(TextureSlot& entry, const DecodedPicture& picture) {
  entry.width = picture.image.width;
  entry.height = picture.image.height;
  entry.bitsPerPixel = picture.image.bitsPerPixel;
  entry.pixels = picture.image.pixels;
}

}  // namespace

DecodedPicture DecodePicture(const TextureSlot& target, const unsigned char* bytes, std::size_t size,
                             std::int32_t type, const JpegBuffer& jpeg_buffer) {
  // Every early return below leaves decoded false, which the upload treats as a failed load.
  DecodedPicture picture = PictureFor(target);
  picture.type = type;
  if (bytes == nullptr || size == 0) return picture;
  // A read-only stream over the bytes, so both decoders read as from a file.
  std::FILE* stream = fmemopen(const_cast<unsigned char*>(bytes), size, "rb");
  if (stream == nullptr) return picture;
  // tga_only is false here, so the type passed in picks the decoder.
  DecodeStream(stream, false, jpeg_buffer, picture);
  std::fclose(stream);
  return picture;
}

// Logs the decoder's message first. For a JPEG it then takes the pixels, or falls back to black
// for black.jpg; for a TGA it takes and uploads the heap block. Any other type changes nothing,
// not even the loaded flag.
void UploadPicture(int slot, const char* name, DecodedPicture& picture) {
  TextureSlot* entry = GetTextureSlot(slot);
  if (!picture.message.empty()) Log(LOG_IMAGE, "%s", picture.message.c_str());
  if (entry == nullptr || entry->glName == 0) {
    // With no texture, nothing can take ownership, so a decoded TGA's heap block is freed here;
    // JPEG pixels belong to the caller's buffer.
    if (picture.decoded && picture.type == MEDIA_TGA) delete[] picture.image.pixels;
    return;
  }
  if (name == nullptr) name = "";
  // Both uploads below write to whichever texture is bound, so the bind must come before either of
  // them.
  glBindTexture(GL_TEXTURE_2D, entry->glName);
  if (picture.type == MEDIA_JPEG) {
    if (picture.decoded) {
      TakeImage(*entry, picture);
      // The JPEG pixels stay in the caller's buffer, and the record's pointer refers to that
      // buffer after the upload.
      Upload(*entry, picture.pixel_bytes == 4 ? GL_RGBA : GL_RGB, entry->pixels);
      entry->loaded = 1;
    } else if (std::strcmp(name, "black.jpg") == 0) {
      // A plain black view never needs a file.
      UploadBlack(*entry);
      entry->loaded = 1;
    } else {
      Log(LOG_RENDER, "WARNING | LoadTexture : texture %s not loaded", name);
      entry->loaded = 0;
    }
  } else if (picture.type == MEDIA_TGA) {
    if (picture.decoded) TakeImage(*entry, picture);
    // TakeImage has to come first, because UploadTga reads size and depth from the record and
    // frees the pixels it finds there. A failed TGA logs nothing, unlike the JPEG branch.
    entry->loaded = picture.decoded && UploadTga(*entry) ? 1 : 0;
  }
  // Ownership has passed on: TGA pixels are already freed and JPEG pixels sit in the caller's
  // buffer, so the picture keeps no pointer to them.
  picture.image.pixels = nullptr;
}

TextureSlot* GetTextureSlot(int slot) {
  if (slot < 0 || slot > SLOT_LAST) return nullptr;
  if (slot <= SLOT_SYSTEM_LAST) return &g_system[slot];
  return &g_world[slot - SLOT_SYSTEM_LAST];
}

bool HasExtensionWord(const char* extensions, const char* word) {
  if (extensions == nullptr || word == nullptr || *word == '\0' || std::strchr(word, ' '))
    return false;
  const std::size_t length = std::strlen(word);
  // Each hit is checked for a blank or the string's edge on both sides. In "GL_EXT_bgra_x
  // GL_EXT_bgra", the first hit fails because '_' follows it; the search resumes past that hit,
  // and the second one, after a blank and at the end of the string, matches.
  for (const char* at = extensions; (at = std::strstr(at, word)) != nullptr; at += length) {
    bool starts = at == extensions || at[-1] == ' ';
    bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

bool EdgeClampSupported() { return g_edge_clamp; }
bool NpotSupported() { return g_npot; }

void InitRenderer() {
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Rows of 3-byte pixels are packed; the default alignment of 4 would read
  // past the end of odd-width images.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  // glGetString needs a current context. A null result makes every check below false.
  const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  g_edge_clamp = HasExtensionWord(extensions, "GL_ARB_texture_border_clamp");
  if (!g_edge_clamp) Log(LOG_RENDER, "WARNING: Clamp-to-edge not supported!");
  if (!HasExtensionWord(extensions, "GL_EXT_bgra"))
    Log(LOG_RENDER, "WARNING: Inverted RGB not supported!");
  g_npot = HasExtensionWord(extensions, "GL_ARB_texture_non_power_of_two");
  if (!g_npot) {
    Log(LOG_RENDER, "WARNING: Non-power-of-two textures not supported!");
    // Without non-power-of-two support, the face size setting becomes 2048, which is the size
    // CreateAllTextures reads for slots 0-5.
    SetSettingField(&Settings::face_size, 2048);
  }

  // Quality also picks the filter in CreateTexture: a nonzero value means linear filtering and the
  // nicest smoothing hints.
  const bool high = GetSettings().quality != 0;
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glHint(GL_LINE_SMOOTH_HINT, high ? GL_NICEST : GL_FASTEST);
  glHint(GL_POINT_SMOOTH_HINT, high ? GL_NICEST : GL_FASTEST);
  glHint(GL_POLYGON_SMOOTH_HINT, high ? GL_NICEST : GL_FASTEST);
  glHint(GL_FOG_HINT, GL_FASTEST);

  ReserveNodeLists();
  BuildFontLists();
  AllocateJpegScratch();
  const SkyMeshShape& sky = kSkyMeshShape;
  // The dome's display list is compiled here, which is one reason this function needs the context
  // to be current.
  BuildSkyMesh(sky.radius, sky.step_theta, sky.step_phi, sky.tile_u, sky.tile_v);
  SetDebugOverlay(false);
}

// Allocates the GL texture at its final size with initial content, so later loads only use
// glTexSubImage2D within it. An unusable slot, a size below 1 or a byte count outside 1-4 leaves
// the record untouched.
void CreateTexture(int slot, int size, int bytes_per_pixel) {
  TextureSlot* entry = GetTextureSlot(slot);
  const PixelFormat format = FormatOf(bytes_per_pixel);
  if (entry == nullptr || size < 1 || format.internal == 0) return;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const int index = EntryIndex(slot);
  // For example, size 32 at 4 bytes gives 4096 bytes, all 0xFF for the white slot and zero
  // everywhere else.
  std::vector<unsigned char> content(std::size_t(size) * size * bytes_per_pixel,
                                     index == SLOT_WHITE ? 0xFF : 0x00);
  *entry = TextureSlot{};
  entry->glName = name;
  entry->bitsPerPixel = bytes_per_pixel * 8;
  entry->width = entry->height = entry->textureSize = size;
  entry->textureBytes = bytes_per_pixel;
  glTexImage2D(GL_TEXTURE_2D, 0, format.internal, size, size, 0, format.external,
               GL_UNSIGNED_BYTE, content.data());
  const GLint filter = GetSettings().quality != 0 ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // The cloud and rain textures are tiled across the sky mesh, whose texture coordinates run past
  // 1, so they repeat; every other texture clamps.
  const bool repeat = index == SLOT_CLOUDS1 || index == SLOT_CLOUDS2 || index == SLOT_RAIN;
  const GLint wrap = repeat ? GL_REPEAT : g_edge_clamp ? GL_CLAMP_TO_EDGE : GL_CLAMP;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void CreateAllTextures() {
  const Settings& settings = GetSettings();
  // The flags are cleared explicitly because CreateTexture leaves a record unchanged when it
  // refuses, for example when a size setting is below 1.
  for (TextureSlot& entry : g_system) entry.loaded = 0;
  // Slots 64-164 cover the last system entry and the whole world table, each created at small_size
  // with 4 bytes per pixel.
  for (int slot = SLOT_ICON_FIRST; slot <= SLOT_LAST; ++slot) {
    GetTextureSlot(slot)->loaded = 0;
    CreateTexture(slot, settings.small_size, 4);
  }
  Log(LOG_RENDER, "Creating node textures...");
  for (int slot : {1, 0, 5, 4, 2, 3}) CreateTexture(slot, settings.face_size, 3);
  Log(LOG_RENDER, "Creating node masks...");
  for (int slot : {7, 6, 11, 10, 8, 9}) CreateTexture(slot, settings.mask_size, 1);
  Log(LOG_RENDER, "Creating all the rest...");
  CreateTexture(SLOT_VIDEO, settings.image_size, 3);
  CreateTexture(SLOT_ZOOM, settings.image_size, 3);
  CreateTexture(SLOT_ZOOM_MASK, settings.mask_size, 3);
  CreateTexture(SLOT_OVERLAY, settings.image_size, 4);
  CreateTexture(SLOT_WHITE, 32, 4);
  CreateTexture(SLOT_TRANSPARENT, 32, 4);
  CreateTexture(SLOT_FADE_COPY, settings.image_size, 3);
  CreateTexture(SLOT_GAMMA_COPY, settings.image_size, 3);
  CreateTexture(SLOT_SPARE, 64, 3);
  CreateTexture(SLOT_CLOUDS1, settings.cloud_size, 4);
  CreateTexture(SLOT_CLOUDS2, settings.cloud_size, 4);
  CreateTexture(SLOT_GRADIENT, 256, 4);
  // These are the only loads here, and they need their slots created just above.
  LoadTexture(SLOT_CLOUDS1, "clouds1.tga");
  LoadTexture(SLOT_CLOUDS2, "clouds2.tga");
  LoadTexture(SLOT_GRADIENT, "gradient.tga");
  CreateTexture(SLOT_MENU, 512, 4);
  for (int slot = SLOT_MENU_SMALL_FIRST; slot <= SLOT_MENU_SMALL_LAST; ++slot)
    CreateTexture(slot, 128, 4);
  Log(LOG_RENDER, "Done!");
}

void CreateLateTextures() {
  const Settings& settings = GetSettings();
  CreateTexture(SLOT_LOGO, settings.image_size, 4);
  for (int slot = SLOT_CURSOR_ARROWS; slot <= SLOT_CURSOR_LAST; ++slot)
    CreateTexture(slot, settings.cursor_size, 4);
  for (int slot = SLOT_WAIT_CURSOR; slot <= SLOT_CURSOR_EXTRA_LAST; ++slot)
    CreateTexture(slot, settings.cursor_size, 4);
  CreateTexture(SLOT_RAIN, settings.cloud_size / 2, 4);
  CreateTexture(SLOT_FONT, 512, 4);
  CreateTexture(SLOT_FONT_DEFAULT, 512, 4);
  // Journal pages are window pictures: 1024 x 768 for the usual window.
  const int page_size = std::max(1024, int(settings.image_size));
  CreateTexture(SLOT_JOURNAL_PAGE, page_size, 4);
  CreateTexture(SLOT_JOURNAL_DEFAULT_PAGE, 1024, 4);
  CreateTexture(SLOT_JOURNAL_FONT, 512, 4);
}

void LoadDefaultTextures() {
  // Every load below runs while the engine's archive is open, and the archive is closed before
  // returning.
  OpenEngineArchive();
  LoadTexture(SLOT_LOGO, "ks_logo.tga");
  LoadTexture(SLOT_FONT, "font_def.tga");
  LoadTexture(SLOT_FONT_DEFAULT, "font_def.tga");
  for (int slot = SLOT_CURSOR_FIRST; slot <= SLOT_CURSOR_LAST; ++slot)
    LoadTexture(slot, "cursor_def.tga");
  LoadTexture(SLOT_WAIT_CURSOR, "wait_def.tga");
  LoadTexture(SLOT_RAIN, "rain_def.tga");
  LoadTexture(SLOT_JOURNAL_DEFAULT_PAGE, "journal_def.tga");
  g_journal_default_page = GetTextureSlot(SLOT_JOURNAL_DEFAULT_PAGE)->loaded != 0;
  KeepEngineMenuPictures();
  CloseArchive();
}

bool DefaultJournalPageLoaded() { return g_journal_default_page; }

void LoadTexture(int slot, const char* name) {
  TextureSlot* entry = GetTextureSlot(slot);
  if (entry == nullptr || entry->glName == 0) return;
  // An empty name, rather than null, reaches the lookup and the log line.
  if (name == nullptr) name = "";
  DecodedPicture picture = DecodeResource(*entry, name, false);
  UploadPicture(slot, name, picture);
}

// Works like LoadTexture, but always decodes as a TGA and logs every failure, including one whose
// lookup type was not TGA.
void LoadMenu(int slot, const char* name) {
  if (slot < 0 || slot > SLOT_SYSTEM_LAST) return;
  TextureSlot& entry = g_system[slot];
  if (entry.glName == 0) return;
  if (name == nullptr) name = "";
  DecodedPicture picture = DecodeResource(entry, name, true);
  if (!picture.message.empty()) Log(LOG_IMAGE, "%s", picture.message.c_str());
  glBindTexture(GL_TEXTURE_2D, entry.glName);
  // Same order as in UploadPicture: the record must hold size, depth and pixels before UploadTga
  // reads and frees them.
  if (picture.decoded) TakeImage(entry, picture);
  if (picture.decoded && UploadTga(entry)) {
    entry.loaded = 1;
  } else {
    Log(LOG_RENDER, "WARNING | LoadMenu : texture %s not loaded", name);
    entry.loaded = 0;
  }
}

void ClearTexture(int slot) {
  if (slot < 0 || slot > SLOT_SYSTEM_LAST) return;
  TextureSlot& entry = g_system[slot];
  // Bytes per pixel come from the last image's depth, so the zeros match what the slot holds now;
  // for example, 1024 x 512 at 24 bits clears 1,572,864 bytes.
  const PixelFormat format = FormatOf(entry.bitsPerPixel / 8);
  if (entry.glName == 0 || format.external == 0) return;
  entry.width = std::clamp(entry.width, 1, entry.textureSize);
  entry.height = std::clamp(entry.height, 1, entry.textureSize);
  std::vector<unsigned char> zeros(std::size_t(entry.width) * entry.height *
                                   (entry.bitsPerPixel / 8));
  glBindTexture(GL_TEXTURE_2D, entry.glName);
  Upload(entry, format.external, zeros.data());
}

bool UploadPixels(int slot, const unsigned char* pixels, int width, int height) {
  TextureSlot* entry = GetTextureSlot(slot);
  if (entry == nullptr || entry->glName == 0 || pixels == nullptr) return false;
  // The format comes from the byte count fixed at creation, not from the last decode. bitsPerPixel
  // is reset to match, so a later ClearTexture clears in that same format.
  const PixelFormat format = FormatOf(entry->textureBytes);
  // Checked before any field changes, so a refused call leaves the record as it was.
  if (format.external == 0 || width < 1 || height < 1 || width > entry->textureSize ||
      height > entry->textureSize)
    return false;
  entry->width = width;
  entry->height = height;
  entry->bitsPerPixel = entry->textureBytes * 8;
  glBindTexture(GL_TEXTURE_2D, entry->glName);
  Upload(*entry, format.external, pixels);
  entry->loaded = 1;
  return true;
}

void BindSlot(int slot) {
  // An out-of-range number binds nothing, and a slot with no texture binds name 0.
  if (const TextureSlot* entry = GetTextureSlot(slot)) glBindTexture(GL_TEXTURE_2D, entry->glName);
}

void BindSlotOrWhite(int slot) {
  const TextureSlot* entry = GetTextureSlot(slot);
  // An out-of-range slot also falls back to white.
  BindSlot(entry != nullptr && entry->loaded ? slot : SLOT_WHITE);
}

void DestroyRenderer() {
  for (TextureSlot& entry : g_system) {
    if (entry.glName != 0) glDeleteTextures(1, &entry.glName);
    // Zeroing glName makes later LoadTexture, LoadMenu, ClearTexture and UploadPixels calls on
    // this slot return without touching GL.
    entry = TextureSlot{};
  }
  for (TextureSlot& entry : g_world) {
    if (entry.glName != 0) glDeleteTextures(1, &entry.glName);
    entry = TextureSlot{};
  }
  DeleteNodeLists();
  DeleteFontLists();
  FreeSkyMesh();
}

}  // namespace kestrum
