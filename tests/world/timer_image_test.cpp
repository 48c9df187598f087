#include "engine/world/timer_image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrum {
namespace {

TEST(TimerImageTest, LittleEndianLayoutAndRoundTrip) {
  TimerRecord timer{0x01020304, 3, -1, 1, "ring", Invoker::CallHandler};
  unsigned char image[kTimerImageSize];
  StoreTimerImage(timer, image);
  EXPECT_EQ(image[0], 0x04);
  EXPECT_EQ(image[3], 0x01);
  EXPECT_EQ(image[8], 0xff);
  EXPECT_EQ(std::memcmp(image + 16, "ring", 5), 0);
  EXPECT_EQ(image[64], 1);

  TimerRecord back{};
  LoadTimerImage(image, back);
  EXPECT_EQ(back.timer_id, 0x01020304);
  EXPECT_EQ(back.interval, 3);
  EXPECT_EQ(back.elapsed, -1);
  EXPECT_EQ(back.timer_enabled, 1);
  EXPECT_STREQ(back.function, "ring");
  EXPECT_EQ(back.invoker, Invoker::CallHandler);
}

TEST(TimerImageTest, AHostileImageIsTamed) {
  unsigned char image[kTimerImageSize];
  std::memset(image, 'x', sizeof image);
  TimerRecord timer{};
  LoadTimerImage(image, timer);
  EXPECT_EQ(std::strlen(timer.function), kNameSize - 1);
  EXPECT_EQ(timer.invoker, Invoker::None);

  // A save invoker has no business in a timer.
  image[64] = 2;
  image[65] = image[66] = image[67] = 0;
  LoadTimerImage(image, timer);
  EXPECT_EQ(timer.invoker, Invoker::None);
}

}  // namespace
}  // namespace kestrum
