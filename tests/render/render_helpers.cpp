/*
 * Builds the pieces the render tests share: TGA and JPEG bytes made in memory (the JPEGs through
 * libjpeg's compressor), a stdio stream over a private copy of some bytes, and setup for a hidden
 * GL window. UseGl must run before any drawing, because it points the process at the test's folder
 * and resets the settings and the resource archive. NodeFrame, ReadPixel and ReadTexture then draw
 * a frame and read the results back from GL.
 */
#include "tests/render/render_helpers.h"

#include <GL/gl.h>
#include <SDL.h>
#include <jpeglib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/base/settings.h"
#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/textures.h"
#include "engine/world/world.h"
#include "resource/lookup.h"
#include "tests/harness/process.h"

namespace kestrum::test {

Bytes MakeTga(int type, int width, int height, int depth, const Bytes& body, int id_length,
              int descriptor) {
  // The 18-byte header holds the ID length, a colour-map type of 0, the image type, five
  // colour-map bytes and four origin bytes set to zero, the width and height as little-endian
  // 16-bit values, then the depth and the descriptor.
  Bytes tga = {static_cast<unsigned char>(id_length),
               0,
               static_cast<unsigned char>(type),
               0, 0, 0, 0, 0,
               0, 0, 0, 0,
               static_cast<unsigned char>(width & 0xFF),
               static_cast<unsigned char>(width >> 8),
               static_cast<unsigned char>(height & 0xFF),
               static_cast<unsigned char>(height >> 8),
               static_cast<unsigned char>(depth),
               static_cast<unsigned char>(descriptor)};
  // The body is appended as given, so any ID field counted by id_length must come at the start of
  // body.
  for (unsigned char byte : body) tga.push_back(byte);
  return tga;
}

Bytes MakeJpeg(int width, int height, int components,
               const std::function<int(int, int, int)>& pixel, int quality) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and sets its size; the bytes are copied into a vector
  // before the buffer is released with std::free.
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = components;
  // Any component count other than 1 or 3 is treated as CMYK.
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // jpeg_set_defaults chooses the stored colour space from in_color_space, so that field must be
  // set first.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(std::size_t(width) * components);
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) row[std::size_t(x) * components + c] = pixel(x, y, c);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  Bytes jpeg(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return jpeg;
}

Bytes SolidJpeg(int width, int height, int r, int g, int b) {
  const int rgb[3] = {r, g, b};
  // The lambda captures rgb by reference, which is safe to rely on here because MakeJpeg uses the
  // lambda only before returning.
  return MakeJpeg(width, height, 3, [&](int, int, int c) { return rgb[c]; });
}

// The bytes are copied into bytes_ so the stream's storage lives as long as this object; bytes_
// must not be resized after fmemopen, or file_ would read freed memory.
MemoryStream::MemoryStream(const Bytes& bytes) : bytes_(bytes) {
  // fmemopen refuses a zero-sized buffer; an empty stream is one byte long
  // with the position already at its end.
  if (bytes_.empty()) {
    bytes_.push_back(0);
    file_ = fmemopen(bytes_.data(), 1, "rb");
    // Reading the single padding byte moves the position to the end, so the first read by a
    // decoder hits end-of-file, as it would for an empty file.
    std::fgetc(file_);
  } else {
    file_ = fmemopen(bytes_.data(), bytes_.size(), "rb");
  }
}

MemoryStream::~MemoryStream() {
  // The check guards against an fmemopen call that returned null.
  if (file_ != nullptr) std::fclose(file_);
}

void WriteBytes(const GameFolder& folder, const std::string& name, const Bytes& bytes) {
  folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

void UseGl(const GameFolder& folder) {
  // The window and context are made only on the first call and stay current for the whole program;
  // later calls only reset the engine state.
  static SDL_Window* window = nullptr;
  if (window == nullptr) {
    // Software GL on the virtual display lets pixel read-backs run without a real screen.
    setenv("DISPLAY", VirtualDisplay().c_str(), 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("render test", 0, 0, 1024, 768,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) throw std::runtime_error(SDL_GetError());
    if (SDL_GL_CreateContext(window) == nullptr) throw std::runtime_error(SDL_GetError());
  }
  // The process changes into the folder so that relative file names, such as the log, resolve
  // there.
  if (chdir(folder.path().c_str()) != 0) throw std::runtime_error("chdir failed");
  // Any renderer left by an earlier test is destroyed before the settings are reset under it.
  DestroyRenderer();
  ApplySettingsDefaults();
  SetSettingField(&Settings::log, 1);
  SetSettingField(&Settings::width, 1024);
  SetSettingField(&Settings::height, 768);
  CloseArchive();
  OpenArchive((folder.path() + "/").c_str(), "", false);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
}

void NodeFrame() {
  AdvanceCrossFade();
  StepView(NODE_VIEW);
  FrameView view = CurrentFrameView();
  // The state is forced to the node view, whatever the current state is, so the panorama pass is
  // drawn.
  view.state = NODE_VIEW;
  DrawFrame(view);
}

Rgba ReadPixel(int x, int y) {
  unsigned char p[4] = {};
  glReadBuffer(GL_BACK);
  // With an alignment of 1, the single RGBA pixel is written into the 4-byte array with no row
  // padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

Bytes ReadTexture(int slot) {
  const TextureSlot* entry = GetTextureSlot(slot);
  // Textures are square, textureSize on a side, at 4 bytes per texel.
  Bytes texels(std::size_t(entry->textureSize) * entry->textureSize * 4);
  glBindTexture(GL_TEXTURE_2D, entry->glName);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  return texels;
}

std::vector<std::string> TakeLog(const GameFolder& folder) {
  std::vector<std::string> messages = LogMessages(folder.Read("kestrum.log"));
  // Truncating the log means the next call returns only the lines written after this one.
  std::ofstream(folder.File("kestrum.log"), std::ios::trunc);
  return messages;
}

}  // namespace kestrum::test
