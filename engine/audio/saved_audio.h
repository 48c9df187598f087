// The sound channels and the playlist in a saved game.
#pragma once

#include <cstddef>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"

namespace kestrum {

// Per channel: the name (32 bytes), then loaded, playing, volume, gain,
// fadeIn, fadeOut and loop, 4 little-endian bytes each.
constexpr std::size_t kChannelImageSize = 60;
using ChannelImage = unsigned char[kChannelImageSize];

void SaveChannelImage(int channel, ChannelImage& image);
AudioChannel ReadChannelImage(const ChannelImage& image);

// Replaces every channel 1 to 17 by its saved state and then the playlist
// by its block (with the queued tracks' settings taken afresh from the
// world), with the playlist step held throughout. Streams restart from
// their beginning; the footstep and zoom channels (8 and 14) stay silent.
void RestoreAudio(const ChannelImage (&images)[kChannelSlots],
                  const unsigned char (&playlist)[kPlaylistBlockSize]);

}  // namespace kestrum
