// Frames per second of the node view at 1024 x 768 with no effect, with the
// sky (masks on every face), with rain and lightning, and with gamma 3,
// each beside a bare textured cube that the benchmark draws itself with
// the same six face textures.
//
// Needs a display (bench/frame_effects.sh runs it under Xvfb with the
// software renderer). The goal: the plain node view within 1.2 times the
// bare cube's frame time, every effect within 2.5 times.
#include <benchmark/benchmark.h>
#include <jpeglib.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/script/flow_flags.h"
#include "engine/render/cursors.h"
#include "engine/render/effects.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/textures.h"
#include "engine/world/world.h"
#include "resource/lookup.h"

namespace kestrum {
namespace {

std::string g_folder;
std::string g_effects;  // the effect pictures the build made

// A face with detail everywhere, white above its horizon where the sky
// shows through.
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
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < size; ++x) {
      const double wave = std::sin(x * 0.013 + seed) * std::cos(y * 0.011 - seed);
      for (int c = 0; c < 3; ++c)
        row[x * 3 + c] = y < size / 3 ? 255 : static_cast<unsigned char>(std::clamp(110 + 80 * wave + c * 10, 0.0, 255.0));
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

// Run-length encoded greyscale: black (sky) down to the horizon, white
// below.
void WriteMask(const std::string& path) {
  const int size = 512;
  std::vector<unsigned char> out = {0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                    size & 0xFF, size >> 8, size & 0xFF, size >> 8, 8, 0x20};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; x += 128) {
      out.push_back(127 + 128);
      out.push_back(y < size / 3 ? 0 : 255);
    }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(out.data(), 1, out.size(), file);
  std::fclose(file);
}

std::string FaceName(int face) { return "face" + std::to_string(face) + ".jpg"; }
std::string MaskName(int face) { return "face" + std::to_string(face) + "_msk.tga"; }

void Turn(int frame) { SetCamera(float(frame % 628) / 100.0f, 0); }

// Six textured quads around the eye and nothing else: what any renderer
// pays for the panorama.
void DrawBareCube() {
  glClear(GL_COLOR_BUFFER_BIT);
  ApplyProjection();
  ApplyCamera();
  glDisable(GL_BLEND);
  glColor4f(1, 1, 1, 1);
  const float e = 0.5f;
  const float corners[6][4][3] = {
      {{e, e, e}, {-e, e, e}, {-e, -e, e}, {e, -e, e}},      {{-e, e, -e}, {e, e, -e}, {e, -e, -e}, {-e, -e, -e}},
      {{e, e, -e}, {e, e, e}, {e, -e, e}, {e, -e, -e}},      {{-e, e, e}, {-e, e, -e}, {-e, -e, -e}, {-e, -e, e}},
      {{e, e, -e}, {-e, e, -e}, {-e, e, e}, {e, e, e}},      {{e, -e, e}, {-e, -e, e}, {-e, -e, -e}, {e, -e, -e}},
  };
  const float st[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int face = 0; face < 6; ++face) {
    BindSlot(face);
    glBegin(GL_QUADS);
    for (int k = 0; k < 4; ++k) {
      glTexCoord2fv(st[k]);
      glVertex3fv(corners[face][k]);
    }
    glEnd();
  }
  glEnable(GL_BLEND);
}

void BM_BareCube(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    Turn(frames);
    DrawBareCube();
    Present();
    ++frames;
  }
  glFinish();
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

enum Variant { PLAIN, SKY, STORM, FLASH, GAMMA };
const char* const kVariantNames[] = {"plain", "sky", "storm", "flash", "gamma3"};

void BM_NodeView(benchmark::State& state) {
  const auto variant = Variant(state.range(0));
  SetSwitch(SET_SKY_EFFECT, variant == SKY);
  SetSwitch(SET_RAIN_EFFECT, variant == STORM || variant == FLASH);
  SetSettingField(&Settings::gamma, variant == GAMMA ? 3 : 0);
  // Rain between flashes, and in the lightning's heaviest frames.
  PinEffectClock(variant == STORM ? 5.0 : variant == FLASH ? 10.25 : -1);
  int frames = 0;
  for (auto _ : state) {
    Turn(frames);
    StepEffects(TickCount());
    FrameView view = CurrentFrameView();
    view.state = NODE_VIEW;
    DrawFrame(view);
    Present();
    ++frames;
  }
  glFinish();
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.SetLabel(kVariantNames[variant]);
}

// Each effect right after a bare cube of its own, so both see the same load
// of a shared machine.
void Register() {
  for (int variant = PLAIN; variant <= GAMMA; ++variant) {
    benchmark::RegisterBenchmark((std::string("BM_BareCube/") + kVariantNames[variant]).c_str(), BM_BareCube)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
    benchmark::RegisterBenchmark((std::string("BM_NodeView/") + kVariantNames[variant]).c_str(), BM_NodeView)
        ->Arg(variant)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
  }
}

// The effect pictures lie beside the program, in effects/.
std::string EffectsFolder() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "effects";
  path[length] = '\0';
  std::string folder(path);
  return folder.substr(0, folder.rfind('/')) + "/effects";
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (in == nullptr) return false;
  std::FILE* out = std::fopen(to.c_str(), "wb");
  char buffer[65536];
  std::size_t n;
  while (out != nullptr && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
  std::fclose(in);
  if (out != nullptr) std::fclose(out);
  return out != nullptr;
}

const char* const kEffectPictures[] = {"clouds1.tga", "clouds2.tga", "gradient.tga"};

}  // namespace
}  // namespace kestrum

int main(int argc, char** argv) {
  using namespace kestrum;
  char folder[] = "/tmp/kestrum_effects_bench_XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  g_folder = folder;
  for (int face = 0; face < 6; ++face) {
    WriteFace(g_folder + "/" + FaceName(face), face);
    WriteMask(g_folder + "/" + MaskName(face));
  }
  for (const char* picture : kEffectPictures)
    if (!CopyFile(EffectsFolder() + "/" + picture, g_folder + "/" + picture))
      std::fprintf(stderr, "frame_effects_bench: %s missing beside the program\n", picture);

  ApplySettingsDefaults();
  SetSettingField(&Settings::vsync, 0);
  SetSettingField(&Settings::width, 1024);
  SetSettingField(&Settings::height, 768);
  CreateMainWindow(1024, 768, 32, "effects bench", false);
  if (!HasRenderContext()) {
    std::fprintf(stderr, "frame_effects_bench: no window (is DISPLAY set?)\n");
    return 1;
  }
  InitRenderer();
  CreateLateTextures();
  LoadDefaultTextures();
  OpenArchive((g_folder + "/").c_str(), "", false);
  CreateAllTextures();
  for (int face = 0; face < 6; ++face) {
    LoadTexture(face, FaceName(face).c_str());
    LoadTexture(6 + face, MaskName(face).c_str());
  }
  BuildNodeLists({});
  SetFreeLook(false);
  SetCursorPosition(512, 384);

  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  CloseArchive();
  for (int face = 0; face < 6; ++face) {
    std::remove((g_folder + "/" + FaceName(face)).c_str());
    std::remove((g_folder + "/" + MaskName(face)).c_str());
  }
  for (const char* picture : kEffectPictures) std::remove((g_folder + "/" + picture).c_str());
  rmdir(folder);
  ShutdownPlatform();
  return 0;
}
