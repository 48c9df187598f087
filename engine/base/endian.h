// Explicit little-endian access to stored byte images (settings, archives,
// saved games), independent of the host's byte order and alignment.
#pragma once

#include <cstdint>
#include <cstring>

namespace kestrum {

inline std::uint32_t LoadU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
inline std::int32_t LoadI32(const unsigned char* p) { return std::int32_t(LoadU32(p)); }
inline float LoadF32(const unsigned char* p) {
  std::uint32_t bits = LoadU32(p);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

inline void StoreU32(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
  p[2] = static_cast<unsigned char>(v >> 16);
  p[3] = static_cast<unsigned char>(v >> 24);
}
inline void StoreI32(unsigned char* p, std::int32_t v) { StoreU32(p, std::uint32_t(v)); }
inline void StoreF32(unsigned char* p, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  StoreU32(p, bits);
}

}  // namespace kestrum
