// Bounded copies into the engine's fixed-size text fields.
#pragma once

#include <cstddef>
#include <cstring>

namespace kestrum {

// Copies at most size - 1 bytes of src into dst and always terminates it; a
// missing source gives the empty string. Returns true when src fitted whole.
inline bool CopyText(char* dst, std::size_t size, const char* src) {
  if (size == 0) return false;
  if (src == nullptr) src = "";
  std::size_t n = strnlen(src, size);
  bool fits = n < size;
  if (!fits) n = size - 1;
  std::memcpy(dst, src, n);
  dst[n] = '\0';
  return fits;
}

template <std::size_t N>
inline bool CopyText(char (&dst)[N], const char* src) {
  return CopyText(dst, N, src);
}

// Appends src to the text already in dst, cutting at the field's size.
template <std::size_t N>
inline bool AppendText(char (&dst)[N], const char* src) {
  std::size_t used = strnlen(dst, N);
  if (used >= N) return false;
  return CopyText(dst + used, N - used, src);
}

}  // namespace kestrum
