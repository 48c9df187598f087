/*
 * Lets the Vorbis decoder read a compressed file held in memory. The decoder gets the four
 * callbacks together with a MemoryStream as its opaque pointer. Read copies whole items and
 * advances pos, seek clamps pos into [0, size], tell reports pos, and close leaves the data alone.
 */
#include "engine/audio/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "engine/base/log.h"

namespace kestrum {

std::size_t MemoryStreamRead(void* buffer, std::size_t size, std::size_t count, void* stream) {
  auto* s = static_cast<MemoryStream*>(stream);
  // A zero size or count returns 0 before the division below.
  if (size == 0 || count == 0) return 0;
  // The decoder asks with size 1; other sizes get whole items only, as fread gives.
  std::int64_t remaining = s->size - s->pos;
  // Example: size 4, count 10 and 9 bytes left give 2 items, so 8 bytes are copied and pos moves
  // 8; at the end of the data, 0 is returned.
  std::int64_t items = std::min<std::int64_t>(static_cast<std::int64_t>(count),
                                              remaining / static_cast<std::int64_t>(size));
  std::int64_t n = items * static_cast<std::int64_t>(size);
  if (n > 0) std::memcpy(buffer, s->data + s->pos, static_cast<std::size_t>(n));
  s->pos += n;
  return static_cast<std::size_t>(items);
}

int MemoryStreamSeek(void* stream, ogg_int64_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(stream);
  switch (whence) {
    case SEEK_SET:
      // Offsets outside the data are clamped rather than refused, and 0 is returned in every case,
      // even for an unknown whence.
      s->pos = std::clamp<std::int64_t>(offset, 0, s->size);
      break;
    case SEEK_CUR:
      // Clipped at both ends so the position always stays inside the data.
      s->pos = std::clamp<std::int64_t>(s->pos + offset, 0, s->size);
      break;
    case SEEK_END:
      s->pos = std::clamp<std::int64_t>(s->size + offset, 0, s->size);
      break;
    default:
      Log(LOG_AUDIO, "ERROR | VorbisSeek : unknown seek command");
      break;
  }
  return 0;
}

// Returns 1 without freeing the bytes the stream points to.
int MemoryStreamClose(void*) { return 1; }

long MemoryStreamTell(void* stream) { return static_cast<long>(static_cast<MemoryStream*>(stream)->pos); }

ov_callbacks MemoryStreamCallbacks() {
  ov_callbacks callbacks{};
  callbacks.read_func = MemoryStreamRead;
  callbacks.seek_func = MemoryStreamSeek;
  callbacks.close_func = MemoryStreamClose;
  callbacks.tell_func = MemoryStreamTell;
  return callbacks;
}

}  // namespace kestrum
