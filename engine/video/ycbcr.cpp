#include "engine/video/ycbcr.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrum {

namespace {

// Fixed point with 6 fractional bits, the same in the vector path and the
// plain one so both give identical pixels: luma scaled from 16-235 to 0-255
// (its factor 1.164383 x 64 x 256 applied to luma x 256, keeping the top 16
// bits), less 16's share and plus the rounding half; each chroma factor x 64
// applied to its 128-centred value.
constexpr int kLumaScale = 19077;
constexpr int kLumaOffset = 1192 - 32;
constexpr int kRedCr = 102;   // 1.596027
constexpr int kGreenCb = 25;  // 0.391762
constexpr int kGreenCr = 52;  // 0.812968
constexpr int kBlueCb = 129;  // 2.017232

inline int Luma(int y) { return ((y << 8) * kLumaScale >> 16) - kLumaOffset; }

inline unsigned char Clamp(int fixed) {
  const int v = fixed >> 6;
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}

inline void Put(unsigned char* out, int y, int cb, int cr) {
  const int luma = Luma(y);
  cb -= 128;
  cr -= 128;
  out[0] = Clamp(luma + kRedCr * cr);
  out[1] = Clamp(luma - kGreenCb * cb - kGreenCr * cr);
  out[2] = Clamp(luma + kBlueCb * cb);
}

#if defined(__SSE2__)
// 16 samples of luma and their chroma (16 values, or 8 each used twice)
// to 16 RGB pixels. Sums saturate at the 16-bit limits and the packing
// clamps to 0-255, which is what the plain path's clamp gives.
void Convert16(const unsigned char* y, const unsigned char* cb, const unsigned char* cr, bool halved,
               unsigned char* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i luma_in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  const __m128i scale = _mm_set1_epi16(kLumaScale);
  const __m128i offset = _mm_set1_epi16(kLumaOffset);
  // Unpacking under zero puts each luma value in the high byte: luma x 256.
  const __m128i luma[2] = {
      _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpacklo_epi8(zero, luma_in), scale), offset),
      _mm_sub_epi16(_mm_mulhi_epu16(_mm_unpackhi_epi8(zero, luma_in), scale), offset)};
  const __m128i centre = _mm_set1_epi16(128);
  __m128i blue[2], red[2];
  if (halved) {
    const __m128i b = _mm_sub_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb)), zero), centre);
    const __m128i r = _mm_sub_epi16(
        _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr)), zero), centre);
    blue[0] = _mm_unpacklo_epi16(b, b);
    blue[1] = _mm_unpackhi_epi16(b, b);
    red[0] = _mm_unpacklo_epi16(r, r);
    red[1] = _mm_unpackhi_epi16(r, r);
  } else {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cb));
    const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cr));
    blue[0] = _mm_sub_epi16(_mm_unpacklo_epi8(b, zero), centre);
    blue[1] = _mm_sub_epi16(_mm_unpackhi_epi8(b, zero), centre);
    red[0] = _mm_sub_epi16(_mm_unpacklo_epi8(r, zero), centre);
    red[1] = _mm_sub_epi16(_mm_unpackhi_epi8(r, zero), centre);
  }
  __m128i channel[3][2];
  for (int h = 0; h < 2; ++h) {
    const __m128i green_terms = _mm_add_epi16(_mm_mullo_epi16(blue[h], _mm_set1_epi16(kGreenCb)),
                                              _mm_mullo_epi16(red[h], _mm_set1_epi16(kGreenCr)));
    channel[0][h] = _mm_srai_epi16(_mm_adds_epi16(luma[h], _mm_mullo_epi16(red[h], _mm_set1_epi16(kRedCr))), 6);
    channel[1][h] = _mm_srai_epi16(_mm_subs_epi16(luma[h], green_terms), 6);
    channel[2][h] = _mm_srai_epi16(_mm_adds_epi16(luma[h], _mm_mullo_epi16(blue[h], _mm_set1_epi16(kBlueCb))), 6);
  }
  alignas(16) unsigned char planar[3][16];
  for (int c = 0; c < 3; ++c)
    _mm_store_si128(reinterpret_cast<__m128i*>(planar[c]), _mm_packus_epi16(channel[c][0], channel[c][1]));
  for (int i = 0; i < 16; ++i) {
    out[3 * i] = planar[0][i];
    out[3 * i + 1] = planar[1][i];
    out[3 * i + 2] = planar[2][i];
  }
}
#endif

// The chroma plane's decimation: shifts from luma to chroma coordinates.
struct Decimation {
  int x_shift;
  int y_shift;
};

bool DecimationOf(th_pixel_fmt format, Decimation* d) {
  switch (format) {
    case TH_PF_420: *d = {1, 1}; return true;
    case TH_PF_422: *d = {1, 0}; return true;
    case TH_PF_444: *d = {0, 0}; return true;
    default: return false;
  }
}

bool PlaneHolds(const th_img_plane& plane, int right, int bottom) {
  if (plane.data == nullptr || plane.width < right || plane.height < bottom) return false;
  int row = plane.stride < 0 ? -plane.stride : plane.stride;
  return row >= plane.width;
}

// One row; with halved chroma each chroma sample covers the two luma
// samples of its column pair, counted from the frame's left edge, so an odd
// first sample takes the second half of a pair.
void ConvertRow(const unsigned char* y, const unsigned char* cb, const unsigned char* cr, int x0, int width,
                bool halved, unsigned char* out) {
  const int shift = halved ? 1 : 0;
  int x = x0;
  const int end = x0 + width;
  if (halved && (x & 1) != 0 && x < end) {
    Put(out, y[x], cb[x >> 1], cr[x >> 1]);
    out += 3;
    ++x;
  }
#if defined(__SSE2__)
  for (; x + 16 <= end; x += 16, out += 48) Convert16(y + x, cb + (x >> shift), cr + (x >> shift), halved, out);
#endif
  for (; x < end; ++x, out += 3) Put(out, y[x], cb[x >> shift], cr[x >> shift]);
}

const unsigned char* Row(const th_img_plane& plane, int row) {
  return plane.data + static_cast<std::ptrdiff_t>(row) * plane.stride;
}

}  // namespace

bool PictureFits(const th_ycbcr_buffer planes, th_pixel_fmt format, const PictureRect& picture) {
  Decimation d{};
  if (planes == nullptr || !DecimationOf(format, &d)) return false;
  if (picture.x < 0 || picture.y < 0 || picture.width <= 0 || picture.height <= 0) return false;
  const int right = picture.x + picture.width;
  const int bottom = picture.y + picture.height;
  if (right < picture.x || bottom < picture.y) return false;
  // The last luma sample's chroma sample must exist too.
  const int chroma_right = ((right - 1) >> d.x_shift) + 1;
  const int chroma_bottom = ((bottom - 1) >> d.y_shift) + 1;
  return PlaneHolds(planes[0], right, bottom) && PlaneHolds(planes[1], chroma_right, chroma_bottom) &&
         PlaneHolds(planes[2], chroma_right, chroma_bottom);
}

bool ConvertToRgb(const th_ycbcr_buffer planes, th_pixel_fmt format, const PictureRect& picture,
                  unsigned char* rgb, int rgb_stride) {
  if (rgb == nullptr || rgb_stride < 3 * picture.width || !PictureFits(planes, format, picture)) return false;
  Decimation d{};
  DecimationOf(format, &d);
  for (int r = 0; r < picture.height; ++r) {
    const int luma_row = picture.y + r;
    const int chroma_row = luma_row >> d.y_shift;
    const unsigned char* y = Row(planes[0], luma_row);
    const unsigned char* cb = Row(planes[1], chroma_row);
    const unsigned char* cr = Row(planes[2], chroma_row);
    unsigned char* out = rgb + static_cast<std::ptrdiff_t>(r) * rgb_stride;
    ConvertRow(y, cb, cr, picture.x, picture.width, d.x_shift != 0, out);
  }
  return true;
}

}  // namespace kestrum
