// A node switch's load (six 1280 x 1280 JPEG faces and six 512 x 512 TGA
// masks into their slots, the display lists) beside decoding the same six
// faces with libjpeg-turbo in this process, one after another; the whole
// switch with its two frames; the faces and masks loaded one by one as
// LoadTexture does; djpeg decoding the files; frames per second of the node
// view at 1024 x 768.
//
// Needs a display (run it under Xvfb: bench/node_load.sh does). The goal:
// a node switch's load within 0.75 times the single-threaded in-process
// decode.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/script/flow_flags.h"
#include "engine/render/cursors.h"
#include "engine/render/frame.h"
#include "engine/render/jpeg.h"
#include "engine/render/panorama.h"
#include "engine/render/texture_sets.h"
#include "engine/render/textures.h"
#include "engine/render/view_switch.h"
#include "engine/world/building.h"
#include "engine/world/world.h"
#include "resource/lookup.h"

extern char** environ;

namespace kestrum {
namespace {

std::string g_folder;

// A face with detail everywhere, so the decoder works as on a photograph.
void WriteFace(const std::string& path, int seed) {
  const int size = 1280;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_stdio_dest(&info, file);
  info.image_width = size;
  info.image_height = size;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size * 3);
  std::uint32_t noise = 0x9E3779B9u * (seed + 1);
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < size; ++x) {
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
      const double wave = std::sin(x * 0.013 + seed) * std::cos(y * 0.011 - seed);
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] = static_cast<unsigned char>(
            std::clamp(128 + 90 * wave + ((noise >> (c * 8)) & 31) - 16 + c * 10, 0.0, 255.0));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// An uncompressed 8-bit mask would be refused by the decoder: masks are
// run-length encoded greyscale, as game tools write them.
void WriteMask(const std::string& path, int seed) {
  const int size = 512;
  std::vector<unsigned char> out = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    size & 0xFF, size >> 8, size & 0xFF, size >> 8, 8, 0x20};
  for (int y = 0; y < size; ++y) {
    // Sky above a wavy horizon: black (sky shows through), white below.
    const int horizon = 180 + int(40 * std::sin(y * 0.02 + seed));
    for (int x = 0; x < size; x += 128) {
      const int run = 128;
      const unsigned char value = x + run <= horizon ? 0 : 255;
      out.push_back(static_cast<unsigned char>(127 + run));
      out.push_back(value);
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

std::string FaceName(int face) { return "face" + std::to_string(face) + ".jpg"; }
std::string MaskName(int face) { return "face" + std::to_string(face) + "_msk.tga"; }

void LoadNode() {
  for (int face = 0; face < 6; ++face) {
    LoadTexture(face, FaceName(face).c_str());
    LoadTexture(6 + face, MaskName(face).c_str());
  }
  glFinish();
}

void BM_LoadNode(benchmark::State& state) {
  for (auto _ : state) LoadNode();
  for (int slot = 0; slot < 12; ++slot)
    if (!GetTextureSlot(slot)->loaded) state.SkipWithError("a face or mask did not load");
}
BENCHMARK(BM_LoadNode)->Unit(benchmark::kMillisecond)->UseRealTime();

// The loading half of a node switch: the twelve pictures read under one
// hold of the lookup, decoded side by side, uploaded here, and the lists.
void BM_NodeSwitchLoad(benchmark::State& state) {
  for (auto _ : state) {
    LoadCurrentNode();
    glFinish();
  }
  for (int slot = 0; slot < 12; ++slot)
    if (!GetTextureSlot(slot)->loaded) state.SkipWithError("a face or mask did not load");
}
BENCHMARK(BM_NodeSwitchLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole switch between two nodes made of the same pictures, as ksSwitch
// runs it: the busy frame and the snapshot frame (two node views drawn),
// the fade copy, then the load.
void BM_NodeSwitch(benchmark::State& state) {
  const char* nodes[] = {"east", "west"};
  int next = 0;
  for (auto _ : state) {
    SwitchView(NODE, nodes[next]);
    next = 1 - next;
    glFinish();
  }
  for (int slot = 0; slot < 12; ++slot)
    if (!GetTextureSlot(slot)->loaded) state.SkipWithError("a face or mask did not load");
}
BENCHMARK(BM_NodeSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The decoding part of the node load alone, one face after another: the
// baseline.
void BM_DecodeSixFaces(benchmark::State& state) {
  for (auto _ : state) {
    for (int face = 0; face < 6; ++face) {
      std::FILE* file = std::fopen((g_folder + "/" + FaceName(face)).c_str(), "rb");
      TextureSlot slot{};
      if (!DecodeJpeg(file, slot, {1280, 1280})) state.SkipWithError("decode failed");
      std::fclose(file);
    }
  }
}
BENCHMARK(BM_DecodeSixFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// libjpeg-turbo's own decoder on the same six files, one process per file
// as a shell loop would run it.
void BM_DjpegSixFaces(benchmark::State& state) {
  for (auto _ : state) {
    for (int face = 0; face < 6; ++face) {
      const std::string path = g_folder + "/" + FaceName(face);
      const char* argv[] = {"djpeg", "-outfile", "/dev/null", path.c_str(), nullptr};
      pid_t pid;
      if (posix_spawnp(&pid, "djpeg", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
        state.SkipWithError("djpeg not found (package libjpeg-turbo-progs)");
        return;
      }
      int status = 0;
      waitpid(pid, &status, 0);
    }
  }
}
BENCHMARK(BM_DjpegSixFaces)->Unit(benchmark::kMillisecond)->UseRealTime();

// One node-view frame, drawn and presented (no vertical sync).
void BM_NodeViewFrame(benchmark::State& state) {
  LoadNode();
  BuildNodeLists({});
  SetFreeLook(false);
  int frames = 0;
  for (auto _ : state) {
    SetCamera(float(frames % 628) / 100.0f, 0);
    SetCursorPosition(512, 384);
    FrameView view = CurrentFrameView();
    view.state = NODE_VIEW;
    DrawFrame(view);
    Present();
    ++frames;
  }
  glFinish();
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NodeViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
}  // namespace kestrum

int main(int argc, char** argv) {
  using namespace kestrum;
  char folder[] = "/tmp/kestrum_node_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  for (int face = 0; face < 6; ++face) {
    WriteFace(g_folder + "/" + FaceName(face), face);
    WriteMask(g_folder + "/" + MaskName(face), face);
  }

  ApplySettingsDefaults();
  SetSettingField(&Settings::vsync, 0);
  SetSettingField(&Settings::width, 1024);
  SetSettingField(&Settings::height, 768);
  CreateMainWindow(1024, 768, 32, "node bench", false);
  if (!HasRenderContext()) {
    std::fprintf(stderr, "node_load_bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  InitRenderer();
  CreateAllTextures();
  CreateLateTextures();
  OpenArchive((g_folder + "/").c_str(), "", false);

  // A room of two nodes showing the same pictures.
  ResetWorld();
  Create(ROOM, "yard");
  OpenLevel(ROOM);
  for (const char* node : {"east", "west"}) {
    Create(NODE, node);
    OpenLevel(NODE);
    for (int face = 0; face < 6; ++face) SetTextureName(face + 1, FaceName(face).c_str());
    CloseLevel(NODE);
  }
  CloseLevel(ROOM);
  SetState(NODE_VIEW);
  SwitchView(ROOM, "yard");

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  CloseArchive();
  for (int face = 0; face < 6; ++face) {
    std::remove((g_folder + "/" + FaceName(face)).c_str());
    std::remove((g_folder + "/" + MaskName(face)).c_str());
  }
  rmdir(folder);
  ShutdownPlatform();
  return 0;
}
