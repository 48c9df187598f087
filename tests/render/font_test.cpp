/*
 * Checks DrawText against a generated 512 x 512 font of 16 x 16 cells, each 32 pixels square.
 * FontTga paints every cell in a colour chosen by a callback. The Text fixture draws a string in
 * 2D and reads back the middle of the first glyph, so the colour read tells which cell a byte
 * selected. Further tests cover the glyph advance, a null format, and SetFont replacing only
 * SLOT_FONT. A last test covers the table CursorSlotForCode maps cursor codes through.
 */
#include "engine/render/font.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/render/cursors.h"
#include "engine/render/frame.h"
#include "engine/render/textures.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

struct Colour3 {
  unsigned char r, g, b;
};

// A 512 x 512 font picture, first stored row at the top, whose cell c is
// opaque in colour `cell(c)`.
Bytes FontTga(Colour3 (*cell)(int)) {
  Bytes body(512 * 512 * 4);
  for (int y = 0; y < 512; ++y)
    for (int x = 0; x < 512; ++x) {
      const Colour3 c = cell((y / 32) * 16 + x / 32);
      unsigned char* p = &body[(std::size_t(y) * 512 + x) * 4];
      p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255;
    }
  return MakeTga(2, 512, 512, 32, body);
}

// Only cell 255, row 15 and column 15 at the bottom right, is green; every other cell is red.
Colour3 GreenLastCell(int c) { return c == 255 ? Colour3{0, 255, 0} : Colour3{255, 0, 0}; }
Colour3 BlueEverywhere(int) { return {0, 0, 255}; }
// The cell's code in the red channel, so a pixel tells which cell it shows.
Colour3 CodeInRed(int c) { return {static_cast<unsigned char>(c), 0, 0}; }

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    UseGl(folder_);
    InitRenderer();
    CreateLateTextures();
    glClear(GL_COLOR_BUFFER_BIT);
  }
  void TearDown() override { DestroyRenderer(); }

  // Callers give y from the top; the window is 768 high, so 768 - y converts it to GL's
  // bottom-left origin for the read.
  Rgba Draw(int slot, const char* text, int x = 100, int y = 200) {
    glClear(GL_COLOR_BUFFER_BIT);
    Begin2D();
    glColor4f(1, 1, 1, 1);
    DrawText(x, y, slot, "%s", text);
    End2D();
    // The middle of the first glyph: 8 units right, 8 up from the line.
    return ReadPixel(x + 8, 768 - y + 8);
  }

  GameFolder folder_;
};

TEST_F(Text, EachByteDrawsItsOwnCell) {
  WriteBytes(folder_, "codes.tga", FontTga(CodeInRed));
  LoadTexture(SLOT_FONT_DEFAULT, "codes.tga");
  ASSERT_EQ(GetTextureSlot(SLOT_FONT_DEFAULT)->loaded, 1);
  // Codes above 127 are negative as a signed char, yet must still pick cells 128 and up; the
  // tolerance of 1 allows for rounding.
  for (int code : {1, int('A'), int('z'), 0x80, 0xE9, 0xFE}) {
    const char text[2] = {static_cast<char>(code), 0};
    EXPECT_NEAR(Draw(SLOT_FONT_DEFAULT, text).r, code, 1) << code;
  }
}

TEST_F(Text, Byte255DrawsTheBottomRightCell) {
  WriteBytes(folder_, "font.tga", FontTga(GreenLastCell));
  LoadTexture(SLOT_FONT_DEFAULT, "font.tga");
  // Byte 0xFF must select cell 255, the only green one.
  Rgba p = Draw(SLOT_FONT_DEFAULT, "\xff");
  EXPECT_EQ(p.g, 255);
  EXPECT_EQ(p.r, 0);
}

TEST_F(Text, GlyphsAdvanceTenUnits) {
  WriteBytes(folder_, "codes.tga", FontTga(CodeInRed));
  LoadTexture(SLOT_FONT_DEFAULT, "codes.tga");
  Draw(SLOT_FONT_DEFAULT, "ABC");
  // The third glyph's middle: 20 units on, 5 units into it.
  EXPECT_NEAR(ReadPixel(100 + 20 + 5, 768 - 200 + 8).r, 'C', 1);
}

TEST_F(Text, ANullFormatDrawsNothing) {
  WriteBytes(folder_, "font.tga", FontTga(BlueEverywhere));
  LoadTexture(SLOT_FONT_DEFAULT, "font.tga");
  glClear(GL_COLOR_BUFFER_BIT);
  Begin2D();
  DrawText(100, 200, SLOT_FONT_DEFAULT, nullptr);
  End2D();
  // (108, 576) is the first glyph's middle for a string at (100, 200); no blue there means nothing
  // was drawn.
  EXPECT_EQ(ReadPixel(108, 576).b, 0);
}

TEST_F(Text, KsFontReplacesOnlyTheScriptFont) {
  WriteBytes(folder_, "font_def.tga", FontTga(GreenLastCell));
  WriteBytes(folder_, "blue.tga", FontTga(BlueEverywhere));
  LoadTexture(SLOT_FONT, "font_def.tga");
  LoadTexture(SLOT_FONT_DEFAULT, "font_def.tga");
  SetFont("blue.tga");
  EXPECT_STREQ(FontName(), "blue.tga");
  // The script font now shows blue everywhere, while the default slot still holds the red cells,
  // so 'A' reads red there.
  EXPECT_EQ(Draw(SLOT_FONT, "A").b, 255);
  EXPECT_EQ(Draw(SLOT_FONT_DEFAULT, "A").r, 255) << "debug text keeps the default font";
}

TEST(CursorCodes, MapToTheirSlots) {
  // Codes 3 to 6 map to slots 58 to 61, codes 21 to 24 to 19 to 22, code 25 to 57, codes 32 and 33
  // both to 23, and 3005 to 18. The listed codes around them give -1.
  EXPECT_EQ(CursorSlotForCode(3), 58);
  EXPECT_EQ(CursorSlotForCode(6), 61);
  EXPECT_EQ(CursorSlotForCode(21), 19);
  EXPECT_EQ(CursorSlotForCode(24), 22);
  EXPECT_EQ(CursorSlotForCode(25), 57);
  EXPECT_EQ(CursorSlotForCode(32), 23);
  EXPECT_EQ(CursorSlotForCode(33), 23);
  EXPECT_EQ(CursorSlotForCode(3005), 18);
  for (int code : {0, 2, 7, 20, 26, 34, 3004, -1}) EXPECT_EQ(CursorSlotForCode(code), -1) << code;
}

}  // namespace
}  // namespace kestrum::test
