// Fuzz target: a cutscene file as the player takes it, held in memory: the
// Ogg demuxing, the Theora frames converted to RGB and the Vorbis sound,
// played through with the clock moving on. An accepted file has a picture
// within the limit and inside its coded frame, and one or two sound
// channels; every picture is written inside a buffer of exactly its size.
#include <cstdint>
#include <vector>

#include "engine/video/cutscene_decoder.h"
#include "fuzz/fuzz_support.h"

namespace {

// The video texture's side at the default image size.
constexpr int kMaxSide = 1024;
constexpr int kClockSteps = 48;
constexpr int kSoundReads = 64;
constexpr int kSoundFrames = 2048;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrum::fuzz::Broken;
  kestrum::CutsceneDecoder decoder;
  if (!decoder.Open(std::vector<unsigned char>(data, data + size), "fuzz.ogg", kMaxSide)) return 0;
  if (!decoder.has_video() && !decoder.has_sound()) Broken("opened with neither picture nor sound");

  std::vector<unsigned char> picture;
  if (decoder.has_video()) {
    const kestrum::VideoFormat& format = decoder.video();
    const kestrum::PictureRect& rect = format.picture;
    if (rect.width < 1 || rect.height < 1 || rect.width > kMaxSide || rect.height > kMaxSide)
      Broken("a picture of %d x %d", rect.width, rect.height);
    if (rect.x < 0 || rect.y < 0 || rect.x + rect.width > format.frame_width ||
        rect.y + rect.height > format.frame_height)
      Broken("the picture lies outside its %d x %d frame", format.frame_width, format.frame_height);
    picture.resize(std::size_t(rect.width) * rect.height * 3);
    // The clock moves on in small steps, then jumps past the end.
    for (int step = 0; step <= kClockSteps && !decoder.video_ended(); ++step) {
      const double seconds = step < kClockSteps ? step * 0.05 : 1e9;
      if (decoder.AdvanceVideo(seconds, picture.data())) kestrum::fuzz::Touch(picture.data(), picture.size());
    }
    decoder.video_end_seconds();
  }
  if (decoder.has_sound()) {
    const int channels = decoder.sound_channels();
    if (channels < 1 || channels > 2) Broken("%d sound channels", channels);
    std::vector<std::int16_t> samples(std::size_t(kSoundFrames) * channels);
    for (int i = 0; i < kSoundReads && !decoder.sound_ended(); ++i) {
      const int got = decoder.ReadSound(samples.data(), kSoundFrames);
      if (got < 0 || got > kSoundFrames) Broken("%d sound frames read", got);
      if (got == 0) break;
    }
  }
  return 0;
}
