#include "engine/audio/saved_audio.h"

#include <cstring>

#include "engine/audio/channel_table.h"
#include "engine/audio/tracks.h"
#include "engine/base/endian.h"
#include "engine/base/text.h"

namespace kestrum {

namespace {

constexpr std::size_t kFieldsAt = kChannelNameSize;

}  // namespace

void SaveChannelImage(int channel, ChannelImage& image) {
  AudioChannel s{};
  ChannelSnapshot(channel, &s);
  std::memcpy(image, s.name, kChannelNameSize);
  StoreI32(image + kFieldsAt, s.loaded);
  StoreI32(image + kFieldsAt + 4, s.playing);
  StoreF32(image + kFieldsAt + 8, s.volume);
  StoreF32(image + kFieldsAt + 12, s.gain);
  StoreI32(image + kFieldsAt + 16, s.fadeIn);
  StoreI32(image + kFieldsAt + 20, s.fadeOut);
  StoreI32(image + kFieldsAt + 24, s.loop);
}

AudioChannel ReadChannelImage(const ChannelImage& image) {
  AudioChannel s{};
  // The stored name need not be terminated.
  char name[kChannelNameSize + 1] = {};
  std::memcpy(name, image, kChannelNameSize);
  CopyText(s.name, name);
  s.loaded = LoadI32(image + kFieldsAt);
  s.playing = LoadI32(image + kFieldsAt + 4);
  s.volume = LoadF32(image + kFieldsAt + 8);
  s.gain = LoadF32(image + kFieldsAt + 12);
  s.fadeIn = LoadI32(image + kFieldsAt + 16);
  s.fadeOut = LoadI32(image + kFieldsAt + 20);
  s.loop = LoadI32(image + kFieldsAt + 24);
  return s;
}

void RestoreAudio(const ChannelImage (&images)[kChannelSlots],
                  const unsigned char (&playlist)[kPlaylistBlockSize]) {
  PlaylistHold();
  for (int c = kFirstChannel; c <= kLastChannel; ++c) {
    if (ChannelIsLoaded(c)) {
      ChannelStop(c);
      ChannelUnload(c);
    }
    if (c == kFootstepChannel || c == kEffectPoolFirst) continue;
    AudioChannel s = ReadChannelImage(images[c]);
    if (s.loaded != 0) {
      // A name cut at the record's field loads by the full name it had.
      std::string full = audio_internal::FullSoundName(s.name);
      ChannelLoad(c, full.c_str());
    }
    if (s.playing != 0) {
      ChannelPlay(c, s.loop != 0);
      // A damaged image must not give OpenAL a gain it refuses.
      ChannelSetVolume(c, s.volume >= 0.0f && s.volume <= 1.0f ? s.volume : 1.0f);
    }
    if (s.fadeOut != 0) ChannelFadeOut(c, s.fadeOut);
    if (s.fadeIn != 0) ChannelFadeIn(c, s.fadeIn);
  }
  LoadPlaylistBlock(playlist);
  // The block holds track IDs only; their settings come from the world.
  RefreshPlaylistTracks();
  PlaylistRelease();
}

}  // namespace kestrum
