// One picture's resource read: holds the resource lookup for the whole
// open-and-decode sequence, since all lookups share one stream.
#pragma once

#include <cstdint>
#include <cstdio>

#include "resource/lookup.h"

namespace kestrum {

class MediaReader {
 public:
  explicit MediaReader(const char* name);
  MediaReader(const MediaReader&) = delete;
  MediaReader& operator=(const MediaReader&) = delete;

  // Positioned at the resource's first byte, or null when it is absent.
  std::FILE* stream() const { return stream_; }
  // From the archive entry, or from the name when the file is missing.
  std::int32_t type() const { return type_; }

 private:
  ResourceLock lock_;
  std::int32_t type_ = MEDIA_NONE;
  std::FILE* stream_;
};

}  // namespace kestrum
