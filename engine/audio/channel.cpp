// Loading, streaming, fading and querying one channel. Every operation holds
// the media lock for its whole change of the record, OpenAL calls included,
// so a refill on the audio thread never sees a channel half loaded or
// unloaded by another thread; the file itself is read before the lock is taken.
#include <AL/al.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/channel_table.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "resource/lookup.h"

namespace kestrum {

using audio_internal::Channel;
using audio_internal::g_channels;
using audio_internal::g_scratch;

namespace {

// Every name longer than the record's field loaded in this run, by its cut
// form. Any thread that loads or restores a channel, under the media lock.
std::map<std::string, std::string> g_long_names;

struct MediaLock {
  MediaLock() { LockMedia(); }
  ~MediaLock() { UnlockMedia(); }
  MediaLock(const MediaLock&) = delete;
  MediaLock& operator=(const MediaLock&) = delete;
};

bool ValidChannel(int channel) { return channel >= kFirstChannel && channel <= kLastChannel; }

void ApplyGain(Channel& ch) { alSourcef(ch.source, AL_GAIN, ch.gain); }

// Channel 2 sounds from the left and 3 from the right; the rolloff of 0
// means the distance only pans, never attenuates.
void PlaceSource(int channel, Channel& ch) {
  if (channel == 2) {
    alSource3f(ch.source, AL_POSITION, -10, 10, -10);
    alSource3f(ch.source, AL_DIRECTION, -1, 1, -1);
  } else if (channel == 3) {
    alSource3f(ch.source, AL_POSITION, 10, 10, -10);
    alSource3f(ch.source, AL_DIRECTION, 1, 1, -1);
  } else {
    alSource3f(ch.source, AL_POSITION, 0, 0, 0);
    alSource3f(ch.source, AL_DIRECTION, 0, 0, 0);
  }
}

// Decodes up to one scratch buffer of samples and hands them to `buffer`.
// `bytes` of the result is 0 when the stream gave nothing.
DecodeResult Fill(int channel, Channel& ch, ALuint buffer) {
  if (!ch.sound.is_open() || g_scratch.empty()) return DecodeResult{};
  DecodeResult result =
      ch.sound.Decode(g_scratch.data(), static_cast<int>(g_scratch.size()), ch.loop);
  if (result.bytes == 0) return result;
  ch.positionSeconds = ch.sound.PositionSeconds();
  alBufferData(buffer, ch.format, g_scratch.data(), result.bytes, ch.rate);
  AudioCheck("Buffer", channel);
  return result;
}

void LogReadErrors(int channel, const DecodeResult& result) {
  for (int i = 0; i < result.error_count; ++i)
    Log(LOG_AUDIO, "ERROR | stream : ov_read reported %d at %d", result.read_errors[i], channel);
}

// Fills the channel's buffers in order from the decoder's position; stops at
// the first that gets no data. Returns how many were filled.
int FillAll(int channel, Channel& ch, DecodeResult& errors) {
  int filled = 0;
  for (int i = 0; i < ch.bufferCount; ++i) {
    DecodeResult r = Fill(channel, ch, ch.buffers[i]);
    for (int e = 0; e < r.error_count && errors.error_count < kMaxReadErrors; ++e)
      errors.read_errors[errors.error_count++] = r.read_errors[e];
    if (r.bytes == 0) break;
    ++filled;
  }
  return filled;
}

void UnqueueAll(Channel& ch) {
  ALint queued = 0;
  alGetSourcei(ch.source, AL_BUFFERS_QUEUED, &queued);
  for (ALint i = 0; i < queued; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(ch.source, 1, &buffer);
  }
}

bool SourcePlaying(const Channel& ch) {
  ALint state = AL_STOPPED;
  alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

void CloseStream(Channel& ch) { ch.sound.Close(); }

}  // namespace

namespace audio_internal {

std::string FullSoundName(const char* name) {
  MediaLock lock;
  auto it = g_long_names.find(name);
  return it != g_long_names.end() ? it->second : std::string(name);
}

void ChannelUpdate(int channel) {
  DecodeResult fill;
  bool auto_stopped = false;
  {
    MediaLock lock;
    Channel& ch = g_channels[channel];
    if (!ch.playing || !ch.has_source) return;

    if (ch.draining) {
      // The stream gave its last samples; stop once the source has played them.
      if (!SourcePlaying(ch)) {
        ch.playing = false;
        ch.draining = false;
        ch.needs_refill = true;
        alSourceStop(ch.source);
        UnqueueAll(ch);
        auto_stopped = true;
      }
    } else {
      ALint processed = 0;
      alGetSourcei(ch.source, AL_BUFFERS_PROCESSED, &processed);
      if (processed >= 1) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(ch.source, 1, &buffer);
        fill = Fill(channel, ch, buffer);
        if (fill.bytes > 0) {
          alSourceQueueBuffers(ch.source, 1, &buffer);
          // A pass that came too late finds the source starved and stopped.
          if (!SourcePlaying(ch)) alSourcePlay(ch.source);
        } else {
          ch.draining = true;
        }
      }
    }

    if (!auto_stopped) {
      if (ch.fadeOut != 0) {
        float step = 0.0025f / static_cast<float>(ch.fadeOut);
        if (ch.gain > 0) {
          ch.gain = step > ch.gain ? 0.0f : ch.gain - step;
          ApplyGain(ch);
        }
      } else if (ch.fadeIn != 0 && ch.gain < ch.volume) {
        ch.gain = std::min(ch.gain + 0.0025f / static_cast<float>(ch.fadeIn), ch.volume);
        ApplyGain(ch);
      }
      AudioCheck("Update", channel);
    }
  }
  LogReadErrors(channel, fill);
  if (auto_stopped) Log(LOG_AUDIO, "Auto stopping channel %d", channel);
}

}  // namespace audio_internal

void ChannelLoad(int channel, const char* name) {
  if (!ValidChannel(channel) || name == nullptr || name[0] == '\0' || !AudioReady()) return;
  {
    MediaLock lock;
    Channel& ch = g_channels[channel];
    if (ch.loaded || ch.loading || !ch.has_source) return;
    ch.loading = true;
  }
  Log(LOG_AUDIO, "Loading %s at channel %d", name, channel);

  std::vector<unsigned char> bytes;
  bool found = LoadResource(name, &bytes);

  int open_result = 0;
  int channels = 0;
  int filled = 0;
  DecodeResult errors;
  {
    MediaLock lock;
    Channel& ch = g_channels[channel];
    ch.loading = false;
    if (found && g_scratch.empty()) found = false;  // shut down meanwhile
    if (found) {
      open_result = ch.sound.Open(std::move(bytes));
      channels = ch.sound.channels();
      if (open_result == 0 && channels >= 1 && channels <= 2) {
        ch.totalSeconds = ch.sound.TotalSeconds();
        ch.positionSeconds = 0;
        ch.rate = static_cast<int>(ch.sound.rate());
        ch.format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        AudioCheck("Generation", channel);
        PlaceSource(channel, ch);
        ch.fadeIn = ch.fadeOut = 0;
        ch.loop = false;
        ch.draining = false;
        ch.gain = ch.volume;
        ApplyGain(ch);
        // A stream too short for every buffer keeps what it filled and plays
        // just that.
        filled = FillAll(channel, ch, errors);
        ch.filled = filled;
        ch.needs_refill = false;
        ch.playing = false;
        ch.loaded = true;
        if (!CopyText(ch.name, name)) g_long_names[ch.name] = name;
        ch.full_name = name;
        AudioCheck("Loading", channel);
      } else {
        CloseStream(ch);
      }
    }
  }
  LogReadErrors(channel, errors);
  if (!found)
    Log(LOG_AUDIO, "WARNING | Load : file %s not loaded", name);
  else if (open_result != 0)
    Log(LOG_AUDIO, "ERROR | Load : ov_open_callbacks reported %d at %d", open_result, channel);
  else if (channels < 1 || channels > 2)
    Log(LOG_AUDIO, "ERROR | Load : %d audio channels in %s at %d, only mono and stereo play", channels,
        name, channel);
}

void ChannelUnload(int channel) {
  if (!ValidChannel(channel)) return;
  Log(LOG_AUDIO, "Unloading channel %d", channel);
  MediaLock lock;
  Channel& ch = g_channels[channel];
  if (!ch.has_source) return;
  // Buffers still queued on a playing source cannot be unqueued; a stop
  // marks them all processed.
  if (ch.playing) alSourceStop(ch.source);
  UnqueueAll(ch);
  CloseStream(ch);
  AudioCheck("Unload", channel);
  ch.playing = false;
  ch.draining = false;
  ch.loaded = false;
  ch.filled = 0;
  ch.name[0] = '\0';
  ch.full_name.clear();
}

void ChannelPlay(int channel, bool loop) {
  if (!ValidChannel(channel)) return;
  DecodeResult errors;
  {
    MediaLock lock;
    Channel& ch = g_channels[channel];
    ch.loop = loop;
    if (!ch.loaded || !ch.has_source || SourcePlaying(ch)) return;
    // Played again after a stop: continue from where the decoder stands.
    if (ch.needs_refill) {
      UnqueueAll(ch);
      ch.filled = FillAll(channel, ch, errors);
      ch.needs_refill = false;
    }
    if (ch.filled > 0) {
      alSourceQueueBuffers(ch.source, ch.filled, ch.buffers);
      alSourcePlay(ch.source);
      ch.playing = true;
      ch.draining = false;
      ch.needs_refill = true;
    }
    AudioCheck("Playback", channel);
  }
  LogReadErrors(channel, errors);
}

void ChannelStop(int channel) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  if (!ch.has_source) return;
  ch.playing = false;
  ch.draining = false;
  alSourceStop(ch.source);
  UnqueueAll(ch);
  AudioCheck("Stop", channel);
}

bool ChannelIsPlaying(int channel) {
  if (!ValidChannel(channel)) return false;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  return ch.has_source && SourcePlaying(ch);
}

bool ChannelIsLoaded(int channel) {
  if (!ValidChannel(channel)) return false;
  MediaLock lock;
  return g_channels[channel].loaded;
}

int ChannelTime(int channel, int which) {
  if (!ValidChannel(channel)) return 0;
  MediaLock lock;
  const Channel& ch = g_channels[channel];
  if (which == 0) return ch.totalSeconds - ch.positionSeconds;
  if (which == 1) return ch.positionSeconds;
  return ch.totalSeconds;
}

void ChannelSetVolume(int channel, float volume) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  // OpenAL refuses negative gains; a new volume ends any ducking.
  ch.gain = ch.volume = std::max(volume, 0.0f);
  ch.ducked = false;
  if (ch.has_source) ApplyGain(ch);
}

void ChannelFadeOut(int channel, int divisor) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  if (ch.fadeIn == 0) ch.gain = ch.volume;
  // A negative divisor would make the fade climb without end.
  ch.fadeOut = std::max(divisor, 0);
  ch.fadeIn = 0;
}

void ChannelFadeIn(int channel, int divisor) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  ch.fadeIn = std::max(divisor, 0);
  ch.gain = 0;
  ch.fadeOut = 0;
}

void ChannelSnapshot(int channel, AudioChannel* out) {
  if (!ValidChannel(channel) || out == nullptr) return;
  MediaLock lock;
  const Channel& ch = g_channels[channel];
  std::memcpy(out->name, ch.name, sizeof out->name);
  out->loaded = ch.loaded;
  out->playing = ch.playing;
  out->gain = ch.gain;
  // A ducked channel is saved with the volume it returns to.
  out->volume = ch.ducked ? ch.unducked_volume : ch.volume;
  out->fadeIn = ch.fadeIn;
  out->fadeOut = ch.fadeOut;
  out->loop = ch.loop;
}

void ChannelFileName(int channel, char* out, int size) {
  if (out == nullptr || size <= 0) return;
  if (!ValidChannel(channel)) {
    out[0] = '\0';
    return;
  }
  MediaLock lock;
  CopyText(out, static_cast<std::size_t>(size), g_channels[channel].full_name.c_str());
}

void ChannelDuck(int channel, float amount) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  if (!ch.ducked) {
    ch.unducked_volume = ch.volume;
    ch.ducked = true;
  }
  ch.volume = std::max(ch.unducked_volume - amount, 0.0f);
  // A fading-out channel keeps fading; ducking must not bring it back up.
  ch.gain = ch.fadeOut != 0 ? std::min(ch.gain, ch.volume) : ch.volume;
  if (ch.has_source) ApplyGain(ch);
}

void ChannelRestoreVolume(int channel) {
  if (!ValidChannel(channel)) return;
  MediaLock lock;
  Channel& ch = g_channels[channel];
  if (!ch.ducked) return;
  ch.ducked = false;
  ch.volume = ch.unducked_volume;
  if (ch.fadeOut == 0) ch.gain = ch.volume;
  if (ch.has_source) ApplyGain(ch);
}

}  // namespace kestrum
