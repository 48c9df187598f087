// The effect pool and the script's effect operations.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "tests/audio/audio_fixture.h"

namespace kestrum::test {
namespace {

std::string NameOn(int channel) {
  AudioChannel s;
  ChannelSnapshot(channel, &s);
  return s.name;
}

using EffectTest = AudioTest;

TEST_F(EffectTest, PoolTakesTheFirstFreeChannelAndDropsAFifthSound) {
  OpenAudio();
  const char* names[] = {"e1.ogg", "e2.ogg", "e3.ogg", "e4.ogg"};
  // The four tones fill the pool in order, channels 14 through 17.
  for (const char* name : names) FxPlay(Tone(name, 3, 440));
  for (int c = 14; c <= 17; ++c) {
    EXPECT_EQ(NameOn(c), names[c - 14]);
    EXPECT_TRUE(ChannelIsPlaying(c));
  }
  // With every pool channel busy, the fifth sound is dropped silently: the names stay the same and
  // no log line mentions it.
  FxPlay(Tone("fifth.ogg", 1, 660));
  for (int c = 14; c <= 17; ++c) EXPECT_EQ(NameOn(c), names[c - 14]);
  for (const std::string& line : AudioLog()) EXPECT_EQ(line.find("fifth"), std::string::npos);

  // A channel that fell silent is reused: unloaded first, then loaded.
  ChannelStop(15);
  // The file already exists from the earlier Tone call, so the bare name is enough here.
  FxPlay("fifth.ogg");
  EXPECT_EQ(NameOn(15), "fifth.ogg");
  EXPECT_TRUE(Logged("Unloading channel 15"));

  // Escape in a timed wait silences the pool but keeps it loaded.
  StopEffectPool();
  for (int c = 14; c <= 17; ++c) {
    EXPECT_FALSE(ChannelIsPlaying(c));
    EXPECT_TRUE(ChannelIsLoaded(c));
  }
}

TEST_F(EffectTest, PlayExReplacesTheChannelsSoundAndSetAndStopAct) {
  OpenAudio();
  FxPlayEx(9, Tone("first.ogg", 3, 440), true);
  FxPlayEx(9, Tone("second.ogg", 3, 550), true);
  EXPECT_EQ(NameOn(9), "second.ogg");
  AudioChannel s;
  ChannelSnapshot(9, &s);
  EXPECT_EQ(s.loop, 1);
  EXPECT_TRUE(ChannelIsPlaying(9));

  // A volume parameter of 3 becomes a channel volume of 0.3.
  FxSet(9, PARAM_VOLUME, 3);
  ChannelSnapshot(9, &s);
  EXPECT_FLOAT_EQ(s.volume, 0.3f);
  FxSet(9, PARAM_FADE_IN, 2);
  ChannelSnapshot(9, &s);
  EXPECT_EQ(s.fadeIn, 2);
  FxSet(9, PARAM_FADE_OUT, 4);
  ChannelSnapshot(9, &s);
  EXPECT_EQ(s.fadeOut, 4);
  // Unknown parameter codes must leave every field as it was.
  FxSet(9, 44, 1);  // other codes are ignored
  AudioChannel after;
  ChannelSnapshot(9, &after);
  EXPECT_EQ(after.fadeOut, 4);
  EXPECT_FLOAT_EQ(after.volume, 0.3f);

  FxStop(9);
  EXPECT_FALSE(ChannelIsLoaded(9));
  EXPECT_FALSE(ChannelIsPlaying(9));
  FxStop(9);  // nothing loaded: nothing happens
  // These out-of-range calls pass as long as they return without effect or crash.
  FxPlayEx(0, "first.ogg", false);  // channels outside 1 to 17 are ignored
  FxPlayEx(18, "first.ogg", false);
  FxSet(-3, PARAM_VOLUME, 5);
}

TEST_F(EffectTest, TrackOnBankAStartsAfterAPlaylistFadeWithoutBeingCutByItsCountdown) {
  OpenAudio();
  MusicTrack listed{};
  std::snprintf(listed.files[0], sizeof listed.files[0], "%s", Tone("list.ogg", 6, 440));
  listed.volume = 10;
  listed.repeats = 1;
  PlaylistQueue(1, listed);
  PlaylistStart();
  // This starts the queued track on channel 1 before PlaylistStop begins its fade.
  PlaylistStep(100);
  ASSERT_TRUE(ChannelIsPlaying(1));
  PlaylistStop(2);
  MusicTrack track = listed;
  std::snprintf(track.files[0], sizeof track.files[0], "%s", Tone("track.ogg", 6, 550));
  PlayTrack(track);
  // Steps at 1100, 2100, 3100 and 4100 run well past the fade begun by PlaylistStop(2). The
  // directly played track must still be the one playing on channel 1 afterwards.
  for (std::uint32_t t = 1100; t < 4200; t += 1000) PlaylistStep(t);
  EXPECT_EQ(NameOn(1), "track.ogg");
  EXPECT_TRUE(ChannelIsPlaying(1));
}

}  // namespace
}  // namespace kestrum::test
