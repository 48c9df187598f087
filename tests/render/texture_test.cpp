/*
 * Exercises the texture slot layer against a live GL context: whole-word matching of extension
 * names, the logged creation steps, JPEG and TGA loading into fixed-size slots, refusal of
 * pictures larger than their slot, unpacking of odd-width RGB rows, clearing, and the filter and
 * wrap parameters. The Textures fixture creates every slot, including the late ones, on a fresh
 * game folder and then empties the log, so each test sees only the lines it causes. Tests read
 * pixels back through Texel, which indexes the square slot texture by its textureSize, not by the
 * loaded picture's width.
 */
#include "engine/render/textures.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/base/settings.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

using Lines = std::vector<std::string>;

// A match must be a whole blank-separated word. The list holds GL_ARB_texture_border_clamp_x so
// that a plain substring search would wrongly report GL_ARB_texture_border_clamp as present.
TEST(ExtensionWords, MatchWholeBlankSeparatedWordsOnly) {
  const char* list = "GL_EXT_bgra GL_ARB_texture_border_clamp_x GL_ARB_texture_non_power_of_two";
  EXPECT_TRUE(HasExtensionWord(list, "GL_EXT_bgra")) << "at the start";
  EXPECT_TRUE(HasExtensionWord(list, "GL_ARB_texture_non_power_of_two")) << "at the end";
  EXPECT_FALSE(HasExtensionWord(list, "GL_ARB_texture_border_clamp")) << "prefix of a word";
  EXPECT_FALSE(HasExtensionWord(list, "EXT_bgra")) << "suffix of a word";
  EXPECT_FALSE(HasExtensionWord(list, "GL_EXT_bgra GL_ARB")) << "contains a blank";
  EXPECT_FALSE(HasExtensionWord(list, "")) << "empty";
  EXPECT_FALSE(HasExtensionWord(nullptr, "GL_EXT_bgra"));
  EXPECT_TRUE(HasExtensionWord("GL_A GL_A_B GL_A_B_C", "GL_A_B")) << "after a near miss";
}

class Textures : public ::testing::Test {
 protected:
  // These steps run in this order. TakeLog comes last and discards the setup messages, so a test
  // that compares the log with an empty list sees only its own lines.
  void SetUp() override {
    UseGl(folder_);
    InitRenderer();
    CreateAllTextures();
    CreateLateTextures();
    TakeLog(folder_);
  }
  void TearDown() override { DestroyRenderer(); }

  // RGBA of texel (x, y) of a slot, row 0 being the first uploaded row.
  Rgba Texel(int slot, int x, int y) {
    Bytes texels = ReadTexture(slot);
    // A row is textureSize texels long, whatever the picture's width, at 4 bytes per texel. For
    // example, texel (63, 31) of slot 0, whose size is 1280, starts at (31 * 1280 + 63) * 4 =
    // 158972.
    const std::size_t at = (std::size_t(y) * GetTextureSlot(slot)->textureSize + x) * 4;
    return {texels[at], texels[at + 1], texels[at + 2], texels[at + 3]};
  }

  GameFolder folder_;
};

// Keeps only the lines that begin with "RENDER " and cuts off that seven-character prefix. Calling
// rfind at position 0 tests the prefix without searching the rest of the line.
std::vector<std::string> RenderLines(const std::vector<std::string>& log) {
  std::vector<std::string> lines;
  for (const std::string& line : log)
    if (line.rfind("RENDER ", 0) == 0) lines.push_back(line.substr(7));
  return lines;
}

TEST_F(Textures, CreationLogsItsStepsInOrderAndLoadsTheEffectImages) {
  GameFolder other;
  UseGl(other);
  WriteBytes(other, "clouds1.tga", MakeTga(2, 1, 1, 32, {1, 2, 3, 4}));
  InitRenderer();
  CreateAllTextures();
  auto lines = RenderLines(TakeLog(other));
  // Mesa offers every extension checked; the creation lines follow.
  EXPECT_EQ(lines, (Lines{"Creating node textures...", "Creating node masks...",
                                 "Creating all the rest...", "Done!"}));
  EXPECT_EQ(GetTextureSlot(SLOT_CLOUDS1)->loaded, 1);
  EXPECT_EQ(GetTextureSlot(SLOT_CLOUDS2)->loaded, 0) << "missing TGA, no log line";
  EXPECT_EQ(GetTextureSlot(0)->textureSize, 1280);
  EXPECT_EQ(GetTextureSlot(6)->textureBytes, 1);
  EXPECT_EQ(GetTextureSlot(164)->textureSize, 64);
  // The renderer made for the second folder is destroyed here, before TearDown makes its own
  // DestroyRenderer call.
  DestroyRenderer();
}

TEST_F(Textures, WhiteSlotStartsWhiteAndOthersBlack) {
  Rgba white = Texel(SLOT_WHITE, 31, 31);
  EXPECT_EQ(white.r + white.g + white.b + white.a, 4 * 255);
  Rgba black = Texel(SLOT_TRANSPARENT, 0, 0);
  EXPECT_EQ(black.r + black.g + black.b + black.a, 0);
  EXPECT_EQ(GetTextureSlot(SLOT_WHITE)->loaded, 0);
}

TEST_F(Textures, JpegLoadsIntoTheCornerOfItsSlot) {
  WriteBytes(folder_, "hall.jpg", SolidJpeg(64, 32, 250, 10, 10));
  LoadTexture(0, "hall.jpg");
  const TextureSlot* face = GetTextureSlot(0);
  EXPECT_EQ(face->loaded, 1);
  EXPECT_EQ(face->width, 64);
  EXPECT_EQ(face->height, 32);
  EXPECT_GT(Texel(0, 63, 31).r, 240);
  // Slot 0 is wider than the 64 x 32 picture. Texel 64 of row 0 therefore lies outside the upload
  // and keeps the zero it was created with.
  EXPECT_EQ(Texel(0, 64, 0).r, 0) << "outside the picture the old texels stay";
  EXPECT_EQ(TakeLog(folder_), Lines{});
}

// Both missing files leave loaded at 0, but only the JPEG produces a warning line.
TEST_F(Textures, MissingJpegWarnsAndMissingTgaIsSilent) {
  LoadTexture(0, "nowhere.jpg");
  EXPECT_EQ(GetTextureSlot(0)->loaded, 0);
  LoadTexture(19, "nowhere.tga");
  EXPECT_EQ(GetTextureSlot(19)->loaded, 0);
  EXPECT_EQ(TakeLog(folder_), (Lines{"RENDER WARNING | LoadTexture : texture nowhere.jpg not loaded"}));
}

// No black.jpg file is ever written. Loading that name still sets loaded and turns the texels
// black that the white picture had filled.
TEST_F(Textures, BlackJpgNeedsNoFile) {
  WriteBytes(folder_, "white.jpg", SolidJpeg(64, 64, 255, 255, 255));
  LoadTexture(SLOT_ZOOM, "white.jpg");
  ASSERT_GT(Texel(SLOT_ZOOM, 10, 10).r, 240);
  LoadTexture(SLOT_ZOOM, "black.jpg");
  EXPECT_EQ(GetTextureSlot(SLOT_ZOOM)->loaded, 1);
  EXPECT_EQ(Texel(SLOT_ZOOM, 10, 10).r, 0);
  EXPECT_EQ(TakeLog(folder_), Lines{});
}

// LoadMenu accepts only TGA files. The JPEG exists but still clears loaded and warns, as the
// missing TGA does. Loading into slot 70 adds no line to the log.
TEST_F(Textures, LoadMenuTakesTgaOnlyAndWarns) {
  WriteBytes(folder_, "menu.tga", MakeTga(2, 2, 2, 32, Bytes(16, 0x80)));
  WriteBytes(folder_, "menu.jpg", SolidJpeg(8, 8, 1, 2, 3));
  LoadMenu(SLOT_MENU, "menu.tga");
  EXPECT_EQ(GetTextureSlot(SLOT_MENU)->loaded, 1);
  LoadMenu(SLOT_MENU, "menu.jpg");
  EXPECT_EQ(GetTextureSlot(SLOT_MENU)->loaded, 0);
  LoadMenu(SLOT_MENU, "gone.tga");
  LoadMenu(70, "menu.tga");
  EXPECT_EQ(TakeLog(folder_), (Lines{"RENDER WARNING | LoadMenu : texture menu.jpg not loaded",
                                            "RENDER WARNING | LoadMenu : texture gone.tga not loaded"}));
}

TEST_F(Textures, ImagesLargerThanTheSlotAreRefused) {
  // Cursor slots are 64 x 64: a 65-wide picture must not reach GL.
  WriteBytes(folder_, "big.tga", MakeTga(2, 65, 1, 32, Bytes(65 * 4, 0xFF)));
  WriteBytes(folder_, "big.jpg", SolidJpeg(65, 8, 255, 255, 255));
  // Slot 19 takes the TGA and slot 20 the JPEG, so the size check on each decoder path is
  // exercised.
  LoadTexture(19, "big.tga");
  EXPECT_EQ(GetTextureSlot(19)->loaded, 0);
  LoadTexture(20, "big.jpg");
  EXPECT_EQ(GetTextureSlot(20)->loaded, 0);
  // Alpha stays 0 at slot 19's first texel, so none of the opaque white picture reached the
  // texture.
  EXPECT_EQ(Texel(19, 0, 0).a, 0);
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(Textures, OddWidthRgbRowsArriveIntact) {
  // 3 x 2 pixels of 3 bytes: rows of 9 bytes are not 4-byte aligned.
  Bytes body = {0, 0, 255, 0, 255, 0, 255, 0, 0,      // row 0: red green blue (as B,G,R)
                255, 255, 255, 0, 0, 0, 255, 255, 255};  // row 1: white black white
  WriteBytes(folder_, "odd.tga", MakeTga(2, 3, 2, 24, body));
  LoadTexture(SLOT_SPARE, "odd.tga");
  ASSERT_EQ(GetTextureSlot(SLOT_SPARE)->loaded, 1);
  // TGA stores pixels as B,G,R, so the first triple 0,0,255 reads back as red. Row 1 reads
  // correctly only if the 9-byte rows were unpacked without padding them to 12 bytes.
  EXPECT_EQ(Texel(SLOT_SPARE, 0, 0).r, 255);
  EXPECT_EQ(Texel(SLOT_SPARE, 2, 0).b, 255);
  EXPECT_EQ(Texel(SLOT_SPARE, 0, 1).g, 255);
  EXPECT_EQ(Texel(SLOT_SPARE, 1, 1).g, 0);
}

TEST_F(Textures, ClearTextureBlanksTheImageArea) {
  WriteBytes(folder_, "icon.tga", MakeTga(2, 2, 2, 32, Bytes(16, 0xFF)));
  LoadTexture(SLOT_MENU, "icon.tga");
  ClearTexture(SLOT_MENU);
  // The 2 x 2 area was loaded fully opaque, so alpha 0 at texel (1, 1) shows that the clear
  // reached inside the picture.
  EXPECT_EQ(Texel(SLOT_MENU, 1, 1).a, 0);
}

TEST_F(Textures, FiltersFollowQualityAndCloudsRepeat) {
  GLint filter = 0, wrap = 0;
  BindSlot(0);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  EXPECT_EQ(filter, GL_LINEAR);
  BindSlot(SLOT_CLOUDS1);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
  EXPECT_EQ(wrap, GL_REPEAT);
  BindSlot(SLOT_ZOOM);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap);
  EXPECT_EQ(wrap, 0x812F) << "clamp to edge";

  // With quality 0, a texture created afterwards uses nearest filtering. The query reads the spare
  // slot because it depends on CreateTexture leaving that slot bound.
  SetSettingField(&Settings::quality, 0);
  CreateTexture(SLOT_SPARE, 64, 3);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
  EXPECT_EQ(filter, GL_NEAREST);
}

}  // namespace
}  // namespace kestrum::test
