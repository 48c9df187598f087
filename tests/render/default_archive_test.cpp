// The engine's own kestrum.res as the build makes it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/media.h"
#include "engine/render/textures.h"
#include "engine/render/tga.h"
#include "tests/harness/process.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

// Pairs a picture's name in the archive with the square size its texture slot asks for.
struct Expected {
  const char* name;
  int size;
};

TEST(DefaultArchive, HoldsTheEnginePicturesAtTheirSlotSizes) {
  ASSERT_TRUE(OpenArchive((BinDir() + "/").c_str(), "kestrum.res", true));
  for (Expected e : {Expected{"ks_logo.tga", 1024}, Expected{"font_def.tga", 512},
                     Expected{"cursor_def.tga", 64}, Expected{"wait_def.tga", 64},
                     Expected{"rain_def.tga", 256}}) {
    MediaReader reader(e.name);
    EXPECT_EQ(reader.type(), MEDIA_TGA) << e.name;
    TextureSlot slot{};
    // The decoded pixels belong to the caller's slot, hence the delete[] after the checks.
    ASSERT_TRUE(DecodeTga(reader.stream(), slot, {e.size, e.size})) << e.name;
    EXPECT_EQ(slot.width, e.size) << e.name;
    EXPECT_EQ(slot.height, e.size) << e.name;
    EXPECT_EQ(slot.bitsPerPixel, 32) << e.name;
    delete[] slot.pixels;
  }
  CloseArchive();
}

// Total alpha of one 32 x 32 cell of the font picture.
long CellInk(const unsigned char* rgba, int code) {
  long ink = 0;
  const int x0 = (code % 16) * 32, y0 = (code / 16) * 32;
  for (int y = y0; y < y0 + 32; ++y)
    for (int x = x0; x < x0 + 32; ++x) ink += rgba[(std::size_t(y) * 512 + x) * 4 + 3];
  return ink;
}

TEST(DefaultArchive, FontCellsHoldTheirCharactersTopRowFirst) {
  ASSERT_TRUE(OpenArchive((BinDir() + "/").c_str(), "kestrum.res", true));
  MediaReader reader("font_def.tga");
  TextureSlot slot{};
  ASSERT_TRUE(DecodeTga(reader.stream(), slot, {512, 512}));
  // Control codes, space and 127 have no ink. Letters, '~' and bytes 0x80 and up have well over
  // 2000 alpha in total.
  for (int code : {0, 10, 31, 32, 127}) EXPECT_EQ(CellInk(slot.pixels, code), 0) << code;
  for (int code : {int('A'), int('g'), int('~'), 0x80, 0xE9, 0xFF}) EXPECT_GT(CellInk(slot.pixels, code), 2000) << code;
  // '_' sits low in its cell and '^' high: the picture is stored upright.
  auto rows_with_ink = [&](int code, int from, int to) {
    long ink = 0;
    const int x0 = (code % 16) * 32, y0 = (code / 16) * 32;
    for (int y = y0 + from; y < y0 + to; ++y)
      for (int x = x0; x < x0 + 32; ++x) ink += slot.pixels[(std::size_t(y) * 512 + x) * 4 + 3];
    return ink;
  };
  // Pixel rows count down from the top, so ink only in the lower half of '_' and none in the lower
  // half of '^' means the first stored row is the top.
  EXPECT_GT(rows_with_ink('_', 16, 32), 0);
  EXPECT_EQ(rows_with_ink('_', 0, 16), 0);
  EXPECT_EQ(rows_with_ink('^', 16, 32), 0);
  delete[] slot.pixels;
  CloseArchive();
}

TEST(DefaultArchive, PicturesAreReproducible) {
  GameFolder folder;
  // The tool writes its pictures into the folder from the given TrueType font. They must match the
  // images in the data folder byte for byte.
  const std::string tool = BinDir() + "/../data/make_images";
  RunOptions options;
  options.args = {folder.path(), "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"};
  RunResult run = RunProgram(tool, folder.path(), options);
  ASSERT_EQ(run.exit_status, 0) << run.err;
  for (const char* name : {"font_def.tga", "ks_logo.tga", "clouds1.tga", "gradient.tga"})
    EXPECT_EQ(folder.Read(name), ReadFile(BinDir() + "/../data/images/" + name)) << name;
}

TEST(DefaultArchive, LoadDefaultTexturesFillsTheEngineSlots) {
  GameFolder folder;
  UseGl(folder);
  folder.CopyIn(BinDir() + "/kestrum.res", "kestrum.res");
  InitRenderer();
  CreateLateTextures();
  LoadDefaultTextures();
  // After LoadDefaultTextures, each listed slot is filled from kestrum.res.
  for (int slot : {29, 24, 25, 19, 20, 21, 22, 23, 57, 37})
    EXPECT_EQ(GetTextureSlot(slot)->loaded, 1) << slot;
  // Slot 18, the slot of cursor code 3005, is left for a game to fill.
  EXPECT_EQ(GetTextureSlot(18)->loaded, 0);
  DestroyRenderer();
}

}  // namespace
}  // namespace kestrum::test
