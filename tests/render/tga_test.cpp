#include "engine/render/tga.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

constexpr ImageLimit kAnySize = {4096, 4096};

struct Decoded {
  bool ok;
  TextureSlot slot;
  std::unique_ptr<unsigned char[]> pixels;
  Bytes bytes() const {
    const std::size_t size = std::size_t(slot.width) * slot.height * (slot.bitsPerPixel / 8);
    return Bytes(pixels.get(), pixels.get() + size);
  }
};

Decoded Decode(const Bytes& file, ImageLimit limit = kAnySize) {
  MemoryStream stream(file);
  Decoded result{};
  result.slot.width = result.slot.height = 77;
  result.ok = DecodeTga(stream.get(), result.slot, limit);
  result.pixels.reset(result.ok ? result.slot.pixels : nullptr);
  return result;
}

TEST(Tga, UncompressedSwapsToRgbAndKeepsStoredRowOrder) {
  // Two rows; the first stored row stays first whatever the origin bit says.
  const Bytes body = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int descriptor : {0x00, 0x20}) {
    Decoded d = Decode(MakeTga(2, 2, 2, 24, body, 0, descriptor));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.slot.width, 2);
    EXPECT_EQ(d.slot.height, 2);
    EXPECT_EQ(d.slot.bitsPerPixel, 24);
    EXPECT_EQ(d.bytes(), (Bytes{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
  }
}

TEST(Tga, Uncompressed32KeepsAlpha) {
  Decoded d = Decode(MakeTga(2, 1, 1, 32, {10, 20, 30, 40}));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes(), (Bytes{30, 20, 10, 40}));
}

TEST(Tga, ImageIdBytesAreReadAsPixels) {
  // Pixel data is taken from offset 18: a 3-byte ID becomes the first pixel.
  Decoded d = Decode(MakeTga(2, 2, 1, 24, {1, 2, 3, 4, 5, 6}, 3));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes(), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(Tga, RejectsWhatTheUncompressedDecoderCannotShow) {
  const Bytes body(64, 0x55);
  EXPECT_FALSE(Decode(MakeTga(2, 2, 2, 16, body)).ok) << "depth 16";
  EXPECT_FALSE(Decode(MakeTga(2, 2, 2, 8, body)).ok) << "depth 8";
  EXPECT_FALSE(Decode(MakeTga(3, 2, 2, 8, body)).ok) << "uncompressed greyscale";
  EXPECT_FALSE(Decode(MakeTga(1, 2, 2, 24, body)).ok) << "colour-mapped";
  EXPECT_FALSE(Decode(MakeTga(9, 2, 2, 24, body)).ok) << "RLE colour-mapped";
  EXPECT_FALSE(Decode(MakeTga(2, 0, 2, 24, body)).ok) << "width 0";
  EXPECT_FALSE(Decode(MakeTga(2, 2, 0, 24, body)).ok) << "height 0";
  EXPECT_FALSE(Decode(MakeTga(10, 0, 2, 24, body)).ok) << "RLE width 0";
  EXPECT_FALSE(Decode(MakeTga(10, 2, 2, 16, body)).ok) << "RLE depth 16";
  EXPECT_FALSE(Decode(MakeTga(10, 2, 2, 0, body)).ok) << "RLE depth 0";
}

TEST(Tga, TruncatedFilesFail) {
  const Bytes whole = MakeTga(2, 2, 2, 24, Bytes(12, 9));
  for (std::size_t cut : {0, 5, 11, 12, 17, 18, 29}) {
    Bytes part(whole.begin(), whole.begin() + cut);
    Decoded d = Decode(part);
    EXPECT_FALSE(d.ok) << "cut at " << cut;
    EXPECT_EQ(d.slot.width, 77) << "slot untouched";
  }
  EXPECT_TRUE(Decode(whole).ok);
}

TEST(Tga, RefusesImagesLargerThanTheLimitBeforeAllocating) {
  // 65535 x 65535 x 4 would be 17 GB; the header alone must be refused.
  EXPECT_FALSE(Decode(MakeTga(2, 65535, 65535, 32, {}), {512, 512}).ok);
  EXPECT_FALSE(Decode(MakeTga(10, 65535, 65535, 32, {}), {512, 512}).ok);
  EXPECT_FALSE(Decode(MakeTga(2, 3, 2, 24, Bytes(18, 1)), {2, 2}).ok);
  EXPECT_FALSE(Decode(MakeTga(2, 2, 3, 24, Bytes(18, 1)), {2, 2}).ok);
  EXPECT_TRUE(Decode(MakeTga(2, 2, 2, 24, Bytes(12, 1)), {2, 2}).ok);
}

TEST(Tga, RleRunsAndRawPacketsIn24And32Bits) {
  // Run of 3 (h = 130) then a raw packet of 1 (h = 0).
  Decoded d = Decode(MakeTga(10, 4, 1, 24, {130, 1, 2, 3, 0, 7, 8, 9}));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes(), (Bytes{3, 2, 1, 3, 2, 1, 3, 2, 1, 9, 8, 7}));

  Decoded a = Decode(MakeTga(10, 2, 1, 32, {1, 10, 20, 30, 40, 50, 60, 70, 80}));
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.slot.bitsPerPixel, 32);
  EXPECT_EQ(a.bytes(), (Bytes{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(Tga, RleDepth8YieldsOneBytePerPixel) {
  for (int type : {10, 11}) {
    Decoded d = Decode(MakeTga(type, 3, 1, 8, {129, 200, 0, 17}));
    ASSERT_TRUE(d.ok) << type;
    EXPECT_EQ(d.slot.bitsPerPixel, 8);
    EXPECT_EQ(d.bytes(), (Bytes{200, 200, 17}));
  }
}

TEST(Tga, RleStreamsThatEndEarlyOrOverrunFail) {
  // Ends before the last packet header, inside a raw packet, inside a run.
  EXPECT_FALSE(Decode(MakeTga(10, 4, 1, 24, {130, 1, 2, 3})).ok);
  EXPECT_FALSE(Decode(MakeTga(10, 4, 1, 24, {1, 1, 2, 3, 4})).ok);
  EXPECT_FALSE(Decode(MakeTga(10, 4, 1, 24, {131, 1, 2})).ok);
  // A run of 5 into 4 pixels, and a raw packet of 2 into the last pixel:
  // both would write past the block.
  EXPECT_FALSE(Decode(MakeTga(10, 4, 1, 24, {132, 1, 2, 3})).ok);
  EXPECT_FALSE(Decode(MakeTga(10, 4, 1, 24, {130, 1, 2, 3, 1, 4, 5, 6, 7, 8, 9})).ok);
  // A hostile run of 128 over a 1-pixel image.
  EXPECT_FALSE(Decode(MakeTga(11, 1, 1, 8, {255, 1})).ok);
}

}  // namespace
}  // namespace kestrum::test
