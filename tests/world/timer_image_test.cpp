/*
 * Tests the fixed-size byte image of a TimerRecord. Integers are stored little-endian: 0x01020304
 * begins 04 and ends 01. The -1 elapsed value begins with ff at offset 8, the name starts at
 * offset 16 and the invoker at 64. A full image loads back field for field. A short image loads
 * only the fields it holds whole and reports false, and a hostile image is cut to terminated names
 * and known invokers.
 */
#include "engine/world/timer_image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/harness/byte_images.h"

namespace kestrum {
namespace {

using test::ImageOf;
using test::LoadImage;

TEST(TimerImageTest, LittleEndianLayoutAndRoundTrip) {
  TimerRecord timer{0x01020304, 3, -1, 1, "ring", Invoker::CallHandler};
  std::vector<unsigned char> image = ImageOf(timer);
  ASSERT_EQ(image.size(), kTimerImageSize);
  EXPECT_EQ(image[0], 0x04);
  EXPECT_EQ(image[3], 0x01);
  EXPECT_EQ(image[8], 0xff);
  EXPECT_EQ(std::memcmp(image.data() + 16, "ring", 5), 0);
  EXPECT_EQ(image[64], 1);

  TimerRecord back{};
  EXPECT_TRUE(LoadImage(image, back));
  EXPECT_EQ(back.timer_id, 0x01020304);
  EXPECT_EQ(back.interval, 3);
  EXPECT_EQ(back.elapsed, -1);
  EXPECT_EQ(back.timer_enabled, 1);
  EXPECT_STREQ(back.function, "ring");
  EXPECT_EQ(back.invoker, Invoker::CallHandler);

  // A short image fills the fields it holds whole and leaves the rest.
  TimerRecord kept{9, 9, 9, 9, "kept", Invoker::None};
  // 22 bytes hold the four integers at offsets 0 to 15 whole, but only part of the name at 16, so
  // the name and invoker keep their old values.
  EXPECT_FALSE(LoadImage(std::span(image).first(22), kept));
  EXPECT_EQ(kept.timer_enabled, 1);
  EXPECT_STREQ(kept.function, "kept");
  EXPECT_EQ(kept.invoker, Invoker::None);
}

TEST(TimerImageTest, AHostileImageIsTamed) {
  std::vector<unsigned char> image(kTimerImageSize, 'x');
  TimerRecord timer{};
  LoadImage(image, timer);
  // An unterminated run of 'x' is cut to kNameSize - 1 characters. The invoker bytes are not a
  // known value, so the invoker becomes None.
  EXPECT_EQ(std::strlen(timer.function), kNameSize - 1);
  EXPECT_EQ(timer.invoker, Invoker::None);

  // A save invoker has no business in a timer.
  image[64] = 2;
  // Zeroing the upper bytes makes the little-endian invoker field read exactly 2.
  image[65] = image[66] = image[67] = 0;
  LoadImage(image, timer);
  EXPECT_EQ(timer.invoker, Invoker::None);
}

}  // namespace
}  // namespace kestrum
