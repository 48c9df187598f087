/*
 * Wraps libvorbisfile around an in-memory copy of one Ogg file. Open takes ownership of the bytes
 * and points a MemoryStream at them, and the decoder reads through that MemoryStream's callbacks.
 * Decode fills a caller's buffer with 16-bit little-endian frames and can rewind at the end to
 * loop. Close, the destructor and move-assignment keep data_, memory_ and file_ in step, because
 * the decoder holds a pointer to memory_.
 */
#include "engine/audio/sound_stream.h"

#include <utility>

namespace kestrum {

SoundStream& SoundStream::operator=(SoundStream&& other) noexcept {
  // Without this check, a self-move would Close the stream and then copy its now-empty members
  // back.
  if (this == &other) return *this;
  Close();
  // The vector's block moves with it, so the MemoryStream still points at
  // the bytes; only the decoder's handle on the MemoryStream must follow.
  data_ = std::move(other.data_);
  memory_ = other.memory_;
  file_ = other.file_;
  open_ = other.open_;
  channels_ = other.channels_;
  rate_ = other.rate_;
  // Only an open decoder has a datasource, and it must point at this object's memory_ rather than
  // the moved-from one's.
  if (open_) file_.datasource = &memory_;
  // Resetting the source means its destructor finds open_ false and never clears a decoder it no
  // longer owns.
  other.file_ = OggVorbis_File{};
  other.memory_ = MemoryStream{};
  other.open_ = false;
  other.channels_ = 0;
  other.rate_ = 0;
  return *this;
}

int SoundStream::Open(std::vector<unsigned char> bytes) {
  Close();
  data_ = std::move(bytes);
  // The MemoryStream keeps data_'s pointer, so the vector must not be resized while the stream is
  // open.
  memory_ = MemoryStream{data_.data(), static_cast<std::int64_t>(data_.size()), 0};
  int result = ov_open_callbacks(&memory_, &file_, nullptr, 0, MemoryStreamCallbacks());
  if (result != 0) {
    // A failed open has already released what it took.
    file_ = OggVorbis_File{};
    Close();
    return result;
  }
  open_ = true;
  vorbis_info* info = ov_info(&file_, -1);
  ov_comment(&file_, -1);
  // A null info leaves channels_ at 0, and Decode then returns at once with no bytes.
  channels_ = info != nullptr ? info->channels : 0;
  rate_ = info != nullptr ? info->rate : 0;
  return 0;
}

void SoundStream::Close() {
  if (open_) ov_clear(&file_);
  open_ = false;
  file_ = OggVorbis_File{};
  std::vector<unsigned char>().swap(data_);
  memory_ = MemoryStream{};
  channels_ = 0;
  rate_ = 0;
}

int SoundStream::TotalSeconds() {
  if (!open_) return 0;
  double total = ov_time_total(&file_, 0);
  // Negative library error codes and lengths under one second both give 0; a length of 125.9 s
  // gives 125.
  return total > 0 ? static_cast<int>(total) : 0;
}

int SoundStream::PositionSeconds() {
  if (!open_) return 0;
  double position = ov_time_tell(&file_);
  return position > 0 ? static_cast<int>(position) : 0;
}

DecodeResult SoundStream::Decode(unsigned char* out, int capacity, bool loop) {
  DecodeResult result;
  // A frame is one 16-bit sample per channel, so stereo gives 4 bytes.
  const int frame_bytes = 2 * channels_;
  if (!open_ || out == nullptr || frame_bytes <= 0) return result;
  // For example, a capacity of 4099 with stereo becomes 4096, so a read never stops in the middle
  // of a frame.
  capacity = capacity / frame_bytes * frame_bytes;
  int sum = 0;
  bool rewound = false;
  bool data_since_rewind = false;
  int errors_in_row = 0;
  while (sum < capacity) {
    int bitstream = 0;
    long got =
        ov_read(&file_, reinterpret_cast<char*>(out) + sum, capacity - sum, 0, 2, 1, &bitstream);
    if (got > 0) {
      sum += static_cast<int>(got);
      data_since_rewind = true;
      errors_in_row = 0;
    } else if (got < 0) {
      // Once the array is full, further codes are dropped, but errors_in_row still counts them.
      if (result.error_count < kMaxReadErrors)
        result.read_errors[result.error_count++] = static_cast<int>(got);
      if (++errors_in_row >= kMaxReadErrors) break;
    } else if (loop && (!rewound || data_since_rewind)) {
      ov_raw_seek(&file_, 0);
      rewound = true;
      data_since_rewind = false;
    } else {
      break;
    }
  }
  result.bytes = sum;
  return result;
}

}  // namespace kestrum
