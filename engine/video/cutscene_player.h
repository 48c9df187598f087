// One cutscene being played: its file (read whole through resource lookup),
// its decoder, its sound and the clock its pictures follow. The clock is the
// sound's played samples while there is sound, the tick count otherwise (and
// after the sound ends); frames whose time has passed are dropped, none is
// shown before its time. No GL here: the pass uploads picture().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/video/cutscene_decoder.h"
#include "engine/video/cutscene_sound.h"

namespace kestrum {

class CutscenePlayer {
 public:
  // Loads and opens the file and starts its sound; the clock starts at
  // `now_ms`. False (logged under VIDEO) when nothing in it can play.
  bool Start(const char* name, int max_picture_side, std::uint32_t now_ms);
  // Keeps the sound fed and decodes the frame due now. True when a new
  // picture is in picture().
  bool Update(std::uint32_t now_ms);
  // Started, and neither played to its end nor stopped.
  bool running() const { return started_ && !ended_ && !stopped_; }
  bool ended() const { return ended_; }

  // The last picture decoded: width x height RGB, top row first.
  const unsigned char* picture() const { return picture_.data(); }
  bool has_picture() const { return has_picture_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Stops the sound and the pictures; true when it was still running.
  bool Stop();
  // Frees the file, decoder and sound and logs how the cutscene went.
  void Release();

  const CutsceneDecoder* decoder() const { return decoder_.get(); }

 private:
  double Clock(std::uint32_t now_ms);

  std::string name_;
  std::unique_ptr<CutsceneDecoder> decoder_;
  CutsceneSound sound_;
  bool sound_open_ = false;
  bool started_ = false;
  bool ended_ = false;
  bool stopped_ = false;
  std::uint32_t start_ms_ = 0;
  // The clock when the sound finished, and the tick count then.
  double sound_end_seconds_ = -1;
  std::uint32_t sound_end_ms_ = 0;
  double last_clock_ = 0;
  std::vector<unsigned char> picture_;
  bool has_picture_ = false;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace kestrum
