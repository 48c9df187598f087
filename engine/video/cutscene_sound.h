// The cutscene's sound: an OpenAL source of the player's own, fed on the
// main thread from the decoder a few buffers ahead of what is heard. Its
// played-sample count is the clock the pictures follow. Every OpenAL call
// is made under the media lock, as the audio thread's are.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <deque>
#include <vector>

namespace kestrum {

class CutsceneDecoder;

class CutsceneSound {
 public:
  CutsceneSound() = default;
  ~CutsceneSound() { Close(); }
  CutsceneSound(const CutsceneSound&) = delete;
  CutsceneSound& operator=(const CutsceneSound&) = delete;

  // Creates the source and buffers for the decoder's sound; false (logged)
  // when the device is closed or refuses them, and the cutscene plays silent.
  bool Open(const CutsceneDecoder& decoder);
  // Takes back the buffers played, refills them from the decoder and keeps
  // the source playing; a source that ran dry restarts where it stopped.
  void Feed(CutsceneDecoder& decoder);
  // Seconds of sound played so far.
  double PlayedSeconds();
  // Everything decoded has been played and no more will come.
  bool Finished() const { return finished_; }
  void Stop();
  // Deletes the source and buffers; safe to call more than once.
  void Close();

 private:
  static constexpr int kBuffers = 8;
  static constexpr int kBufferFrames = 4096;

  bool open_ = false;
  bool finished_ = false;
  ALuint source_ = 0;
  ALuint buffers_[kBuffers] = {};
  std::vector<ALuint> free_;
  std::deque<int> queued_frames_;  // per queued buffer, oldest first
  std::int64_t played_frames_ = 0;  // of the buffers taken back
  ALenum format_ = AL_FORMAT_MONO16;
  int channels_ = 1;
  int rate_ = 0;
  std::vector<std::int16_t> samples_;
};

}  // namespace kestrum
