// A record's byte image through its Sync function, in one call each way.
#pragma once

#include <span>
#include <vector>

#include "engine/base/byte_stream.h"

namespace kestrum::test {

template <class Record>
std::vector<unsigned char> ImageOf(Record& record) {
  std::vector<unsigned char> bytes;
  ByteStream stream = ByteStream::Saving(bytes);
  Sync(stream, record);
  return bytes;
}

// Whether the bytes held the whole image.
template <class Record>
bool LoadImage(std::span<const unsigned char> bytes, Record& record) {
  ByteStream stream = ByteStream::Loading(bytes);
  Sync(stream, record);
  return stream.Ok();
}

}  // namespace kestrum::test
