// Shared pieces of the render tests: crafted TGA and JPEG bytes, a memory
// stream, a hidden GL window, and loose media files for the lookup.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/harness/game_folder.h"

namespace kestrum::test {

using Bytes = std::vector<unsigned char>;

// An 18-byte TGA header followed by `body`.
Bytes MakeTga(int type, int width, int height, int depth, const Bytes& body,
              int id_length = 0, int descriptor = 0);
// A JPEG of width x height with 1 (grey), 3 (RGB) or 4 (CMYK) components,
// each pixel from `pixel(x, y, component)`.
Bytes MakeJpeg(int width, int height, int components,
               const std::function<int(int, int, int)>& pixel, int quality = 95);
// A solid-colour RGB JPEG.
Bytes SolidJpeg(int width, int height, int r, int g, int b);

// A read-only stream over the bytes; closed by the destructor.
class MemoryStream {
 public:
  explicit MemoryStream(const Bytes& bytes);
  ~MemoryStream();
  std::FILE* get() const { return file_; }

 private:
  Bytes bytes_;
  std::FILE* file_;
};

void WriteBytes(const GameFolder& folder, const std::string& name, const Bytes& bytes);

// A hidden 1024 x 768 window with a compatibility GL context on the test's
// virtual display, made once per test program; resets the settings to
// their defaults and points the resource lookup at `folder` (loose files).
void UseGl(const GameFolder& folder);

// One node-view frame as the main loop makes it, without presenting: the
// update (cross-fade, view step), then the drawing.
void NodeFrame();

// RGBA of one window pixel (origin bottom-left) of the back buffer.
struct Rgba {
  int r, g, b, a;
};
Rgba ReadPixel(int x, int y);
// The texture's level-0 texels of a slot as RGBA bytes.
Bytes ReadTexture(int slot);

// The log lines written since the last call, time stamps removed.
std::vector<std::string> TakeLog(const GameFolder& folder);

}  // namespace kestrum::test
