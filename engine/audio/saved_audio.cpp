/*
 * Converts the saved game's audio block between its byte image and the live audio module. The
 * three Sync overloads save or load each channel's 60 bytes and then the playlist block through
 * one ByteStream, in that order. SnapshotAudio reads the current state of channels and playlist
 * into a SavedAudio. RestoreAudio empties and rebuilds every channel and then puts the playlist
 * back, holding the playlist step from its first call to its last.
 */
#include "engine/audio/saved_audio.h"

#include <cstring>
#include <string>

#include "engine/audio/channel_table.h"
#include "engine/audio/tracks.h"
#include "engine/base/byte_stream.h"

namespace kestrum {

// Keeps the declared image size equal to the name field plus the seven 4-byte fields the channel
// Sync writes: with a 32-byte name, 32 + 7 * 4 = 60.
static_assert(kChannelImageSize == kChannelNameSize + 7 * 4);

// The order of these calls is the layout of the image, so reordering them changes what saved games
// hold.
void Sync(ByteStream& stream, AudioChannel& channel) {
  stream.Text(channel.name);
  stream.Int32(channel.loaded);
  stream.Int32(channel.playing);
  stream.Float(channel.volume);
  stream.Float(channel.gain);
  stream.Int32(channel.fadeIn);
  stream.Int32(channel.fadeOut);
  stream.Int32(channel.loop);
}

void Sync(ByteStream& stream, PlaylistState& playlist) {
  // The seven leading integers in record order; the list of pointers lets one loop save or load
  // each of them in place.
  for (std::int32_t* field : {&playlist.position, &playlist.lastStarted, &playlist.stopCountdownA,
                              &playlist.stopCountdownB, &playlist.count, &playlist.bank, &playlist.active})
    stream.Int32(*field);
  for (std::int32_t& entry : playlist.entries) stream.Int32(entry);
  stream.Int32(playlist.repeatCounter);
  stream.Int32(playlist.hold);
  stream.Float(playlist.duck);
}

void Sync(ByteStream& stream, SavedAudio& audio) {
  // The loop runs from kFirstChannel to kLastChannel, so slot 0 is neither written nor read.
  for (int c = kFirstChannel; c <= kLastChannel; ++c) Sync(stream, audio.channels[c]);
  Sync(stream, audio.playlist);
}

SavedAudio SnapshotAudio() {
  SavedAudio audio{};
  for (int c = kFirstChannel; c <= kLastChannel; ++c) ChannelSnapshot(c, &audio.channels[c]);
  audio.playlist = PlaylistSnapshot();
  return audio;
}

void RestoreAudio(const SavedAudio& audio) {
  // Held before any channel is touched and released only after the playlist block and its track
  // settings are back.
  PlaylistHold();
  for (int c = kFirstChannel; c <= kLastChannel; ++c) {
    // Every loaded channel is stopped and unloaded first, the footstep and effect-pool ones
    // included, so nothing playing before the restore survives it.
    if (ChannelIsLoaded(c)) {
      ChannelStop(c);
      ChannelUnload(c);
    }
    // These two channels stay empty and silent whatever the snapshot says.
    if (c == kFootstepChannel || c == kEffectPoolFirst) continue;
    const AudioChannel& s = audio.channels[c];
    if (s.loaded != 0) {
      // A name cut at the record's field loads by the full name it had.
      std::string name(s.name, strnlen(s.name, sizeof s.name));
      std::string full = audio_internal::FullSoundName(name.c_str());
      ChannelLoad(c, full.c_str());
    }
    // The volume check also catches NaN, since both comparisons are false for it: a stored 1.5 or
    // NaN plays at 1.0.
    if (s.playing != 0) {
      ChannelPlay(c, s.loop != 0);
      // A damaged image must not give OpenAL a gain it refuses.
      ChannelSetVolume(c, s.volume >= 0.0f && s.volume <= 1.0f ? s.volume : 1.0f);
    }
    // Fade-out is set before fade-in, each only when its stored value is nonzero.
    if (s.fadeOut != 0) ChannelFadeOut(c, s.fadeOut);
    if (s.fadeIn != 0) ChannelFadeIn(c, s.fadeIn);
  }
  PlaylistRestore(audio.playlist);
  // The block holds track IDs only; their settings come from the world.
  RefreshPlaylistTracks();
  PlaylistRelease();
}

}  // namespace kestrum
