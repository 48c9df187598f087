// The audio device and the channel table: every sound the engine makes is an
// Ogg Vorbis file streamed through one of 17 channels, each an OpenAL source
// with its own buffers, refilled and faded by the audio thread's step.
//
// Channel operations may be called from the main, audio and playlist
// threads; each one takes the media lock itself, so callers must not hold it.
#pragma once

#include <cstdint>

namespace kestrum {

constexpr int kFirstChannel = 1;
constexpr int kLastChannel = 17;
constexpr int kChannelSlots = 18;  // slot 0 is never used
constexpr int kMaxBuffers = 8;
constexpr int kChannelNameSize = 32;

// Channel roles.
constexpr int kBankAFirst = 1;     // 1 centre, 2 left, 3 right
constexpr int kBankBFirst = 4;     // 4, 5, 6, all at the centre
constexpr int kMenuChannel = 7;
constexpr int kFootstepChannel = 8;
constexpr int kVoiceChannel = 13;
constexpr int kEffectPoolFirst = 14;
constexpr int kEffectPoolLast = 17;

// A caller-owned copy of a channel's state, as the saved game stores it and
// the ducking reads it. `name` holds at most 31 characters of the file name.
struct AudioChannel {
  char name[kChannelNameSize];
  std::int32_t loaded;
  std::int32_t playing;
  float gain;
  float volume;
  std::int32_t fadeIn;
  std::int32_t fadeOut;
  std::int32_t loop;
};

// Opens the device and context, sets the listener and creates every
// channel's source and buffers. 0 on success, 1 on failure; on failure the
// engine runs silent.
int AudioInit();
// Waits for the audio thread's current pass, then stops and unloads every
// channel and closes the device. Safe to call more than once.
void AudioShutdown();
// One pass of the audio thread over channels 1 to 17; false once audio is
// unavailable, which ends the thread.
bool AudioUpdateAll();
// Whether the device is open and channels can load.
bool AudioReady();

void ChannelLoad(int channel, const char* name);
void ChannelUnload(int channel);
void ChannelPlay(int channel, bool loop);
void ChannelStop(int channel);
bool ChannelIsPlaying(int channel);
bool ChannelIsLoaded(int channel);
// which 0: seconds still to decode; 1: seconds decoded; other: the length.
int ChannelTime(int channel, int which);
void ChannelSetVolume(int channel, float volume);
void ChannelFadeIn(int channel, int divisor);
void ChannelFadeOut(int channel, int divisor);
void ChannelSnapshot(int channel, AudioChannel* out);
// The full file name the channel was loaded from (the snapshot's is cut).
void ChannelFileName(int channel, char* out, int size);

// Lowers the volume by `amount`, never below 0, remembering the volume it
// had so that ChannelRestoreVolume puts back exactly that value. Ducking a
// ducked channel keeps the first remembered volume.
void ChannelDuck(int channel, float amount);
void ChannelRestoreVolume(int channel);

// Reads alGetError; logs "ERROR | label : n" (channel 0) or "ERROR | label
// at channel c: n" and returns false on an error.
bool AudioCheck(const char* label, int channel);

}  // namespace kestrum
