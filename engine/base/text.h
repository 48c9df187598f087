// Bounded copies into the engine's fixed-size text fields, and the word
// wrap of the texts the engine shows.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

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

// Splits text at its line breaks and between words so that no line is
// longer than `max_chars`; only a word longer than a whole line is cut.
std::vector<std::string> WrapText(const std::string& text, int max_chars);

}  // namespace kestrum
