// Tracks as the script names them: the world's track records, read on the
// main thread and handed to the music code as copies.
#pragma once

namespace kestrum {

// Setters of the bound track; they take effect at the track's next start.
void TrackSet(const char* file, int repeats);
void TrackSet3D(const char* file1, const char* file2, const char* file3, int repeats);
void TrackSetEx(int code, int value);
// Binds the named track and plays it on bank A, unless the playlist runs.
void TrackPlay(const char* name);
// Queues the named track with a copy of its settings.
void PlaylistQueue(const char* name);
// After a saved game replaced the playlist block: copies the settings of
// every queued track afresh from the world.
void RefreshPlaylistTracks();

}  // namespace kestrum
