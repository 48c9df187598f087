// The OpenAL device, context and listener, and the life of the channel table.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/channel_table.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/platform.h"

namespace kestrum {

using audio_internal::Channel;
using audio_internal::g_channels;
using audio_internal::g_ready;
using audio_internal::g_scratch;

namespace audio_internal {

// The channel table and the decode buffer: every thread, always under the
// media lock.
Channel g_channels[kChannelSlots];
std::vector<unsigned char> g_scratch;
// Written by the main thread (open, shut down), read by the audio thread's
// step; set before AudioInit so that an audio thread started first keeps
// running. Atomic.
std::atomic<bool> g_ready{true};

int BufferCountFor(int channel, int num_buffers) {
  if (channel <= 7) return num_buffers + 2;
  if (channel >= 9 && channel <= 12) return num_buffers;
  return num_buffers - 2;
}

}  // namespace audio_internal

namespace {

constexpr int kMaxDevices = 12;
constexpr std::size_t kMaxDeviceName = 256;
constexpr int kMinBufferSize = 4096;
constexpr int kMaxBufferSize = 1 << 22;

// The device and context are opened and closed on the main thread only;
// other threads learn whether they exist through g_open.
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;
std::atomic<bool> g_open{false};
// Set while the audio thread is inside a pass, so shutdown can wait it out.
std::atomic<bool> g_in_pass{false};

// The configured device name, or "" for the default device. Only honoured in
// debug mode, where the device list is also written to the log.
std::string ChosenDeviceName() {
  if (SharedSetting(&Settings::debug) == 0 ||
      alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") != ALC_TRUE)
    return "";
  alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  std::vector<std::string> names;
  const ALCchar* list = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
  while (list != nullptr && *list != '\0' && static_cast<int>(names.size()) < kMaxDevices) {
    names.emplace_back(list);
    list += std::strlen(list) + 1;
  }
  Log(LOG_AUDIO, "Enumerating devices...");
  Log(LOG_AUDIO, "0. NULL");
  for (std::size_t i = 0; i < names.size(); ++i)
    Log(LOG_AUDIO, "%d. %s", static_cast<int>(i + 1), names[i].c_str());

  int wanted = SharedSetting(&Settings::audio_device);
  if (wanted <= 0) return "";
  if (wanted > static_cast<int>(names.size())) {
    Log(LOG_AUDIO, "WARNING | Init : no audio device %d, using the default device", wanted);
    return "";
  }
  const std::string& name = names[static_cast<std::size_t>(wanted - 1)];
  return name.size() < kMaxDeviceName ? name : "";
}

bool ListenerSetup() {
  const ALfloat position[] = {0, 0, 0};
  const ALfloat velocity[] = {0, 0, 0};
  const ALfloat orientation[] = {0, 0, -1, 0, 1, 0};
  alListenerfv(AL_POSITION, position);
  alListenerfv(AL_VELOCITY, velocity);
  alListenerfv(AL_ORIENTATION, orientation);
  return AudioCheck("Listener setup", 0);
}

// A device or context that was opened before the failure is released, so a
// later AudioInit starts afresh.
int FailInit() {
  g_ready = false;
  alcMakeContextCurrent(nullptr);
  if (g_context != nullptr) alcDestroyContext(g_context);
  if (g_device != nullptr) alcCloseDevice(g_device);
  g_context = nullptr;
  g_device = nullptr;
  return 1;
}

// The configured sizes, kept within what streaming can work with.
int ConfiguredBufferSize() {
  int size = SharedSetting(&Settings::buffer_size);
  int kept = std::clamp(size, kMinBufferSize, kMaxBufferSize) & ~15;
  if (kept != size) Log(LOG_AUDIO, "WARNING | Init : BUFFER_SIZE %d out of range, using %d", size, kept);
  return kept;
}

int ConfiguredBufferCount() {
  int count = SharedSetting(&Settings::num_buffers);
  // Channels of the third row get two buffers fewer and need at least one.
  int kept = std::clamp(count, 3, kMaxBuffers - 2);
  if (kept != count) Log(LOG_AUDIO, "WARNING | Init : NUM_BUFFERS %d out of range, using %d", count, kept);
  return kept;
}

}  // namespace

bool AudioCheck(const char* label, int channel) {
  ALenum error = alGetError();
  if (error == AL_NO_ERROR) return true;
  if (channel == 0)
    Log(LOG_AUDIO, "ERROR | %s : %d", label, error);
  else
    Log(LOG_AUDIO, "ERROR | %s at channel %d: %d", label, channel, error);
  return false;
}

bool AudioReady() { return g_ready.load() && g_open.load(); }

int AudioInit() {
  if (g_open.load()) return 0;
  alGetError();
  std::string device_name = ChosenDeviceName();
  if (device_name.empty()) {
    Log(LOG_AUDIO, "Opening default device...");
    g_device = alcOpenDevice(nullptr);
  } else {
    Log(LOG_AUDIO, "Opening device %s...", device_name.c_str());
    g_device = alcOpenDevice(device_name.c_str());
  }
  if (g_device == nullptr) {
    Log(LOG_AUDIO, "ERROR | Failed to initialize device!");
    return FailInit();
  }
  Log(LOG_AUDIO, "Creating context...");
  g_context = alcCreateContext(g_device, nullptr);
  if (g_context == nullptr) {
    Log(LOG_AUDIO, "ERROR | Failed to create context!");
    return FailInit();
  }
  Log(LOG_AUDIO, "Setting context...");
  alcGetError(g_device);
  alcMakeContextCurrent(g_context);
  if (alcGetError(g_device) != ALC_NO_ERROR) {
    Log(LOG_AUDIO, "ERROR | Failed to set context!");
    return FailInit();
  }
  if (!AudioCheck("Init", 0)) return FailInit();
  if (!ListenerSetup()) return FailInit();

  int buffer_size = ConfiguredBufferSize();
  int num_buffers = ConfiguredBufferCount();
  LockMedia();
  g_scratch.assign(static_cast<std::size_t>(buffer_size), 0);
  for (int c = kFirstChannel; c <= kLastChannel; ++c) {
    Channel& ch = g_channels[c];
    ch = Channel{};
    ch.bufferCount = audio_internal::BufferCountFor(c, num_buffers);
    alGenBuffers(ch.bufferCount, ch.buffers);
    alGenSources(1, &ch.source);
    ch.has_source = alGetError() == AL_NO_ERROR;
    alSourcef(ch.source, AL_GAIN, ch.volume);
    alSource3f(ch.source, AL_POSITION, 0, 0, 0);
    alSource3f(ch.source, AL_DIRECTION, 0, 0, 0);
    alSource3f(ch.source, AL_VELOCITY, 0, 0, 0);
    alSourcef(ch.source, AL_ROLLOFF_FACTOR, 0);
    alSourcei(ch.source, AL_SOURCE_RELATIVE, AL_TRUE);
  }
  UnlockMedia();
  alGetError();
  g_open = true;
  g_ready = true;
  Log(LOG_AUDIO, "Done!");
  return 0;
}

bool AudioUpdateAll() {
  // Paired with AudioShutdown: either shutdown sees this pass running and
  // waits, or this pass sees the flag cleared and touches nothing.
  g_in_pass.store(true);
  if (!g_ready.load()) {
    g_in_pass.store(false);
    return false;
  }
  if (g_open.load()) {
    for (int c = kFirstChannel; c <= kLastChannel; ++c) audio_internal::ChannelUpdate(c);
  }
  g_in_pass.store(false);
  return g_ready.load();
}

void AudioShutdown() {
  g_ready.store(false);
  while (g_in_pass.load()) std::this_thread::yield();
  if (!g_open.load()) return;
  for (int c = kFirstChannel; c <= kLastChannel; ++c) {
    if (ChannelIsLoaded(c)) {
      ChannelStop(c);
      ChannelUnload(c);
    }
    LockMedia();
    Channel& ch = g_channels[c];
    if (ch.has_source) {
      alDeleteSources(1, &ch.source);
      alDeleteBuffers(ch.bufferCount, ch.buffers);
    }
    ch = Channel{};
    UnlockMedia();
  }
  LockMedia();
  std::vector<unsigned char>().swap(g_scratch);
  UnlockMedia();
  g_open = false;
  alcMakeContextCurrent(nullptr);
  if (g_context != nullptr) alcDestroyContext(g_context);
  alcCloseDevice(g_device);
  g_context = nullptr;
  g_device = nullptr;
}

}  // namespace kestrum
