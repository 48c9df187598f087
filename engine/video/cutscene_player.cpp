/*
 * Plays one cutscene by reading its whole file, handing the bytes to a CutsceneDecoder, and pacing
 * the decoded pictures against a clock. While sound is open, the clock comes from CutsceneSound;
 * otherwise it comes from the tick count. Start must succeed before Update does anything. Update
 * feeds the sound, reads the clock, asks the decoder for the frame due at that time, and sets
 * ended_ once pictures and sound are both done. Stop only marks the player stopped and halts the
 * sound, while Release frees and resets everything, and Start calls Release first so one player
 * can be reused.
 */
#include "engine/video/cutscene_player.h"

#include <algorithm>
#include <utility>

#include "engine/base/log.h"
#include "resource/lookup.h"

namespace kestrum {

bool CutscenePlayer::Start(const char* name, int max_picture_side, std::uint32_t now_ms) {
  // Release first, so the previous cutscene's summary is logged and none of its decoder, sound or
  // picture state carries into this one.
  Release();
  name_ = name != nullptr ? name : "";
  Log(LOG_VIDEO, "Loading cutscene %s...", name_.c_str());
  std::vector<unsigned char> bytes;
  if (name_.empty() || !LoadResource(name_.c_str(), &bytes)) {
    Log(LOG_VIDEO, "ERROR | Cutscene : file %s not found", name_.c_str());
    return false;
  }
  decoder_ = std::make_unique<CutsceneDecoder>();
  if (!decoder_->Open(std::move(bytes), name_, max_picture_side)) {
    decoder_.reset();
    return false;
  }
  if (decoder_->has_video()) {
    width_ = decoder_->video().picture.width;
    height_ = decoder_->video().picture.height;
    // Zeroed RGB buffer of width x height x 3 bytes; it stays empty when there is no video, and
    // Update then passes nullptr to the decoder.
    picture_.assign(std::size_t(width_) * height_ * 3, 0);
  }
  sound_open_ = sound_.Open(*decoder_);
  if (sound_open_) sound_.Feed(*decoder_);
  start_ms_ = now_ms;
  started_ = true;
  return true;
}

double CutscenePlayer::Clock(std::uint32_t now_ms) {
  double seconds;
  if (sound_open_ && !sound_.Finished()) {
    seconds = sound_.PlayedSeconds();
  } else if (sound_open_) {
    if (sound_end_seconds_ < 0) {
      sound_end_seconds_ = sound_.PlayedSeconds();
      sound_end_ms_ = now_ms;
    }
    seconds = sound_end_seconds_ + (now_ms - sound_end_ms_) * 0.001;
  } else {
    seconds = (now_ms - start_ms_) * 0.001;
  }
  // Never runs backwards: if switching clock sources yields a smaller time, the previous value is
  // kept and frames are not re-timed.
  last_clock_ = std::max(last_clock_, seconds);
  return last_clock_;
}

bool CutscenePlayer::Update(std::uint32_t now_ms) {
  if (!running()) return false;
  if (sound_open_) sound_.Feed(*decoder_);
  const double now = Clock(now_ms);
  const bool fresh = decoder_->AdvanceVideo(now, picture_.empty() ? nullptr : picture_.data());
  has_picture_ = has_picture_ || fresh;
  const bool pictures_done = decoder_->video_ended() && now >= decoder_->video_end_seconds();
  const bool sound_done = !sound_open_ || sound_.Finished();
  if (pictures_done && sound_done) ended_ = true;
  return fresh;
}

bool CutscenePlayer::Stop() {
  const bool was_running = running();
  stopped_ = started_;
  sound_.Stop();
  return was_running;
}

void CutscenePlayer::Release() {
  if (started_ && decoder_ != nullptr) {
    const CutsceneDecoder& d = *decoder_;
    Log(LOG_VIDEO, "%s cutscene %s at %.2f s: %d frames shown, %d dropped, %d late",
        ended_ ? "End of" : "Stopped", name_.c_str(), last_clock_, d.frames_shown(), d.frames_dropped(),
        d.frames_late());
  }
  sound_.Close();
  sound_open_ = false;
  decoder_.reset();
  started_ = ended_ = stopped_ = false;
  has_picture_ = false;
  sound_end_seconds_ = -1;
  last_clock_ = 0;
  std::vector<unsigned char>().swap(picture_);
  width_ = height_ = 0;
}

}  // namespace kestrum
