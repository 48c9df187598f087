/*
 * Carries out SaveStream's checks. Each check records at most one problem, names the current part
 * in it, and fails only while loading. Once a problem is set, every later check returns false at
 * once.
 */
#include "engine/persist/save_stream.h"

#include <cstdarg>
#include <cstdio>

namespace kestrum {

SaveStream SaveStream::Saving(std::vector<unsigned char>& out) { return SaveStream(ByteStream::Saving(out)); }

SaveStream SaveStream::Loading(std::span<const unsigned char> in) { return SaveStream(ByteStream::Loading(in)); }

std::string SaveStream::Problem() const {
  if (!problem_.empty()) return problem_;
  // A short file fails the byte stream without any text, so the part it ended in is named instead.
  if (!bytes_.Ok()) return std::string("the file ends in ") + part_;
  return "";
}

bool SaveStream::Require(bool condition, const char* format, ...) {
  if (!Ok()) return false;
  // Saving passes every check; only loaded values can be wrong.
  if (condition || !IsLoading()) return true;
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  problem_ = std::string(text) + " in " + part_;
  return false;
}

bool SaveStream::Count(std::int32_t count, std::int32_t limit, std::int64_t records, std::size_t record_size,
                       const char* what) {
  if (!Require(count >= 0 && count <= limit, "%s count %d is outside 0 to %d", what, count, limit)) return false;
  // A negative record count needs no bytes, and the product is taken in 64 bits: 3 records of 12
  // bytes need 36.
  const auto needed = static_cast<std::uint64_t>(records < 0 ? 0 : records) * record_size;
  return Require(needed <= Remaining(), "%s count %d needs %llu bytes, %zu are left", what, count,
                 static_cast<unsigned long long>(needed), Remaining());
}

bool SaveStream::Id(std::int32_t id, std::int32_t limit, const char* what) {
  return Require(id >= 0 && id <= limit, "%s %d is outside 0 to %d", what, id, limit);
}

}  // namespace kestrum
