// Fuzz target: the Ogg Vorbis load as a channel makes it, the file held in
// memory and read through the engine's MemoryStream, then decoded slice by
// slice as the channel's fills do, once straight and once looping. Slices
// are whole sample frames within the buffer, and a looping stream that gives
// nothing ends instead of spinning.
#include <utility>
#include <vector>

#include "engine/audio/sound_stream.h"
#include "fuzz/fuzz_support.h"

namespace {

using kestrum::DecodeResult;
using kestrum::SoundStream;
using kestrum::fuzz::Broken;

// The default BUFFER_SIZE, and the smallest the engine takes for looping
// (every rewind sets the decoder up afresh, so looping is kept short). A
// hostile file can expand a lot, so the slices per input are counted.
constexpr int kSlice = 32768;
constexpr int kLoopSlice = 4096;
constexpr int kSlicesStraight = 16;
constexpr int kSlicesLooping = 4;

// Decodes up to `slices` slices, until the stream gives nothing.
void Drain(SoundStream& sound, std::vector<unsigned char>& buffer, int slice, int slices,
           bool loop) {
  for (int i = 0; i < slices; ++i) {
    DecodeResult result = sound.Decode(buffer.data(), slice, loop);
    const int frame = 2 * sound.channels();
    if (result.bytes < 0 || result.bytes > slice || result.bytes % frame != 0)
      Broken("a slice of %d bytes for %d channels", result.bytes, sound.channels());
    if (result.error_count < 0 || result.error_count > kestrum::kMaxReadErrors)
      Broken("%d read errors counted", result.error_count);
    kestrum::fuzz::Touch(buffer.data(), std::size_t(result.bytes));
    sound.PositionSeconds();
    if (result.bytes == 0) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  SoundStream sound;
  if (sound.Open(std::vector<unsigned char>(data, data + size)) != 0) {
    if (sound.is_open()) Broken("a refused file left the decoder open");
    return 0;
  }
  if (sound.channels() < 1 || sound.channels() > 255) Broken("%d channels", sound.channels());
  sound.TotalSeconds();
  std::vector<unsigned char> buffer(kSlice);
  Drain(sound, buffer, kSlice, kSlicesStraight, false);

  // A channel's record may be reset while its sound stays in use elsewhere:
  // the moved stream must go on decoding from its own bytes.
  SoundStream moved = std::move(sound);
  if (sound.is_open() || !moved.is_open()) Broken("a move left the wrong stream open");
  Drain(moved, buffer, kLoopSlice, kSlicesLooping, true);
  moved.Close();
  return 0;
}
