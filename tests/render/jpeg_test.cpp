/*
 * Tests DecodeJpeg through a wrapper that feeds JPEG bytes from a memory stream into a TextureSlot
 * primed with sentinel values. Each test checks the success flag, the size written back and the
 * RGB bytes left in the shared scratch buffer. The cases cover colour and grey pictures, the
 * limits set by the slot and by the scratch buffer, corrupt or unsupported input, and a file cut
 * short inside its scan data.
 */
#include "engine/render/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

// The default limit for Decode; a 1280 x 1280 picture is the largest these tests expect to
// succeed.
constexpr ImageLimit kFaceLimit = {1280, 1280};

// JPEG is lossy, so a decoded channel passes if it lies within 6 of the value that was encoded.
bool Near(int a, int b) { return std::abs(a - b) <= 6; }

struct JpegResult {
  bool ok;
  TextureSlot slot;
};

JpegResult Decode(const Bytes& file, ImageLimit limit = kFaceLimit) {
  MemoryStream stream(file);
  JpegResult result{};
  // The size starts at 77 so a refused decode can be seen to leave it untouched, and the depth
  // starts at 32 so a test can check that the decoder never changes it.
  result.slot.width = result.slot.height = 77;
  result.slot.bitsPerPixel = 32;
  result.ok = DecodeJpeg(stream.get(), result.slot, limit);
  return result;
}

TEST(Jpeg, DecodesRgbRowsTopDownIntoTheScratchBuffer) {
  // Top half red, bottom half blue.
  Bytes file = MakeJpeg(32, 32, 3, [](int, int y, int c) {
    const int top[3] = {255, 0, 0}, bottom[3] = {0, 0, 255};
    return y < 16 ? top[c] : bottom[c];
  });
  JpegResult r = Decode(file);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.slot.width, 32);
  EXPECT_EQ(r.slot.height, 32);
  EXPECT_EQ(r.slot.bitsPerPixel, 32) << "JPEG leaves the depth alone";
  ASSERT_EQ(r.slot.pixels, JpegScratch());
  const unsigned char* first = r.slot.pixels;
  // Rows hold 32 pixels of 3 bytes, so the last row (y = 31) starts at 31 * 32 * 3 = 2976; finding
  // blue there shows the rows are stored top-down.
  const unsigned char* last = r.slot.pixels + 31 * 32 * 3;
  EXPECT_TRUE(Near(first[0], 255) && Near(first[1], 0) && Near(first[2], 0));
  EXPECT_TRUE(Near(last[0], 0) && Near(last[1], 0) && Near(last[2], 255));
}

TEST(Jpeg, GreyscaleIsExpandedToThreeEqualChannels) {
  Bytes file = MakeJpeg(16, 8, 1, [](int x, int, int) { return x < 8 ? 40 : 220; });
  JpegResult r = Decode(file);
  ASSERT_TRUE(r.ok);
  const unsigned char* p = r.slot.pixels;
  EXPECT_TRUE(Near(p[0], 40) && p[0] == p[1] && p[1] == p[2]);
  // Offset 15 * 3 is pixel x = 15 of the first row, which lies in the light half (x >= 8).
  const unsigned char* q = p + 15 * 3;
  EXPECT_TRUE(Near(q[0], 220) && q[0] == q[1] && q[1] == q[2]);
}

TEST(Jpeg, AFullFaceFitsTheScratchBufferExactly) {
  EXPECT_TRUE(Decode(SolidJpeg(1280, 1280, 10, 20, 30)).ok);
}

TEST(Jpeg, RefusesImagesLargerThanTheSlotOrTheScratchBuffer) {
  // The 2048 limit keeps the slot from being the cause, so only the scratch buffer can refuse this
  // picture.
  JpegResult wide = Decode(SolidJpeg(1300, 1280, 1, 2, 3), {2048, 2048});
  EXPECT_FALSE(wide.ok) << "1300 x 1280 x 3 exceeds the scratch buffer";
  EXPECT_EQ(wide.slot.width, 77);
  // With a 64 x 64 limit, one extra row or one extra column is each enough to refuse, while
  // exactly 64 x 64 passes.
  EXPECT_FALSE(Decode(SolidJpeg(64, 65, 1, 2, 3), {64, 64}).ok);
  EXPECT_FALSE(Decode(SolidJpeg(65, 64, 1, 2, 3), {64, 64}).ok);
  EXPECT_TRUE(Decode(SolidJpeg(64, 64, 1, 2, 3), {64, 64}).ok);
}

TEST(Jpeg, CorruptAndUnsupportedDataIsRefusedWithoutEndingTheProcess) {
  EXPECT_FALSE(Decode({}).ok) << "empty";
  EXPECT_FALSE(Decode(Bytes(1000, 0x42)).ok) << "not a JPEG";
  EXPECT_FALSE(Decode({0xFF, 0xD8}).ok) << "start marker only";
  EXPECT_FALSE(Decode(MakeTga(2, 1, 1, 24, {1, 2, 3})).ok) << "a TGA";
  EXPECT_FALSE(Decode(MakeJpeg(8, 8, 4, [](int, int, int) { return 9; })).ok) << "CMYK";

  Bytes file = SolidJpeg(64, 64, 200, 100, 50);
  Bytes header_only(file.begin(), file.begin() + 40);
  EXPECT_FALSE(Decode(header_only).ok) << "cut inside the tables";

  // Scribbling over the frame header makes a hostile size or component count.
  Bytes hostile = file;
  // In an SOF0 frame header, the FF C0 marker is followed by a two-byte length and a precision
  // byte, so i + 5 and i + 6 are the two height bytes.
  for (std::size_t i = 0; i + 1 < hostile.size(); ++i) {
    if (hostile[i] == 0xFF && hostile[i + 1] == 0xC0) {
      hostile[i + 5] = 0;  // height high byte
      hostile[i + 6] = 0;  // height 0
      break;
    }
  }
  EXPECT_FALSE(Decode(hostile).ok) << "frame of height 0";

  // The decoder still works after all of that.
  EXPECT_TRUE(Decode(file).ok);
}

TEST(Jpeg, AFileCutShortInItsDataStillDecodes) {
  // As with libjpeg's own reader, the missing rest reads as an end marker.
  Bytes file = MakeJpeg(64, 64, 3, [](int x, int y, int c) { return (x * 3 + y * 5 + c) & 255; });
  // Keeping two-thirds of the file keeps the headers and tables of this 64 x 64 picture and cuts
  // inside its scan data.
  Bytes cut(file.begin(), file.begin() + file.size() * 2 / 3);
  JpegResult r = Decode(cut);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.slot.width, 64);
}

}  // namespace
}  // namespace kestrum::test
