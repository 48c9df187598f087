// Loading: hostile files, the cases that change nothing, the device choice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/settings.h"
#include "tests/audio/audio_fixture.h"
#include "tests/harness/game_folder.h"

namespace kestrum::test {
namespace {

using ChannelLoadTest = AudioTest;

TEST_F(ChannelLoadTest, HostileFilesLeaveTheChannelUnloadedWithTheirLogLine) {
  OpenAudio();
  folder_->Write("text.ogg", "this is not an Ogg stream at all, only text\n");
  folder_->Write("empty.ogg", "");
  // Tone writes good.ogg and returns its name; the first 60 bytes of its contents become
  // truncated.ogg.
  std::string good = ReadFile(folder_->File(Tone("good.ogg", 1, 440)));
  folder_->Write("truncated.ogg", good.substr(0, 60));
  struct Case {
    const char* name;
    std::string line;
  } cases[] = {
      {"missing.ogg", "WARNING | Load : file missing.ogg not loaded"},
      {"text.ogg", "ERROR | Load : ov_open_callbacks reported -132 at 9"},
      {"empty.ogg", "ERROR | Load : ov_open_callbacks reported -132 at 9"},
      {"truncated.ogg", "ERROR | Load : ov_open_callbacks reported"},
  };
  for (const Case& c : cases) {
    // Channel 9 is reused for every case. A load on a loaded channel changes nothing, so each
    // failure must leave the channel unloaded or the next case could not load.
    ChannelLoad(9, c.name);
    EXPECT_FALSE(ChannelIsLoaded(9)) << c.name;
    // Playing an unloaded channel must not start anything.
    ChannelPlay(9, false);
    EXPECT_FALSE(ChannelIsPlaying(9)) << c.name;
    std::vector<std::string> log = AudioLog();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], std::string("Loading ") + c.name + " at channel 9");
    // compare(0, size, line) == 0 checks that the last line begins with the expected prefix.
    EXPECT_EQ(log.back().compare(0, c.line.size(), c.line), 0) << log.back();
  }
  // The engine goes on: the next good file plays.
  ChannelLoad(9, "good.ogg");
  ChannelPlay(9, false);
  EXPECT_TRUE(ChannelIsPlaying(9));
}

TEST_F(ChannelLoadTest, StreamCutShortPlaysWhatIsThere) {
  OpenAudio();
  MakeNoise(folder_->File("noise.ogg"), 4);
  std::string good = ReadFile(folder_->File("noise.ogg"));
  // Half of a 4-second noise file is still a valid start of a stream.
  folder_->Write("half.ogg", good.substr(0, good.size() / 2));
  ChannelLoad(10, "half.ogg");
  ASSERT_TRUE(ChannelIsLoaded(10));
  ChannelPlay(10, false);
  EXPECT_TRUE(ChannelIsPlaying(10));
  // Playback must end by itself within 5 seconds, at the cut, and the channel must stay loaded
  // afterwards.
  EXPECT_TRUE(WaitFor([] { return !ChannelIsPlaying(10); }, 5));
  EXPECT_TRUE(ChannelIsLoaded(10));

  // Cut inside or right after the headers: refused, or loaded with nothing
  // to play; either way silent at once, even when asked to loop.
  std::string tone = ReadFile(folder_->File(Tone("tone.ogg", 1, 440)));
  // The cut moves from a quarter to three quarters of the tone file in steps of 97 bytes. The loop
  // stops at the first cut that loads but does not play, even with looping asked for.
  for (std::size_t cut = tone.size() / 4; cut < tone.size() * 3 / 4; cut += 97) {
    folder_->Write("headers.ogg", tone.substr(0, cut));
    ChannelLoad(11, "headers.ogg");
    ChannelPlay(11, true);
    if (ChannelIsLoaded(11) && !ChannelIsPlaying(11)) break;
    // A cut that was refused, or one that played, is stopped and unloaded so that channel 11
    // accepts the next load.
    ChannelStop(11);
    ChannelUnload(11);
  }
  EXPECT_TRUE(ChannelIsLoaded(11));
  EXPECT_FALSE(ChannelIsPlaying(11));
  AudioChannel s;
  ChannelSnapshot(11, &s);
  // The snapshot's playing field agrees with ChannelIsPlaying.
  EXPECT_EQ(s.playing, 0);
}

TEST_F(ChannelLoadTest, LoadOnLoadedChannelEmptyNameOrWithoutAudioChangesNothing) {
  OpenAudio();
  ChannelLoad(5, Tone("a.ogg", 0.5, 440));
  Tone("b.ogg", 0.5, 660);
  // The line count is taken only after a.ogg is loaded and b.ogg written, so later growth can come
  // only from the two ignored loads.
  size_t lines = AudioLog().size();
  ChannelLoad(5, "b.ogg");
  // An empty name is ignored and writes no log line.
  ChannelLoad(6, "");
  AudioChannel s;
  ChannelSnapshot(5, &s);
  EXPECT_STREQ(s.name, "a.ogg");
  EXPECT_FALSE(ChannelIsLoaded(6));
  EXPECT_EQ(AudioLog().size(), lines);

  // Once audio is closed, a load is ignored silently and AudioUpdateAll reports false.
  CloseAudio();
  lines = AudioLog().size();
  ChannelLoad(7, "b.ogg");
  EXPECT_FALSE(ChannelIsLoaded(7));
  EXPECT_EQ(AudioLog().size(), lines);
  EXPECT_FALSE(AudioUpdateAll());
}

TEST_F(ChannelLoadTest, TimeReportsRemainingDecodedAndTotalSeconds) {
  // The buffer size must be set before OpenAudio.
  SetSettingField(&Settings::buffer_size, 8192);
  OpenAudio();
  ChannelLoad(9, Tone("five.ogg", 5.5, 440));
  // The 5.5-second tone is reported as 5, so times come back as whole seconds rounded down.
  EXPECT_EQ(ChannelTime(9, 2), 5);
  EXPECT_EQ(ChannelTime(9, 7), 5);
  EXPECT_EQ(ChannelTime(9, 1), 0);  // four buffers of 8 KB are well under a second
  EXPECT_EQ(ChannelTime(9, 0), 5);
}

TEST_F(ChannelLoadTest, DuckingNeverGoesBelowSilenceAndRestoresExactly) {
  OpenAudio();
  ChannelSetVolume(1, 0.1f);
  ChannelSetVolume(2, 0.7f);
  // Ducking subtracts 0.25 from the gain and stops at 0: channel 1 goes from 0.1 to 0, and channel
  // 2 goes from 0.7 to 0.45.
  ChannelDuck(1, 0.25f);
  ChannelDuck(2, 0.25f);
  AudioChannel s;
  ChannelSnapshot(1, &s);
  EXPECT_EQ(s.gain, 0.0f);
  ChannelSnapshot(2, &s);
  EXPECT_FLOAT_EQ(s.gain, 0.45f);
  EXPECT_EQ(s.volume, 0.7f);  // saved games keep the volume ducking returns to
  // Restoring copies the kept volume back into the gain exactly: 0.1 and 0.7 again.
  ChannelRestoreVolume(1);
  ChannelRestoreVolume(2);
  ChannelSnapshot(1, &s);
  EXPECT_EQ(s.volume, 0.1f);
  EXPECT_EQ(s.gain, 0.1f);
  ChannelSnapshot(2, &s);
  EXPECT_EQ(s.volume, 0.7f);
  EXPECT_TRUE(Logged("Done!"));
  // No audio log line may contain ERROR, including any produced by ducking a channel with nothing
  // loaded.
  for (const std::string& line : AudioLog()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(ChannelLoadTest, NegativeFadeDivisorDoesNotRaiseTheGain) {
  OpenAudio();
  ChannelLoad(9, Tone("a.ogg", 2, 440));
  ChannelSetVolume(9, 0.5f);
  ChannelPlay(9, false);
  // Two-tenths of a second of fading with a divisor of -5 must leave the gain at or below the 0.5
  // volume.
  ChannelFadeOut(9, -5);
  Sleep(0.2);
  AudioChannel s;
  ChannelSnapshot(9, &s);
  EXPECT_LE(s.gain, 0.5f);
}

TEST_F(ChannelLoadTest, DefaultDeviceWithoutDebugAndForADeviceNumberBeyondTheList) {
  // Device 1 without debug still opens the default device, with exactly these four lines first.
  SetSettingField(&Settings::audio_device, 1);
  OpenAudio();
  std::vector<std::string> log = AudioLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "Opening default device...");
  EXPECT_EQ(log[1], "Creating context...");
  EXPECT_EQ(log[2], "Setting context...");
  EXPECT_EQ(log[3], "Done!");
  CloseAudio();

  // The log is emptied so that AudioLog shows only the next open.
  folder_->Write("kestrum.log", "");
  SetSettingField(&Settings::debug, 1);
  // With debug on, the devices are listed first ("0. NULL", then "1. ..."), and a number beyond
  // the list falls back to the default device.
  SetSettingField(&Settings::audio_device, 13);
  OpenAudio();
  log = AudioLog();
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0], "Enumerating devices...");
  EXPECT_EQ(log[1], "0. NULL");
  EXPECT_EQ(log[2].compare(0, 3, "1. "), 0);
  EXPECT_TRUE(Logged("Opening default device..."));
  EXPECT_TRUE(Logged("Done!"));
  CloseAudio();

  folder_->Write("kestrum.log", "");
  // debug is still 1, so the list is printed again; substr(3) removes the "1. " prefix to get the
  // first device's name, which the open must use.
  SetSettingField(&Settings::audio_device, 1);
  OpenAudio();
  log = AudioLog();
  std::string first_device = log.size() > 2 ? log[2].substr(3) : "";
  EXPECT_TRUE(Logged("Opening device " + first_device + "..."));
  EXPECT_TRUE(Logged("Done!"));
}

}  // namespace
}  // namespace kestrum::test
