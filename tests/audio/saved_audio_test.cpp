// Channels and playlist through a saved game's images.
#include "engine/audio/saved_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tests/audio/audio_fixture.h"
#include "tests/harness/byte_images.h"

namespace kestrum::test {
namespace {

AudioChannel SnapshotOf(int channel) {
  AudioChannel s;
  ChannelSnapshot(channel, &s);
  return s;
}

using SavedAudioTest = AudioTest;

TEST_F(SavedAudioTest, ChannelsRestartFromTheirImagesAndFootstepAndZoomStaySilent) {
  OpenAudio();
  // The name is longer than the 31 bytes the image keeps.
  std::string long_name = "music_with_a_name_longer_than_the_field.ogg";
  ChannelLoad(1, Tone(long_name.c_str(), 3, 440));
  ChannelPlay(1, true);
  ChannelSetVolume(1, 0.6f);
  ChannelFadeOut(1, 7);
  ChannelLoad(8, Tone("step.ogg", 2, 440));
  ChannelPlay(8, false);
  ChannelLoad(14, Tone("zoom.ogg", 2, 440));
  ChannelPlay(14, false);
  ChannelLoad(13, Tone("voice.ogg", 2, 440));

  PlaylistQueue(5, MusicTrack{});
  SavedAudio snapshot = SnapshotAudio();
  std::vector<unsigned char> image = ImageOf(snapshot);
  // The image holds 17 channel images followed by the playlist block.
  ASSERT_EQ(image.size(), 17 * kChannelImageSize + kPlaylistBlockSize);
  // Only the first 31 characters of the name are stored. Channel 1's other fields sit at fixed
  // offsets: loaded at 32, volume as a float at 40, fadeOut at 52, loop at 56.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image.data()), 31), long_name.substr(0, 31));
  EXPECT_EQ(image[32], 1);  // loaded
  EXPECT_EQ(image[56], 1);  // loop
  EXPECT_EQ(image[52], 7);  // fadeOut
  float volume;
  std::memcpy(&volume, image.data() + 40, 4);
  EXPECT_FLOAT_EQ(volume, 0.6f);

  // Play moves on: other sounds, another playlist.
  ChannelStop(1);
  ChannelUnload(1);
  ChannelLoad(10, Tone("other.ogg", 2, 440));
  PlaylistClear();

  SavedAudio saved{};
  ASSERT_TRUE(LoadImage(image, saved));
  // The restore must bring back the saved state, not the state after play moved on.
  RestoreAudio(saved);
  AudioChannel one = SnapshotOf(1);
  EXPECT_EQ(one.loaded, 1);
  EXPECT_EQ(one.loop, 1);
  EXPECT_FLOAT_EQ(one.volume, 0.6f);
  EXPECT_EQ(one.fadeOut, 7);
  EXPECT_TRUE(ChannelIsPlaying(1));
  char full[64];
  ChannelFileName(1, full, sizeof full);
  // The full long name comes back, though the image held only 31 characters of it.
  EXPECT_EQ(std::string(full), long_name);
  EXPECT_FALSE(ChannelIsLoaded(8));
  EXPECT_FALSE(ChannelIsLoaded(14));
  EXPECT_FALSE(ChannelIsLoaded(10));
  // Channel 13 was loaded but not playing when saved, and it is restored the same way; channel 10,
  // loaded only after the snapshot, is gone.
  EXPECT_TRUE(ChannelIsLoaded(13));
  EXPECT_FALSE(ChannelIsPlaying(13));
  EXPECT_EQ(PlaylistSnapshot().entries[1], 5);
}

TEST_F(SavedAudioTest, DamagedImageLoadsNothingBeyondItsFields) {
  OpenAudio();
  // 'x' fills every name to the end of its field, NaN goes into every volume, and 0xff fills the
  // playlist block.
  std::vector<unsigned char> image(17 * kChannelImageSize, 'x');  // names without a terminator
  for (int c = 0; c < 17; ++c) {
    const float nan = std::nanf("");
    std::memcpy(image.data() + c * kChannelImageSize + 40, &nan, 4);  // volume
  }
  image.resize(image.size() + kPlaylistBlockSize, 0xff);
  SavedAudio saved{};
  ASSERT_TRUE(LoadImage(image, saved));
  // The loader ends each name inside its field, at 31 characters.
  EXPECT_EQ(std::strlen(saved.channels[3].name), 31u);
  RestoreAudio(saved);
  // No channel loads from names like these.
  for (int c = 1; c <= 17; ++c) EXPECT_FALSE(ChannelIsLoaded(c));
  PlaylistState state = PlaylistSnapshot();
  EXPECT_GE(state.count, 0);
  EXPECT_LE(state.position, state.count);
}

}  // namespace
}  // namespace kestrum::test
