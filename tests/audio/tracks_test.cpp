// Tracks as the script names them, from the world's records.
#include "engine/audio/tracks.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "engine/world/building.h"
#include "engine/world/world.h"
#include "tests/audio/audio_fixture.h"

namespace kestrum::test {
namespace {

// Fills a local snapshot of the channel and returns the name of the file it holds, so a test can
// see which track a channel plays.
std::string NameOn(int channel) {
  AudioChannel s;
  ChannelSnapshot(channel, &s);
  return s.name;
}

class TrackTest : public AudioTest {
 protected:
  // Every test starts from an empty world with no tracks and the surround setting switched on.
  void SetUp() override {
    AudioTest::SetUp();
    ResetWorld();
    World().track_count = 0;
    SetSettingField(&Settings::surround, 1);
  }
};

TEST_F(TrackTest, SettersWriteTheBoundTrackAndPlayStartsItOnBankA) {
  OpenAudio();
  Create(TRACK, "theme");
  // A reference into the record, so the checks below see each setter's write; 10 and 1 are the
  // values a new track starts with.
  TrackRecord& track = RecordOf<TrackRecord>(RetrieveID(TRACK, "theme"));
  EXPECT_EQ(track.volume, 10);
  EXPECT_EQ(track.fade_in, 1);
  // Create left "theme" bound, so the setters write into it; the final 1 becomes looping.
  TrackSet3D(Tone("c.ogg", 2, 440), Tone("l.ogg", 2, 550), Tone("r.ogg", 2, 660), 1);
  EXPECT_EQ(track.surround, 1);
  EXPECT_EQ(track.looping, 1);
  TrackSetEx(PARAM_VOLUME, 4);
  TrackSetEx(PARAM_FADE_IN, 0);
  TrackSetEx(PARAM_FADE_OUT, 6);
  TrackSetEx(40, 99);  // ignored
  EXPECT_EQ(track.volume, 4);
  EXPECT_EQ(track.fade_in, 0);
  EXPECT_EQ(track.fade_out, 6);

  // Creating and setting "other" moves the binding away; TrackPlay binds "theme" again by name
  // before starting it.
  Create(TRACK, "other");
  TrackSet("c.ogg", 0);
  TrackPlay("theme");
  EXPECT_EQ(BoundID(TRACK), RetrieveID(TRACK, "theme"));
  EXPECT_EQ(NameOn(1), "c.ogg");
  EXPECT_EQ(NameOn(2), "l.ogg");
  EXPECT_EQ(NameOn(3), "r.ogg");
  for (int c = 1; c <= 3; ++c) {
    AudioChannel s;
    ChannelSnapshot(c, &s);
    // A track volume of 4 plays at 4 / 10 = 0.4 on each of the three channels.
    EXPECT_FLOAT_EQ(s.volume, 0.4f);
    EXPECT_EQ(s.loop, 1);
    EXPECT_TRUE(ChannelIsPlaying(c));
  }
}

TEST_F(TrackTest, PlayIsIgnoredWhileThePlaylistRunsAndQueuedEntriesFollowLaterChanges) {
  OpenAudio();
  Create(TRACK, "listed");
  TrackSet(Tone("listed.ogg", 3, 440), 1);
  Create(TRACK, "direct");
  TrackSet(Tone("direct.ogg", 3, 550), 1);
  PlaylistQueue("listed");
  BindByName(TRACK, "listed");
  TrackSetEx(PARAM_VOLUME, 3);  // after queueing: the entry's next start uses it
  PlaylistStart();
  // Stepping starts the queued entry on channel 1 with volume 3, which plays as 0.3.
  PlaylistStep(10);
  ASSERT_EQ(NameOn(1), "listed.ogg");
  AudioChannel s;
  ChannelSnapshot(1, &s);
  EXPECT_FLOAT_EQ(s.volume, 0.3f);

  // While the playlist runs, TrackPlay leaves channel 1 alone; only after PlaylistStop does it
  // start "direct".
  TrackPlay("direct");
  EXPECT_EQ(NameOn(1), "listed.ogg");
  PlaylistStop(0);
  TrackPlay("direct");
  EXPECT_EQ(NameOn(1), "direct.ogg");
}

}  // namespace
}  // namespace kestrum::test
