/*
 * Connects the world's track records to the music module. The setters change the bound record and
 * pass a freshly built MusicTrack to PlaylistUpdateTrack under the record's id. Play and queue
 * look a track up by name and hand over a MusicTrack built by ToMusic. RefreshPlaylistTracks
 * rebuilds those settings for each nonzero playlist entry.
 */
#include "engine/audio/tracks.h"

#include "engine/audio/music.h"
#include "engine/base/text.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

MusicTrack ToMusic(const TrackRecord& record) {
  MusicTrack track{};
  // All three file names are copied whatever the surround flag says, so after a plain TrackSet,
  // files 1 and 2 keep their earlier values.
  for (int i = 0; i < 3; ++i) CopyText(track.files[i], record.files[i]);
  track.volume = record.volume;
  track.fade_in = record.fade_in;
  track.fade_out = record.fade_out;
  // The record's looping count becomes the track's repeat count.
  track.repeats = record.looping;
  return track;
}

// The bound track's record after a change, passed on to queued entries.
void Changed(TrackRecord& record) { PlaylistUpdateTrack(record.id, ToMusic(record)); }

}  // namespace

void TrackSet(const char* file, int repeats) {
  TrackRecord& track = GetBind<TrackRecord>();
  CopyText(track.files[0], file);
  track.surround = 0;
  track.looping = repeats;
  Changed(track);
}

void TrackSet3D(const char* file1, const char* file2, const char* file3, int repeats) {
  TrackRecord& track = GetBind<TrackRecord>();
  CopyText(track.files[0], file1);
  CopyText(track.files[1], file2);
  CopyText(track.files[2], file3);
  track.surround = 1;
  track.looping = repeats;
  Changed(track);
}

void TrackSetEx(int code, int value) {
  TrackRecord& track = GetBind<TrackRecord>();
  switch (code) {
    case PARAM_VOLUME: track.volume = value; break;
    case PARAM_FADE_IN: track.fade_in = value; break;
    case PARAM_FADE_OUT: track.fade_out = value; break;
    // Unknown codes change nothing and send no update.
    default: return;
  }
  Changed(track);
}

void TrackPlay(const char* name) {
  // While the playlist runs, the call does nothing at all, not even binding the track.
  if (PlaylistActive()) return;
  int id = RetrieveID(TRACK, name);
  // An id of 0 means no track has that name.
  if (id == 0) return;
  Bind(TRACK, id);
  PlayTrack(ToMusic(RecordOf<TrackRecord>(id)));
}

void PlaylistQueue(const char* name) {
  int id = RetrieveID(TRACK, name);
  if (id == 0) return;
  PlaylistQueue(id, ToMusic(RecordOf<TrackRecord>(id)));
}

void RefreshPlaylistTracks() {
  // Entries are read from index 1 onward, and entries holding 0 are skipped.
  for (int i = 1; i < kPlaylistEntries; ++i) {
    int id = PlaylistEntry(i);
    if (id != 0) PlaylistUpdateTrack(id, ToMusic(RecordOf<TrackRecord>(id)));
  }
}

}  // namespace kestrum
