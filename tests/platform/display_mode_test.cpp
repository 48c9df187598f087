/*
 * Tests two display helpers. ChooseModeDepth picks a colour depth from the requested one: -1 keeps
 * the desktop depth and a positive value is used as given, neither of them probing. Zero or any
 * other negative probes 32, 24 and 16 in that order, takes the first one accepted, and falls back
 * to 16. FramePacer turns a refresh rate into a frame interval, with a rate of zero or below
 * meaning 60 Hz. WaitBefore says how long to wait before a frame so that frames stay one interval
 * apart.
 */
#include "engine/platform/display_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace kestrum {
namespace {

using namespace std::chrono_literals;

TEST(ModeDepthTest, ZeroProbesThirtyTwoThenTwentyFourThenSixteen) {
  std::vector<int> probed;
  // Builds a probe that accepts only one depth and records every depth it was asked about, so the
  // order of the probes can be checked.
  auto only = [&](int accepted) {
    return [&probed, accepted](int bits) {
      probed.push_back(bits);
      return bits == accepted;
    };
  };
  EXPECT_EQ(ChooseModeDepth(0, 24, only(32)), 32);
  EXPECT_EQ(probed, (std::vector<int>{32}));
  probed.clear();
  EXPECT_EQ(ChooseModeDepth(0, 32, only(24)), 24);
  EXPECT_EQ(probed, (std::vector<int>{32, 24}));
  probed.clear();
  EXPECT_EQ(ChooseModeDepth(0, 32, only(16)), 16);
  EXPECT_EQ(probed, (std::vector<int>{32, 24, 16}));
  probed.clear();
  EXPECT_EQ(ChooseModeDepth(0, 32, only(8)), 16) << "none accepted falls back to 16";
  EXPECT_EQ(probed, (std::vector<int>{32, 24, 16}));
}

TEST(ModeDepthTest, MinusOneKeepsTheDesktopAndPositiveIsTakenAsGiven) {
  bool probed = false;
  auto never = [&](int) {
    probed = true;
    return false;
  };
  EXPECT_EQ(ChooseModeDepth(-1, 24, never), 24);
  EXPECT_EQ(ChooseModeDepth(16, 32, never), 16);
  EXPECT_FALSE(probed);
  EXPECT_EQ(ChooseModeDepth(-7, 32, never), 16) << "other negatives probe like 0";
}

TEST(FramePacerTest, HoldsFramesToTheRefreshInterval) {
  FramePacer pacer(50);
  ASSERT_EQ(pacer.interval(), 20ms);
  // Times are measured from the clock's epoch, so the deadlines below are easy to compute by hand.
  FramePacer::Clock::time_point t0{};
  EXPECT_EQ(pacer.WaitBefore(t0), 0ms) << "the first frame never waits";
  // At 50 Hz the first deadline is 20 ms, so a frame at 5 ms waits 15 ms.
  EXPECT_EQ(pacer.WaitBefore(t0 + 5ms), 15ms);
  // Having waited, the next deadline is one interval after the last one.
  EXPECT_EQ(pacer.WaitBefore(t0 + 21ms), 19ms);
}

TEST(FramePacerTest, LateFrameStartsANewScheduleInsteadOfRushing) {
  FramePacer pacer(50);
  FramePacer::Clock::time_point t0{};
  pacer.WaitBefore(t0);
  // A frame 100 ms in has missed its deadline, so it does not wait, and the next deadline becomes
  // 120 ms: 120 - 101 = 19.
  EXPECT_EQ(pacer.WaitBefore(t0 + 100ms), 0ms);
  EXPECT_EQ(pacer.WaitBefore(t0 + 101ms), 19ms) << "paced from the late frame, not from t0";
}

TEST(FramePacerTest, UnknownRateMeansSixtyHertz) {
  EXPECT_EQ(FramePacer(0).interval(), FramePacer(60).interval());
  EXPECT_EQ(FramePacer(-1).interval(), FramePacer(60).interval());
  EXPECT_GT(FramePacer(60).interval(), 16ms);
  EXPECT_LT(FramePacer(60).interval(), 17ms);
}

}  // namespace
}  // namespace kestrum
