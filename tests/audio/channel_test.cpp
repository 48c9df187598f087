// What the channels make heard, read back from the wave writer's file.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/base/settings.h"
#include "tests/audio/audio_fixture.h"

namespace kestrum::test {
namespace {

constexpr double kHeard = 0.02;   // RMS of a clearly audible window
constexpr double kSilent = 0.002;

using ChannelOutputTest = AudioTest;

TEST_F(ChannelOutputTest, ToneIsHeardForItsWholeLengthThenAutoStops) {
  OpenAudio();
  ChannelLoad(14, Tone("tone.ogg", 1.35, 440));
  ChannelPlay(14, false);
  EXPECT_TRUE(WaitFor([] { return ChannelIsPlaying(14); }, 1));
  EXPECT_TRUE(WaitFor([] { return !ChannelIsPlaying(14); }, 4));
  Sleep(0.3);  // the auto-stop pass follows the end of the sound
  AudioChannel snapshot;
  ChannelSnapshot(14, &snapshot);
  EXPECT_EQ(snapshot.playing, 0);
  EXPECT_EQ(snapshot.loaded, 1);
  EXPECT_STREQ(snapshot.name, "tone.ogg");
  EXPECT_TRUE(Logged("Auto stopping channel 14"));

  Wave wave = CloseAudio();
  ASSERT_TRUE(wave.valid);
  EXPECT_TRUE(wave.complete);
  EXPECT_EQ(wave.channels, 2);
  double start = FirstAudible(wave, kHeard);
  ASSERT_GE(start, 0);
  // The queued tail must be heard, not cut off when the decoder runs dry.
  EXPECT_NEAR(AudibleSeconds(wave, kHeard), 1.35, 0.04);
  EXPECT_NEAR(Frequency(wave, 0, start + 0.2, start + 1.2), 440, 5);
  EXPECT_LT(LongestInnerSilence(wave, kHeard), 0.011);
}

TEST_F(ChannelOutputTest, ChannelTwoSoundsLeftAndThreeRight) {
  OpenAudio();
  ChannelLoad(2, Tone("left.ogg", 1, 440));
  ChannelLoad(3, Tone("right.ogg", 1, 440));
  ChannelPlay(2, false);
  EXPECT_TRUE(WaitFor([] { return !ChannelIsPlaying(2); }, 3));
  Sleep(0.2);
  ChannelPlay(3, false);
  EXPECT_TRUE(WaitFor([] { return !ChannelIsPlaying(3); }, 3));
  Sleep(0.2);
  Wave wave = CloseAudio();
  ASSERT_TRUE(wave.valid);
  double first = FirstAudible(wave, kHeard);
  double last = LastAudible(wave, kHeard);
  ASSERT_GE(first, 0);
  double a = first + 0.3, b = last - 0.3;
  EXPECT_GT(Rms(wave, 0, a, a + 0.4), 1.5 * Rms(wave, 1, a, a + 0.4));
  EXPECT_GT(Rms(wave, 1, b - 0.4, b), 1.5 * Rms(wave, 0, b - 0.4, b));
  // About 17 units away, yet as loud as a centred sound would be on its side.
  EXPECT_GT(Rms(wave, 0, a, a + 0.4), 0.3);
}

TEST_F(ChannelOutputTest, LoopHasNoGapAtTheLoopPoint) {
  OpenAudio();
  // 0.25 s of 440 Hz holds whole cycles, so the loop point is seamless.
  ChannelLoad(9, Tone("loop.ogg", 0.25, 440, 2));
  ChannelPlay(9, true);
  Sleep(1.6);
  EXPECT_TRUE(ChannelIsPlaying(9));
  EXPECT_GE(ChannelTime(9, 1), 0);
  ChannelStop(9);
  Wave wave = CloseAudio();
  ASSERT_TRUE(wave.valid);
  EXPECT_GT(AudibleSeconds(wave, kHeard), 1.3);
  EXPECT_LT(LongestInnerSilence(wave, kHeard, 0.002), 0.0021);
}

TEST_F(ChannelOutputTest, FadeOutWithDivisorOneReachesSilenceAndKeepsPlaying) {
  OpenAudio();
  ChannelLoad(10, Tone("long.ogg", 4, 440));
  ChannelSetVolume(10, 1.0f);
  ChannelPlay(10, true);
  Sleep(0.3);
  ChannelFadeOut(10, 1);
  // 400 passes of at least a millisecond each.
  EXPECT_TRUE(WaitFor(
      [] {
        AudioChannel s;
        ChannelSnapshot(10, &s);
        return s.gain == 0.0f;
      },
      3));
  Sleep(0.5);
  EXPECT_TRUE(ChannelIsPlaying(10));
  AudioChannel s;
  ChannelSnapshot(10, &s);
  EXPECT_EQ(s.fadeOut, 1);
  EXPECT_EQ(s.volume, 1.0f);
  ChannelStop(10);
  Wave wave = CloseAudio();
  double first = FirstAudible(wave, kHeard);
  double last = LastAudible(wave, kSilent);
  ASSERT_GE(first, 0);
  EXPECT_GT(Rms(wave, 0, first, first + 0.2), 0.2);
  // Silence well before the channel was stopped.
  EXPECT_LT(last, wave.Seconds() - 0.3);
}

TEST_F(ChannelOutputTest, FadeInClimbsFromSilenceToTheVolumeAndNoFurther) {
  OpenAudio();
  ChannelLoad(11, Tone("in.ogg", 3, 440));
  ChannelSetVolume(11, 0.5f);
  ChannelFadeIn(11, 1);
  AudioChannel s;
  ChannelSnapshot(11, &s);
  EXPECT_EQ(s.gain, 0.0f);
  ChannelPlay(11, false);
  EXPECT_TRUE(WaitFor(
      [] {
        AudioChannel c;
        ChannelSnapshot(11, &c);
        return c.gain >= 0.5f;
      },
      2));
  Sleep(0.1);
  ChannelSnapshot(11, &s);
  EXPECT_EQ(s.gain, 0.5f);
  EXPECT_EQ(s.fadeIn, 1);
  // A fade-out during a fade-in starts from the gain reached, not the volume.
  ChannelFadeIn(11, 4);
  Sleep(0.05);
  ChannelFadeOut(11, 4);
  ChannelSnapshot(11, &s);
  EXPECT_LT(s.gain, 0.5f);
  EXPECT_EQ(s.fadeIn, 0);
}

TEST_F(ChannelOutputTest, StreamShorterThanThePrefillPlaysWhatItHasAndEndsQuietly) {
  SetSettingField(&Settings::buffer_size, 65536);
  OpenAudio();
  // 0.1 s of stereo fills part of one buffer of six.
  ChannelLoad(1, Tone("blip.ogg", 0.1, 440, 2));
  EXPECT_TRUE(ChannelIsLoaded(1));
  ChannelPlay(1, false);
  EXPECT_TRUE(WaitFor(
      [] {
        AudioChannel s;
        ChannelSnapshot(1, &s);
        return s.playing == 0;
      },
      2));
  EXPECT_FALSE(ChannelIsPlaying(1));
  EXPECT_TRUE(ChannelIsLoaded(1));
  Wave wave = CloseAudio();
  EXPECT_NEAR(AudibleSeconds(wave, kHeard), 0.1, 0.03);
}

TEST_F(ChannelOutputTest, LongNameLoadsAndTheSnapshotHoldsItsFirst31Characters) {
  OpenAudio();
  std::string name = "a_rather_long_sound_file_name_of_47_chars_.ogg";
  ASSERT_EQ(name.size(), 46u);
  ChannelLoad(12, Tone(name.c_str(), 0.3, 440));
  EXPECT_TRUE(ChannelIsLoaded(12));
  AudioChannel s;
  ChannelSnapshot(12, &s);
  EXPECT_EQ(std::string(s.name), name.substr(0, 31));
  char full[48];
  ChannelFileName(12, full, sizeof full);
  EXPECT_EQ(std::string(full), name);
  ChannelUnload(12);
  ChannelSnapshot(12, &s);
  EXPECT_STREQ(s.name, "");
  EXPECT_EQ(s.loaded, 0);
}

}  // namespace
}  // namespace kestrum::test
