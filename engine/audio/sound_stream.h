// One Ogg Vorbis file decoded from a copy held whole in memory: opening it,
// its format and length, and decoding it slice by slice into 16-bit signed
// little-endian samples. It knows nothing of OpenAL and takes no lock; a
// channel keeps one in its record and calls it with the media lock held.
//
// The decoder reads through the stream's own MemoryStream, so a stream may be
// moved only by its move operations, which keep the two together.
#pragma once

#include <utility>
#include <vector>

#include "engine/audio/memory_stream.h"

namespace kestrum {

// A decoder that keeps failing at the same place would otherwise hold a
// slice forever; after this many errors in a row the stream counts as ended.
constexpr int kMaxReadErrors = 16;

struct DecodeResult {
  int bytes = 0;                         // whole sample frames
  int read_errors[kMaxReadErrors] = {};  // the decoder's error codes, in order
  int error_count = 0;
};

class SoundStream {
 public:
  SoundStream() = default;
  ~SoundStream() { Close(); }
  SoundStream(SoundStream&& other) noexcept { *this = std::move(other); }
  SoundStream& operator=(SoundStream&& other) noexcept;
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  // Takes the file's bytes and opens the decoder on them; returns the
  // decoder's result (0 on success). On failure nothing stays open.
  int Open(std::vector<unsigned char> bytes);
  // Closes the decoder and frees the file's bytes; safe when closed.
  void Close();

  bool is_open() const { return open_; }
  // The format of the stream's first section: channels 1 to 255, rate in Hz.
  int channels() const { return channels_; }
  long rate() const { return rate_; }
  // Length of the first logical stream in whole seconds; 0 when unknown.
  int TotalSeconds();
  // Where the decoder stands, in whole seconds.
  int PositionSeconds();

  // Decodes up to `capacity` bytes, cut to whole sample frames, into `out`.
  // At the end of the stream a looping one rewinds and goes on filling, so a
  // loop has no gap; one that gives nothing even after a rewind ends. Errors
  // are returned, not logged: the caller logs them outside its lock.
  DecodeResult Decode(unsigned char* out, int capacity, bool loop);

 private:
  std::vector<unsigned char> data_;
  MemoryStream memory_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  long rate_ = 0;
};

}  // namespace kestrum
