// The sound channels and the playlist in a saved game: a snapshot taken from
// the audio module, its byte image, and the restore that puts a snapshot
// back. Channel operations take the media lock one at a time and the
// playlist is changed with its step held, so callers hold neither.
#pragma once

#include <cstddef>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"

namespace kestrum {

class ByteStream;

struct SavedAudio {
  AudioChannel channels[kChannelSlots];  // 1 to 17; slot 0 is not stored
  PlaylistState playlist;
};

// Per channel: the name (32 bytes), then loaded, playing, volume, gain,
// fadeIn, fadeOut and loop, 4 little-endian bytes each. A loaded name ends
// within its field.
constexpr std::size_t kChannelImageSize = 60;
void Sync(ByteStream& stream, AudioChannel& channel);
// The 196-byte playlist block: every field at its offset in the record.
void Sync(ByteStream& stream, PlaylistState& playlist);
// Channels 1 to 17, then the playlist block.
void Sync(ByteStream& stream, SavedAudio& audio);

// Every channel as ChannelSnapshot gives it, and the playlist's state.
SavedAudio SnapshotAudio();

// Replaces every channel 1 to 17 by its saved state and then the playlist
// by its saved state (with the queued tracks' settings taken afresh from
// the world), with the playlist step held throughout. Streams restart from
// their beginning; the footstep and zoom channels (8 and 14) stay silent.
void RestoreAudio(const SavedAudio& audio);

}  // namespace kestrum
