// Playlist sequencing with short generated files: the step runs on a thread
// of the test with the real clock, or is called directly with a clock the
// test controls.
#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/audio/saved_audio.h"
#include "engine/base/settings.h"
#include "tests/audio/audio_fixture.h"
#include "tests/harness/byte_images.h"
#include "tests/harness/process.h"

namespace kestrum::test {
namespace {

// Fills a MusicTrack with up to three file names; each name must fit its files slot. Volume is on
// a scale of 10: volume 6 gives channel volume 0.6.
MusicTrack Track(const char* file1, int repeats, int fade_in = 0, int fade_out = 0,
                 const char* file2 = "", const char* file3 = "", int volume = 10) {
  MusicTrack t{};
  std::strcpy(t.files[0], file1);
  std::strcpy(t.files[1], file2);
  std::strcpy(t.files[2], file3);
  t.volume = volume;
  t.fade_in = fade_in;
  t.fade_out = fade_out;
  t.repeats = repeats;
  return t;
}

// Returns the name the channel's snapshot reports, or the empty name of an unloaded channel.
std::string NameOn(int channel) {
  AudioChannel s;
  ChannelSnapshot(channel, &s);
  return s.name;
}

AudioChannel SnapshotOf(int channel) {
  AudioChannel s;
  ChannelSnapshot(channel, &s);
  return s;
}

class PlaylistTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    // Small buffers keep the decoder close to what is heard.
    SetSettingField(&Settings::buffer_size, 8192);
    // With surround off, only the first file of a track plays until a test turns it on.
    SetSettingField(&Settings::surround, 0);
  }
  void TearDown() override {
    // The step thread is joined before the base fixture tears down, so it cannot step the playlist
    // afterwards.
    StopStepping();
    AudioTest::TearDown();
  }
  void StartStepping() {
    stepping_ = true;
    // Steps with the real clock about once a millisecond, until stepping_ is cleared or
    // PlaylistStep returns false.
    step_thread_ = std::thread([this] {
      while (stepping_ && PlaylistStep()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  }
  void StopStepping() {
    stepping_ = false;
    if (step_thread_.joinable()) step_thread_.join();
  }

  // Atomic because the test thread writes it while the step thread reads it.
  std::atomic<bool> stepping_{false};
  std::thread step_thread_;
};

TEST_F(PlaylistTest, TwoEntriesCrossFadeBetweenTheBanksAndWrap) {
  OpenAudio();
  // Entry 1 lasts 3 seconds with a one-second fade-out; entry 2 lasts 1.6 seconds.
  PlaylistQueue(1, Track(Tone("one.ogg", 3, 440, 2), 1, 0, 1));
  PlaylistQueue(2, Track(Tone("two.ogg", 1.6, 660, 2), 1, 0, 1));
  PlaylistStart();
  StartStepping();
  ASSERT_TRUE(WaitFor([] { return NameOn(1) == "one.ogg"; }, 1));
  EXPECT_EQ(PlaylistSnapshot().bank, 0);
  // Bank A is channel 1 and bank B is channel 4; bank B stays empty until the cross-fade.
  EXPECT_FALSE(ChannelIsLoaded(4));

  // With less than its fade-out left, entry 1 fades while entry 2 starts on bank B.
  ASSERT_TRUE(WaitFor([] { return NameOn(4) == "two.ogg"; }, 4));
  EXPECT_TRUE(ChannelIsPlaying(1));
  EXPECT_EQ(SnapshotOf(1).fadeOut, 1);
  PlaylistState s = PlaylistSnapshot();
  EXPECT_EQ(s.position, 2);
  EXPECT_EQ(s.bank, 1);
  // Bank A is set to stop one second later, when its fade ends.
  EXPECT_EQ(s.stopCountdownA, 1);
  // The next one-second tick stops and unloads bank A.
  EXPECT_TRUE(WaitFor([] { return !ChannelIsLoaded(1); }, 1.6));
  EXPECT_TRUE(ChannelIsPlaying(4));

  // After entry 2, the list wraps to entry 1 on bank A.
  ASSERT_TRUE(WaitFor([] { return NameOn(1) == "one.ogg"; }, 3));
  s = PlaylistSnapshot();
  EXPECT_EQ(s.position, 1);
  EXPECT_EQ(s.bank, 0);
}

TEST_F(PlaylistTest, EntriesShorterThanTheirFadeOutPlayToTheirEnd) {
  OpenAudio();
  PlaylistQueue(1, Track(Tone("short1.ogg", 0.5, 440, 2), 1, 0, 1));
  PlaylistQueue(2, Track(Tone("short2.ogg", 0.5, 660, 2), 1, 0, 1));
  PlaylistStart();
  StartStepping();
  // The 0.5-second entries are shorter than their one-second fade-out, so each plays to its end
  // rather than fading early.
  ASSERT_TRUE(WaitFor([] { return NameOn(4) == "short2.ogg"; }, 2));
  // The audio thread logs the stop just after the playlist may have seen it.
  EXPECT_TRUE(WaitFor([this] { return Logged("Auto stopping channel 1"); }, 1));
  StopStepping();
  int loads = 0;
  // rfind(prefix, 0) == 0 tests the start of the line; exactly two loads means neither entry was
  // reloaded.
  for (const std::string& line : AudioLog()) loads += line.rfind("Loading short", 0) == 0;
  EXPECT_EQ(loads, 2);
}

TEST_F(PlaylistTest, RepeatedEntryPlaysAgainOnTheOtherBankWithoutFadeIn) {
  OpenAudio();
  // Two plays of a 0.6-second entry with a 3-second fade-in: only the first play fades in.
  PlaylistQueue(3, Track(Tone("twice.ogg", 0.6, 440, 2), 2, 3, 0));
  PlaylistStart();
  StartStepping();
  ASSERT_TRUE(WaitFor([] { return ChannelIsPlaying(1); }, 1));
  EXPECT_EQ(SnapshotOf(1).fadeIn, 3);
  ASSERT_TRUE(WaitFor([] { return ChannelIsPlaying(4); }, 3));
  AudioChannel second = SnapshotOf(4);
  EXPECT_STREQ(second.name, "twice.ogg");
  EXPECT_EQ(second.fadeIn, 0);
  EXPECT_EQ(second.gain, 1.0f);
  // During the second play the counter reads 2; it returns to 1 when the entry starts afresh.
  EXPECT_EQ(PlaylistSnapshot().repeatCounter, 2);
  // After the second play the entry is done: the list wraps to it afresh,
  // back on bank A and with its fade-in.
  ASSERT_TRUE(WaitFor([] { return PlaylistSnapshot().repeatCounter == 1 && ChannelIsPlaying(1); }, 3));
  EXPECT_EQ(SnapshotOf(1).fadeIn, 3);
}

TEST_F(PlaylistTest, NextInTheMiddleStartsTheNextEntryAndNothingRestartsAtTheEnds) {
  OpenAudio();
  // These entries have no fade-out, so moving on leaves the previous entry playing at full volume.
  PlaylistQueue(1, Track(Tone("a.ogg", 4, 440, 2), 1));
  PlaylistQueue(2, Track(Tone("b.ogg", 4, 550, 2), 1));
  PlaylistQueue(3, Track(Tone("c.ogg", 4, 660, 2), 1));
  PlaylistStart();
  StartStepping();
  ASSERT_TRUE(WaitFor([] { return ChannelIsPlaying(1); }, 1));

  PlaylistPrevious();  // at the first entry: nothing restarts
  Sleep(0.1);
  // Nothing was loaded on bank B, and the bank is unchanged.
  EXPECT_FALSE(ChannelIsLoaded(4));
  EXPECT_EQ(PlaylistSnapshot().bank, 0);

  PlaylistNext();
  ASSERT_TRUE(WaitFor([] { return NameOn(4) == "b.ogg"; }, 1));
  EXPECT_TRUE(ChannelIsPlaying(1));  // the previous entry plays on
  EXPECT_EQ(SnapshotOf(1).fadeOut, 0);

  PlaylistLast();
  ASSERT_TRUE(WaitFor([] { return NameOn(1) == "c.ogg"; }, 1));
  PlaylistNext();  // at the last entry
  Sleep(0.1);
  PlaylistState s = PlaylistSnapshot();
  EXPECT_EQ(s.position, 3);
  EXPECT_EQ(s.lastStarted, 3);
  EXPECT_EQ(s.bank, 0);
  // Stepping past the last entry changes nothing: position and last started stay at 3, and b.ogg
  // is still on bank B.
  EXPECT_EQ(NameOn(4), "b.ogg");
}

TEST_F(PlaylistTest, SurroundDecidesWhetherTheSideFilesPlay) {
  OpenAudio();
  Tone("c.ogg", 2, 440);
  Tone("l.ogg", 2, 550);
  Tone("r.ogg", 2, 660);
  MusicTrack three = Track("c.ogg", 1, 0, 0, "l.ogg", "r.ogg", 6);
  // With surround off, the direct play loads only the first file, at 6/10 volume.
  PlayTrack(three);
  EXPECT_TRUE(ChannelIsPlaying(1));
  EXPECT_FALSE(ChannelIsLoaded(2));
  EXPECT_FALSE(ChannelIsLoaded(3));
  EXPECT_FLOAT_EQ(SnapshotOf(1).volume, 0.6f);

  SetSettingField(&Settings::surround, 1);
  // With surround on, the same track puts its two side files on channels 2 and 3.
  PlaylistQueue(4, three);
  PlaylistStart();
  StartStepping();
  ASSERT_TRUE(WaitFor([] { return ChannelIsPlaying(1) && ChannelIsPlaying(2) && ChannelIsPlaying(3); }, 1));
  EXPECT_EQ(NameOn(2), "l.ogg");
  EXPECT_EQ(NameOn(3), "r.ogg");
}

TEST_F(PlaylistTest, TrackOperationsOfTheScriptAreIgnoredWhileThePlaylistRuns) {
  OpenAudio();
  PlaylistQueue(1, Track(Tone("list.ogg", 3, 440), 1));
  PlaylistStart();
  StartStepping();
  ASSERT_TRUE(WaitFor([] { return ChannelIsPlaying(1); }, 1));
  // While the playlist runs, the track calls leave bank A playing without a fade-out.
  TrackStop();
  TrackFadeOut(1);
  EXPECT_TRUE(ChannelIsPlaying(1));
  EXPECT_EQ(SnapshotOf(1).fadeOut, 0);

  PlaylistStop(0);
  TrackFadeOut(2);  // no longer running: bank A fades
  EXPECT_EQ(SnapshotOf(1).fadeOut, 2);
  TrackFadeOut(5);
  // The requested 5 seconds are cut to what remains of the 3-second file.
  EXPECT_EQ(SnapshotOf(1).fadeOut, 1);  // less than 5 seconds left
  TrackStop();
  EXPECT_FALSE(ChannelIsLoaded(1));
}

TEST_F(PlaylistTest, StopCountsDownWholeSecondsOnTheStepClock) {
  OpenAudio();
  PlaylistQueue(1, Track(Tone("long.ogg", 6, 440), 1, 2));
  PlaylistStart();
  // The step takes the time in milliseconds, so the test controls every tick.
  std::uint32_t t = 1000;
  PlaylistStep(t);
  ASSERT_TRUE(ChannelIsPlaying(1));
  PlaylistStop(3);
  AudioChannel s = SnapshotOf(1);
  // Stopping replaces the entry's 2-second fade-in with a 3-second fade-out, and the countdown
  // starts at 3.
  EXPECT_EQ(s.fadeOut, 3);
  EXPECT_EQ(s.fadeIn, 0);
  PlaylistState state = PlaylistSnapshot();
  EXPECT_EQ(state.active, 0);
  EXPECT_EQ(state.position, 0);
  EXPECT_EQ(state.stopCountdownA, 3);
  // Ticks fall every whole 1000 ms: 1999 does not tick, then 2000, 3000 and 4000 each count down
  // one second. The channel is still loaded at 3000 and unloaded at 4000.
  PlaylistStep(t += 999);
  PlaylistStep(t += 1);
  PlaylistStep(t += 1000);
  EXPECT_TRUE(ChannelIsLoaded(1));
  PlaylistStep(t += 1000);
  EXPECT_FALSE(ChannelIsLoaded(1));
  EXPECT_EQ(PlaylistSnapshot().stopCountdownA, 0);

  // A stop of 0 only ends the sequencing: the entry plays on.
  PlaylistStart();
  PlaylistStep(t += 10);
  ASSERT_TRUE(ChannelIsPlaying(4));
  PlaylistStop(0);
  for (int i = 0; i < 3; ++i) PlaylistStep(t += 1000);
  EXPECT_TRUE(ChannelIsPlaying(4));
  EXPECT_EQ(SnapshotOf(4).fadeOut, 0);
}

TEST_F(PlaylistTest, HoldKeepsTheStepIdle) {
  OpenAudio();
  PlaylistQueue(1, Track(Tone("a.ogg", 2, 440), 1));
  PlaylistStart();
  PlaylistHold();
  // While held, even a step far later does nothing.
  PlaylistStep(5000);
  EXPECT_FALSE(ChannelIsLoaded(1));
  PlaylistRelease();
  PlaylistStep(5001);
  EXPECT_TRUE(ChannelIsLoaded(1));
}

TEST_F(PlaylistTest, MissingFilesCountAsEndedAndAListOfNothingButThemStops) {
  OpenAudio();
  PlaylistQueue(1, Track("gone.ogg", 1));
  PlaylistQueue(2, Track(Tone("here.ogg", 2, 440), 1));
  PlaylistStart();
  // A missing file counts as already ended, so here.ogg reaches bank B within a few steps of
  // simulated time.
  for (std::uint32_t t = 1; t < 6; ++t) PlaylistStep(t);
  EXPECT_EQ(NameOn(4), "here.ogg");

  PlaylistClear();
  PlaylistQueue(1, Track("gone.ogg", 0));
  PlaylistQueue(2, Track("lost.ogg", 0));
  PlaylistStart();
  // With every file missing the list stops by itself; at most three load attempts bound the
  // retries.
  for (std::uint32_t t = 10; t < 30; ++t) PlaylistStep(t);
  EXPECT_FALSE(PlaylistActive());
  int loads = 0;
  for (const std::string& line : AudioLog()) loads += line == "Loading gone.ogg at channel 1" || line == "Loading gone.ogg at channel 4";
  EXPECT_LE(loads, 3);
}

TEST_F(PlaylistTest, QueueRefusesAThirtyNinthEntry) {
  OpenAudio();
  for (int i = 1; i <= 38; ++i) EXPECT_TRUE(PlaylistQueue(i, Track("x.ogg", 1)));
  EXPECT_FALSE(PlaylistQueue(39, Track("x.ogg", 1)));
  PlaylistState s = PlaylistSnapshot();
  EXPECT_EQ(s.count, 38);
  // Entries are indexed from 1, so the 38th queued track sits at index 38.
  EXPECT_EQ(s.entries[38], 38);
  EXPECT_EQ(s.position, 1);
  bool logged = false;
  for (const std::string& line :
       LogMessagesOf(folder_->Read("kestrum.log"), "MAIN"))
    logged = logged || line == "WARNING | PlaylistQueue : playlist full, track 39 not queued";
  EXPECT_TRUE(logged);
}

TEST_F(PlaylistTest, BlockIsStoredLittleEndianAndADamagedOneIsKeptInBounds) {
  OpenAudio();
  PlaylistQueue(7, Track("x.ogg", 1));
  PlaylistQueue(9, Track("y.ogg", 1));
  PlaylistSetDuck(0.25f);
  PlaylistState saved = PlaylistSnapshot();
  std::vector<unsigned char> block = ImageOf(saved);
  ASSERT_EQ(block.size(), kPlaylistBlockSize);
  // Layout: position at byte 0, count at byte 16, the entries 4 bytes apiece from byte 28
  // (entries[1] at 32, entries[2] at 36), and duck in bytes 192 to 195. Little-endian order puts
  // 0.25f's top byte 0x3e last, at 195.
  EXPECT_EQ(block[0], 1);   // position
  EXPECT_EQ(block[16], 2);  // count
  EXPECT_EQ(block[28 + 4], 7);
  EXPECT_EQ(block[28 + 8], 9);
  EXPECT_EQ(block[195], 0x3e);  // 0.25f = 0x3e800000
  if constexpr (std::endian::native == std::endian::little) {
    EXPECT_EQ(std::memcmp(block.data(), &saved, kPlaylistBlockSize), 0);  // the record's own layout
  }

  PlaylistClear();
  PlaylistState loaded{};
  ASSERT_TRUE(LoadImage(block, loaded));
  PlaylistRestore(loaded);
  PlaylistState s = PlaylistSnapshot();
  EXPECT_EQ(s.count, 2);
  EXPECT_EQ(s.entries[2], 9);
  EXPECT_EQ(s.duck, 0.25f);

  // All bytes set to 0x7f give out-of-range fields, which the restore must bring back within
  // bounds.
  std::vector<unsigned char> bad(kPlaylistBlockSize, 0x7f);
  LoadImage(bad, loaded);
  PlaylistRestore(loaded);
  s = PlaylistSnapshot();
  EXPECT_LE(s.count, 38);
  EXPECT_LE(s.position, s.count);
  EXPECT_TRUE(s.bank == 0 || s.bank == 1);
  EXPECT_LE(s.duck, 1.0f);
  PlaylistStep(100);  // must not reach outside the entries
}

TEST_F(PlaylistTest, DuckingLowersEntriesStartedMeanwhileAndRestoresThemExactly) {
  OpenAudio();
  // No repeats (0) and volume 8 (0.8); ducking by 0.25 leaves 0.8 - 0.25 = 0.55.
  PlaylistQueue(1, Track(Tone("a.ogg", 3, 440), 0, 0, 0, "", "", 8));
  PlaylistStart();
  PlaylistStep(10);
  ASSERT_TRUE(ChannelIsPlaying(1));
  ChannelSetVolume(7, 0.1f);
  DuckMusic();
  EXPECT_FLOAT_EQ(SnapshotOf(1).gain, 0.55f);
  // Channel 7's 0.1 cannot drop below silence.
  EXPECT_EQ(SnapshotOf(7).gain, 0.0f);
  EXPECT_EQ(PlaylistSnapshot().duck, 0.25f);
  PlaylistNext();  // no move with one entry; restart it by hand instead
  PlaylistFirst();
  PlaylistStop(0);
  PlaylistStart();
  PlaylistStep(20);
  ASSERT_TRUE(ChannelIsPlaying(4));
  // An entry started while ducked begins at the ducked gain, 0.55.
  EXPECT_FLOAT_EQ(SnapshotOf(4).gain, 0.55f);
  RestoreMusic();
  EXPECT_EQ(SnapshotOf(4).volume, 0.8f);
  // Restoring brings back the kept volume exactly, and clears the duck to 0.
  EXPECT_EQ(SnapshotOf(4).gain, 0.8f);
  EXPECT_EQ(SnapshotOf(7).volume, 0.1f);
  EXPECT_EQ(PlaylistSnapshot().duck, 0.0f);
}

}  // namespace
}  // namespace kestrum::test
