/*
 * Tests WriteImageFile, which writes rows of RGB bytes, listed from the top row, in a format
 * chosen by the file's extension. A .tga name, in any case, gives an uncompressed 24-bit TGA
 * stored from the top in BGR order. A .bmp name gives a bottom-up bitmap with each row padded to
 * four bytes. Any other name gives a binary PPM. Too little pixel data, an empty or null path, a
 * zero size or a missing directory are refused.
 */
#include "engine/platform/screenshot.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/harness/game_folder.h"

namespace kestrum {
namespace {

// A 3 × 2 picture: top row red, green, blue; bottom row white, black, grey.
const std::vector<std::uint8_t> kPixels = {255, 0, 0, 0, 255, 0, 0, 0, 255,
                                           255, 255, 255, 0, 0, 0, 128, 128, 128};

// Turns the text read from a file into bytes so single header fields can be indexed.
std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ScreenshotTest, PpmKeepsRowsFromTheTop) {
  test::GameFolder folder;
  ASSERT_TRUE(WriteImageFile(folder.File("shot.ppm").c_str(), 3, 2, kPixels));
  std::string expected = "P6\n3 2\n255\n" + std::string(kPixels.begin(), kPixels.end());
  EXPECT_EQ(folder.Read("shot.ppm"), expected);
  // An unknown extension gets PPM as well.
  ASSERT_TRUE(WriteImageFile(folder.File("other.name").c_str(), 3, 2, kPixels));
  EXPECT_EQ(folder.Read("other.name"), expected);
}

TEST(ScreenshotTest, TgaIsTopOriginBgr) {
  test::GameFolder folder;
  ASSERT_TRUE(WriteImageFile(folder.File("shot.TGA").c_str(), 3, 2, kPixels));
  std::vector<std::uint8_t> tga = Bytes(folder.Read("shot.TGA"));
  // An 18-byte header is followed by 6 pixels of 3 bytes each.
  ASSERT_EQ(tga.size(), 18u + 18u);
  EXPECT_EQ(tga[2], 2) << "uncompressed true colour";
  // The width and height are 16-bit little-endian values.
  EXPECT_EQ(tga[12] | tga[13] << 8, 3);
  EXPECT_EQ(tga[14] | tga[15] << 8, 2);
  EXPECT_EQ(tga[16], 24);
  EXPECT_EQ(tga[17], 0x20) << "rows stored from the top";
  // The top-left pixel, red, is stored blue first as 0, 0, 255.
  EXPECT_EQ(std::vector<std::uint8_t>(tga.begin() + 18, tga.begin() + 24),
            (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0}));
}

TEST(ScreenshotTest, BmpIsBottomUpWithPaddedRows) {
  test::GameFolder folder;
  ASSERT_TRUE(WriteImageFile(folder.File("shot.bmp").c_str(), 3, 2, kPixels));
  std::vector<std::uint8_t> bmp = Bytes(folder.Read("shot.bmp"));
  // Rows of 9 bytes pad to 12.
  ASSERT_EQ(bmp.size(), 54u + 24u);
  EXPECT_EQ(bmp[0], 'B');
  // The pixel data starts right after the header, at byte 54.
  EXPECT_EQ(bmp[10], 54);
  // Byte 28 holds the bits per pixel.
  EXPECT_EQ(bmp[28], 24);
  // First stored row is the bottom one: white, black, grey, then padding.
  EXPECT_EQ(std::vector<std::uint8_t>(bmp.begin() + 54, bmp.begin() + 66),
            (std::vector<std::uint8_t>{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
  // The second stored row begins at 66 and is the top row.
  EXPECT_EQ(bmp[66], 0);
  EXPECT_EQ(bmp[67], 0);
  EXPECT_EQ(bmp[68], 255) << "red, stored blue first";
}

TEST(ScreenshotTest, RefusesWhatItCannotWrite) {
  test::GameFolder folder;
  // A 3 × 3 picture needs 27 bytes but only 18 are given, and no partial file may be left.
  EXPECT_FALSE(WriteImageFile(folder.File("short.ppm").c_str(), 3, 3, kPixels));
  EXPECT_FALSE(folder.Exists("short.ppm"));
  EXPECT_FALSE(WriteImageFile("", 3, 2, kPixels));
  EXPECT_FALSE(WriteImageFile(nullptr, 3, 2, kPixels));
  EXPECT_FALSE(WriteImageFile(folder.File("zero.ppm").c_str(), 0, 0, {}));
  EXPECT_FALSE(WriteImageFile(folder.File("no/such/dir.ppm").c_str(), 3, 2, kPixels));
}

}  // namespace
}  // namespace kestrum
