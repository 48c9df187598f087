/*
 * Implements ByteStream's two modes behind the same field calls. Saving appends little-endian
 * words and raw bytes to the caller's vector. Loading copies them out of a span through Take,
 * which advances the offset and marks the stream failed on the first short read. Word is the
 * shared 4-byte path that Int32, UInt32 and Float all go through.
 */
#include "engine/base/byte_stream.h"

#include <atomic>
#include <bit>
#include <cstring>

#include "engine/base/endian.h"

namespace kestrum {

ByteStream ByteStream::Saving(std::vector<unsigned char>& out) {
  ByteStream stream;
  stream.out_ = &out;
  return stream;
}

ByteStream ByteStream::Loading(std::span<const unsigned char> in) {
  ByteStream stream;
  stream.in_ = in;
  return stream;
}

void ByteStream::Put(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  out_->insert(out_->end(), bytes, bytes + size);
}

// All or nothing: a field is never filled in part.
bool ByteStream::Take(void* data, std::size_t size) {
  // Comparing what remains with size avoids overflowing taken_ + size; for example, with 3 bytes
  // left a 4-byte field fails. Once ok_ is false, every later field is refused even if bytes
  // remain.
  if (!ok_ || in_.size() - taken_ < size) {
    ok_ = false;
    return false;
  }
  std::memcpy(data, in_.data() + taken_, size);
  taken_ += size;
  return true;
}

// Saving stores `word`; loading replaces it and says whether it could.
bool ByteStream::Word(std::uint32_t& word) {
  unsigned char bytes[4];
  if (!IsLoading()) {
    StoreU32(bytes, word);
    Put(bytes, sizeof bytes);
    // Returning false tells the typed callers that there is no new value to store.
    return false;
  }
  if (!Take(bytes, sizeof bytes)) return false;
  word = LoadU32(bytes);
  return true;
}

void ByteStream::Int32(std::int32_t& value) {
  // When loading, the 0 is thrown away unless Word succeeds, so a failed load leaves value
  // unchanged.
  std::uint32_t word = IsLoading() ? 0 : static_cast<std::uint32_t>(value);
  if (Word(word))
    std::atomic_ref<std::int32_t>(value).store(static_cast<std::int32_t>(word), std::memory_order_relaxed);
}

void ByteStream::UInt32(std::uint32_t& value) {
  std::uint32_t word = IsLoading() ? 0 : value;
  if (Word(word)) value = word;
}

void ByteStream::Float(float& value) {
  std::uint32_t word = IsLoading() ? 0 : std::bit_cast<std::uint32_t>(value);
  if (Word(word)) value = std::bit_cast<float>(word);
}

// A loaded field gets a terminator in its last byte, so a 32-byte field holding 32 letters loads
// as 31 letters and a NUL. A zero-size field takes and gives nothing.
void ByteStream::Text(char* field, std::size_t size) {
  if (size == 0) return;
  if (!IsLoading())
    Put(field, size);
  else if (Take(field, size))
    field[size - 1] = '\0';
}

void ByteStream::Bytes(void* data, std::size_t size) {
  if (IsLoading())
    Take(data, size);
  else
    Put(data, size);
}

}  // namespace kestrum
