/*
 * Streams the decoder's sound through one OpenAL source with a fixed set of kBuffers buffers. Open
 * creates the source and buffers and marks every buffer free. Feed takes back the buffers the
 * source has processed, adding their frame counts to played_frames_, then refills free buffers
 * with up to kBufferFrames frames each, queues them and restarts a stopped source. PlayedSeconds
 * joins that taken-back count with the source's sample offset to give the clock the pictures
 * follow. OpenAL calls are made while a scoped MediaLock holds the media lock.
 */
#include "engine/video/cutscene_sound.h"

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/platform/platform.h"
#include "engine/video/cutscene_decoder.h"

namespace kestrum {

namespace {

// Locks on construction and unlocks on destruction, so every path out of a scope releases the
// lock; copying is deleted so each lock is unlocked exactly once.
struct MediaLock {
  MediaLock() { LockMedia(); }
  ~MediaLock() { UnlockMedia(); }
  MediaLock(const MediaLock&) = delete;
  MediaLock& operator=(const MediaLock&) = delete;
};

}  // namespace

bool CutsceneSound::Open(const CutsceneDecoder& decoder) {
  // Close first, so reopening deletes the previous source and buffers before new ones are made.
  Close();
  if (!decoder.has_sound() || !AudioReady()) return false;
  channels_ = decoder.sound_channels();
  rate_ = decoder.sound_rate();
  // Any channel count other than 2 is sent as mono 16-bit.
  format_ = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  {
    MediaLock lock;
    // Clears any pending error so the check after alGenSources reports only that call.
    alGetError();
    alGenSources(1, &source_);
    if (alGetError() != AL_NO_ERROR) {
      source_ = 0;
    } else {
      alGenBuffers(kBuffers, buffers_);
      if (alGetError() != AL_NO_ERROR) {
        // If the buffers cannot be made, the source is deleted too, so source_ == 0 means nothing
        // is held.
        alDeleteSources(1, &source_);
        source_ = 0;
      }
    }
    if (source_ != 0) {
      // Heard as it is, wherever the listener stands.
      alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
      alSource3f(source_, AL_POSITION, 0, 0, 0);
      alSourcef(source_, AL_ROLLOFF_FACTOR, 0);
      alSourcef(source_, AL_GAIN, 1.0f);
      alGetError();
    }
  }
  if (source_ == 0) {
    Log(LOG_VIDEO, "WARNING | Cutscene : no sound source; the cutscene plays silent");
    return false;
  }
  free_.assign(buffers_, buffers_ + kBuffers);
  queued_frames_.clear();
  played_frames_ = 0;
  finished_ = false;
  samples_.assign(std::size_t(kBufferFrames) * channels_, 0);
  open_ = true;
  return true;
}

void CutsceneSound::Feed(CutsceneDecoder& decoder) {
  if (!open_ || finished_) return;
  {
    MediaLock lock;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    // Also bounded by queued_frames_, so a processed count larger than what this object queued
    // never pops an empty deque.
    for (; processed > 0 && !queued_frames_.empty(); --processed) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source_, 1, &buffer);
      played_frames_ += queued_frames_.front();
      queued_frames_.pop_front();
      free_.push_back(buffer);
    }
  }
  // Decoding happens outside the lock; only the hand-over holds it.
  while (!free_.empty()) {
    const int frames = decoder.ReadSound(samples_.data(), kBufferFrames);
    // Zero or fewer frames means the decoder has no sound ready now; the buffer stays free for a
    // later Feed.
    if (frames <= 0) break;
    const ALuint buffer = free_.back();
    free_.pop_back();
    MediaLock lock;
    alBufferData(buffer, format_, samples_.data(), ALsizei(frames) * channels_ * ALsizei(sizeof(std::int16_t)),
                 rate_);
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_frames_.push_back(frames);
  }
  MediaLock lock;
  if (queued_frames_.empty()) {
    // Finished only once nothing is queued and the decoder says its sound has ended; an empty
    // queue with more sound to come leaves it false.
    finished_ = decoder.sound_ended();
    return;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  // A source that ran dry stops; playing it again once buffers are queued resumes the sound.
  if (state != AL_PLAYING) alSourcePlay(source_);
  alGetError();
}

double CutsceneSound::PlayedSeconds() {
  if (!open_ || rate_ <= 0) return 0;
  ALint offset = 0;
  // Once finished, the queue is empty and the offset stays 0, so the result is the taken-back
  // total alone.
  if (!finished_) {
    MediaLock lock;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  }
  // The offset counts from the first buffer still queued, played or not, so
  // it joins the count of those taken back. A source that ran dry reads 0
  // until its buffers are taken back: a moment's pause, never a leap ahead.
  std::int64_t in_queue = 0;
  for (int frames : queued_frames_) in_queue += frames;
  if (offset < 0) offset = 0;
  // For example, with 44100 frames taken back, a rate of 44100, two queued buffers of 4096 and an
  // offset of 5000, the result is 49100 / 44100 ≈ 1.113 s. Any offset above 8192 would be cut to
  // 8192.
  if (offset > in_queue) offset = ALint(in_queue);
  return double(played_frames_ + offset) / rate_;
}

void CutsceneSound::Stop() {
  if (!open_) return;
  MediaLock lock;
  alSourceStop(source_);
  alGetError();
}

void CutsceneSound::Close() {
  if (!open_) return;
  {
    MediaLock lock;
    alSourceStop(source_);
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(kBuffers, buffers_);
    alGetError();
  }
  open_ = false;
  source_ = 0;
  free_.clear();
  queued_frames_.clear();
}

}  // namespace kestrum
