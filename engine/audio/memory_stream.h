// The byte stream the Ogg Vorbis decoder reads a channel's file through: the
// whole compressed file held in memory, so streaming never touches the disk.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <cstdint>

namespace kestrum {

struct MemoryStream {
  const unsigned char* data = nullptr;
  std::int64_t size = 0;
  std::int64_t pos = 0;  // 0 <= pos <= size
};

// The read, seek, close and tell callbacks over a MemoryStream, with the
// contract of fread, fseek, fclose and ftell.
std::size_t MemoryStreamRead(void* buffer, std::size_t size, std::size_t count, void* stream);
int MemoryStreamSeek(void* stream, ogg_int64_t offset, int whence);
int MemoryStreamClose(void* stream);
long MemoryStreamTell(void* stream);

ov_callbacks MemoryStreamCallbacks();

}  // namespace kestrum
