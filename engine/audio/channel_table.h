// The channel records behind audio.h, shared by the device and channel code.
// Every field is read and written with the media lock held.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <atomic>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/sound_stream.h"

namespace kestrum::audio_internal {

struct Channel {
  char name[kChannelNameSize] = {};
  std::string full_name;  // names longer than the record's field still load
  bool loaded = false;
  bool loading = false;  // claimed by a ChannelLoad that is reading the file
  bool playing = false;
  bool draining = false;  // the stream is exhausted; waiting for the queue to play out
  bool needs_refill = false;  // the buffers were played or dropped since the last fill
  SoundStream sound;  // the file, held whole in memory, and its decoder
  int totalSeconds = 0;
  int positionSeconds = 0;
  ALenum format = AL_FORMAT_STEREO16;
  int rate = 0;
  ALuint buffers[kMaxBuffers] = {};
  int bufferCount = 0;
  int filled = 0;  // buffers holding data, ready to queue
  ALuint source = 0;
  bool has_source = false;
  float gain = 1.0f;
  float volume = 1.0f;
  int fadeIn = 0;
  int fadeOut = 0;
  bool loop = false;
  bool ducked = false;
  float unducked_volume = 1.0f;
};

extern Channel g_channels[kChannelSlots];
extern std::vector<unsigned char> g_scratch;
// Set while the device is usable; the audio thread ends when it clears.
extern std::atomic<bool> g_ready;

int BufferCountFor(int channel, int num_buffers);
// The full name of a file loaded earlier whose name the channel record
// cut, for restoring from a saved game; otherwise the name itself.
std::string FullSoundName(const char* name);
// One pass of the audio thread over one channel.
void ChannelUpdate(int channel);

}  // namespace kestrum::audio_internal
