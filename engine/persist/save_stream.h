// A byte stream for saved-game files that also says what is wrong with one.
// Saving appends fields; loading takes them and checks, as each record's
// Sync function asks, that every count and identifier lies within its table
// and that every count of records fits in what is left of the file. The
// first problem found ends the load: later fields are left as they were, and
// Problem() names the problem (or the section the file ended in).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/base/byte_stream.h"

namespace kestrum {

class SaveStream {
 public:
  static SaveStream Saving(std::vector<unsigned char>& out);
  static SaveStream Loading(std::span<const unsigned char> in);

  bool IsLoading() const { return bytes_.IsLoading(); }
  // No problem so far.
  bool Ok() const { return bytes_.Ok() && problem_.empty(); }
  std::size_t Remaining() const { return bytes_.Remaining(); }
  // What ended the load: the failed check, or the part the file ended in;
  // "" while nothing is wrong.
  std::string Problem() const;
  // Names the part that follows, for the problem text of a short file; the
  // part a problem was found in stays named.
  void Part(const char* name) {
    if (Ok()) part_ = name;
  }
  ByteStream& Bytes() { return bytes_; }

  void Int32(std::int32_t& value) { bytes_.Int32(value); }
  void Float(float& value) { bytes_.Float(value); }
  template <std::size_t N>
  void Text(char (&field)[N]) {
    bytes_.Text(field, N);
  }
  void Raw(void* data, std::size_t size) { bytes_.Bytes(data, size); }

  // A loaded value must satisfy `condition`; otherwise the load fails with
  // the formatted text. Returns whether all is still well.
  bool Require(bool condition, const char* format, ...) __attribute__((format(printf, 3, 4)));
  // A loaded `count` of `what`: 0 to `limit`, and `records` records of at
  // least `record_size` bytes each must fit in the rest of the file.
  bool Count(std::int32_t count, std::int32_t limit, std::int64_t records, std::size_t record_size,
             const char* what);
  // A loaded identifier of `what` must be 0 to `limit`.
  bool Id(std::int32_t id, std::int32_t limit, const char* what);

 private:
  explicit SaveStream(ByteStream bytes) : bytes_(bytes) {}

  ByteStream bytes_;
  std::string problem_;
  const char* part_ = "the file";
};

}  // namespace kestrum
