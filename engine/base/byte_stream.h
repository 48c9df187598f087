// One pass over a stored byte image: either saving fields into a growing
// buffer or loading them from a span of bytes. A record's image is written
// down once, as a Sync(ByteStream&, Record&) function that hands the stream
// each field in layout order; that one function then saves and loads.
//
// Numbers take 4 little-endian bytes whatever the host. A load that runs
// past the end of its bytes fails for good: the field it stopped at and every
// later one keep the values they had, and Ok() says so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kestrum {

class ByteStream {
 public:
  // Fields are appended to `out`, which must outlive the stream.
  static ByteStream Saving(std::vector<unsigned char>& out);
  // Fields are taken from `in`, which must outlive the stream.
  static ByteStream Loading(std::span<const unsigned char> in);

  bool IsLoading() const { return out_ == nullptr; }
  // False once a load ran short.
  bool Ok() const { return ok_; }
  // Bytes a load has not yet taken (0 when saving).
  std::size_t Remaining() const { return IsLoading() ? in_.size() - taken_ : 0; }

  // A loaded integer is stored with a relaxed atomic store, so a record
  // whose integer fields worker threads read (the settings) can be loaded
  // in place.
  void Int32(std::int32_t& value);
  void UInt32(std::uint32_t& value);
  void Float(float& value);
  // A fixed-size text field, stored whole; a loaded one always ends within
  // its field, whatever the image held.
  void Text(char* field, std::size_t size);
  template <std::size_t N>
  void Text(char (&field)[N]) {
    Text(field, N);
  }
  // Bytes copied as they are.
  void Bytes(void* data, std::size_t size);

 private:
  ByteStream() = default;
  void Put(const void* data, std::size_t size);
  bool Take(void* data, std::size_t size);
  bool Word(std::uint32_t& word);

  std::vector<unsigned char>* out_ = nullptr;
  std::span<const unsigned char> in_;
  std::size_t taken_ = 0;
  bool ok_ = true;
};

}  // namespace kestrum
