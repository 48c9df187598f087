// Draws the engine's default pictures (font, cursors, logo, rain, journal
// page, the menu's panel and buttons) and the effect pictures a game ships
// (clouds, sky gradient) as TGA files. Every picture is computed from fixed
// numbers and one font file, so the same inputs always give the same bytes.
//
//   make_images OUTPUT_FOLDER FONT_FILE
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width;
  int height;
  std::vector<std::uint8_t> rgba;  // top row first

  Picture(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}
  std::uint8_t* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
  void set(int x, int y, int r, int g, int b, int a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = at(x, y);
    p[0] = std::uint8_t(r), p[1] = std::uint8_t(g), p[2] = std::uint8_t(b), p[3] = std::uint8_t(a);
  }
};

// Run-length encoded 32-bit TGA, first row at the top (descriptor: 8 alpha
// bits, top-left origin), which is also the order the engine uploads.
bool WriteTga(const std::string& path, const Picture& picture) {
  std::vector<std::uint8_t> out = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   std::uint8_t(picture.width & 0xFF),
                                   std::uint8_t(picture.width >> 8),
                                   std::uint8_t(picture.height & 0xFF),
                                   std::uint8_t(picture.height >> 8), 32, 0x28};
  const std::size_t count = std::size_t(picture.width) * picture.height;
  auto pixel = [&](std::size_t i) { return &picture.rgba[i * 4]; };
  auto same = [&](std::size_t a, std::size_t b) {
    return std::equal(pixel(a), pixel(a) + 4, pixel(b));
  };
  auto put = [&](std::size_t i) {
    const std::uint8_t* p = pixel(i);
    out.insert(out.end(), {p[2], p[1], p[0], p[3]});
  };
  // Packets never cross a row, as the format asks.
  for (std::size_t row = 0; row < count; row += picture.width) {
    const std::size_t end = row + picture.width;
    std::size_t i = row;
    while (i < end) {
      std::size_t run = 1;
      while (i + run < end && run < 128 && same(i, i + run)) ++run;
      if (run > 1) {
        out.push_back(std::uint8_t(127 + run));
        put(i);
        i += run;
        continue;
      }
      std::size_t raw = 1;
      while (i + raw < end && raw < 128 && !(i + raw + 1 < end && same(i + raw, i + raw + 1))) ++raw;
      out.push_back(std::uint8_t(raw - 1));
      for (std::size_t k = 0; k < raw; ++k) put(i + k);
      i += raw;
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
  return std::fclose(file) == 0 && written;
}

// Windows code page 1252 above 127; 0 where the code page has no character.
const std::uint16_t kHighHalf[128] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, 0x00A0,
    0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB,
    0x00AC, 0x00AD, 0x00AE, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6,
    0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1,
    0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
    0x00CD, 0x00CE, 0x00CF, 0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF, 0x00E0, 0x00E1, 0x00E2,
    0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED,
    0x00EE, 0x00EF, 0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8,
    0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF};

std::uint32_t CodePoint(int code) {
  if (code < 32 || code == 127) return 0;
  if (code < 128) return std::uint32_t(code);
  return kHighHalf[code - 128];
}

// Draws one glyph's coverage as white alpha with its pen at (pen_x,
// baseline_y) of the picture.
void DrawGlyph(FT_Face face, std::uint32_t code_point, Picture& picture, int pen_x,
               int baseline_y, int clip_left, int clip_top, int clip_size) {
  if (code_point == 0) return;
  const FT_UInt index = FT_Get_Char_Index(face, code_point);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  const int left = pen_x + face->glyph->bitmap_left;
  const int top = baseline_y - face->glyph->bitmap_top;
  for (unsigned row = 0; row < bitmap.rows; ++row)
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + int(col), y = top + int(row);
      if (x < clip_left || y < clip_top || x >= clip_left + clip_size || y >= clip_top + clip_size)
        continue;
      const int coverage = bitmap.buffer[row * bitmap.pitch + col];
      std::uint8_t* p = picture.at(x, y);
      if (coverage > p[3]) picture.set(x, y, 255, 255, 255, coverage);
    }
}

// 16 x 16 cells of 32 pixels; cell c holds character c of code page 1252.
// Text is drawn 16 units high with a 10-unit advance, so a glyph gets 20 of
// the cell's 32 pixels of width; the baseline sits 7 pixels above the
// cell's bottom so descenders stay inside it.
Picture FontPicture(FT_Face face) {
  Picture picture(512, 512);
  FT_Set_Pixel_Sizes(face, 0, 26);
  for (int code = 0; code < 256; ++code) {
    const int cell_x = (code % 16) * 32, cell_y = (code / 16) * 32;
    const FT_UInt index = FT_Get_Char_Index(face, CodePoint(code));
    int advance = 16;
    if (index != 0 && FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
      advance = int(face->glyph->advance.x >> 6);
    const int pen = cell_x + std::max(0, (20 - advance) / 2);
    DrawGlyph(face, CodePoint(code), picture, pen, cell_y + 25, cell_x, cell_y, 32);
  }
  return picture;
}

// Inside test for a polygon given as points.
bool Inside(const std::vector<std::pair<double, double>>& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const auto [xi, yi] = poly[i];
    const auto [xj, yj] = poly[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

// A white arrow with a dark outline whose tip is the hot point at (24, 24)
// of the 64 x 64 picture.
Picture CursorPicture() {
  Picture picture(64, 64);
  const std::vector<std::pair<double, double>> arrow = {
      {24, 24}, {24, 52}, {31, 45}, {36, 56}, {40, 54}, {35, 43}, {45, 43}};
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      if (Inside(arrow, cx, cy)) {
        picture.set(x, y, 255, 255, 255, 255);
        continue;
      }
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = Inside(arrow, cx + dx * 1.5, cy + dy * 1.5);
      if (near) picture.set(x, y, 20, 20, 20, 230);
    }
  return picture;
}

// The busy cursor: a ring of eight dots around the centre, fading round.
Picture WaitPicture() {
  Picture picture(64, 64);
  for (int dot = 0; dot < 8; ++dot) {
    const double angle = dot * M_PI / 4;
    const double dx = 32 + 16 * std::sin(angle), dy = 32 - 16 * std::cos(angle);
    const int shade = 255 - dot * 22;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const double d = std::hypot(x + 0.5 - dx, y + 0.5 - dy);
        if (d <= 5.0) picture.set(x, y, shade, shade, shade, 255);
        else if (d <= 6.5 && picture.at(x, y)[3] == 0) picture.set(x, y, 20, 20, 20, 200);
      }
  }
  return picture;
}

// A small deterministic generator, so pictures do not depend on the C
// library's rand().
struct Random {
  std::uint32_t state;
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double unit() { return (next() & 0xFFFFFF) / double(0x1000000); }
};

// Tileable value noise of several octaves in [0, 1].
std::vector<double> Noise(int size, int cells, int octaves, std::uint32_t seed) {
  std::vector<double> total(std::size_t(size) * size, 0.0);
  double amplitude = 1.0, sum = 0.0;
  Random random{seed};
  for (int o = 0; o < octaves; ++o, cells *= 2, amplitude *= 0.5) {
    std::vector<double> grid(std::size_t(cells) * cells);
    for (double& g : grid) g = random.unit();
    auto value = [&](int gx, int gy) { return grid[std::size_t((gy % cells) * cells + gx % cells)]; };
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double fx = double(x) * cells / size, fy = double(y) * cells / size;
        const int ix = int(fx), iy = int(fy);
        double tx = fx - ix, ty = fy - iy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const double top = value(ix, iy) * (1 - tx) + value(ix + 1, iy) * tx;
        const double bottom = value(ix, iy + 1) * (1 - tx) + value(ix + 1, iy + 1) * tx;
        total[std::size_t(y) * size + x] += amplitude * (top * (1 - ty) + bottom * ty);
      }
    sum += amplitude;
  }
  for (double& t : total) t /= sum;
  return total;
}

// Gradient (Perlin) noise on a lattice that repeats every period_x cells
// across and period_y cells down, so a picture built from it tiles without
// a seam. The lattice directions come from the seeded generator.
class PeriodicNoise {
 public:
  PeriodicNoise(int period_x, int period_y, std::uint32_t seed)
      : period_x_(period_x), period_y_(period_y), angles_(std::size_t(period_x) * period_y) {
    Random random{seed};
    for (double& a : angles_) a = random.unit() * 2 * M_PI;
  }
  // x and y in lattice cells; the result lies roughly in [-0.7, 0.7].
  double at(double x, double y) const {
    const int ix = int(std::floor(x)), iy = int(std::floor(y));
    const double fx = x - ix, fy = y - iy;
    auto corner = [&](int cx, int cy, double dx, double dy) {
      const double a = angles_[std::size_t(Wrap(cy, period_y_) * period_x_ + Wrap(cx, period_x_))];
      return std::cos(a) * dx + std::sin(a) * dy;
    };
    const double u = Fade(fx), v = Fade(fy);
    const double top = corner(ix, iy, fx, fy) * (1 - u) + corner(ix + 1, iy, fx - 1, fy) * u;
    const double bottom = corner(ix, iy + 1, fx, fy - 1) * (1 - u) + corner(ix + 1, iy + 1, fx - 1, fy - 1) * u;
    return top * (1 - v) + bottom * v;
  }

 private:
  static double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
  static int Wrap(int i, int period) { return ((i % period) + period) % period; }
  int period_x_, period_y_;
  std::vector<double> angles_;
};

// Fractal sum of octaves of periodic noise over a size x size picture
// whose first octave has cells_x by cells_y lattice cells; each octave
// doubles the cells (and so still tiles) and halves the weight.
// Result in about [0, 1].
struct Octaves {
  int cells_x, cells_y;
  std::vector<PeriodicNoise> noise;
  Octaves(int cx, int cy, int count, std::uint32_t seed) : cells_x(cx), cells_y(cy) {
    for (int o = 0; o < count; ++o) noise.emplace_back(cx << o, cy << o, seed * 7919u + std::uint32_t(o));
  }
};

double Fractal(const Octaves& octaves, int size, double x, double y) {
  double sum = 0, weight = 1, total = 0;
  for (std::size_t o = 0; o < octaves.noise.size(); ++o) {
    const double sx = double(octaves.cells_x << o) / size, sy = double(octaves.cells_y << o) / size;
    sum += weight * octaves.noise[o].at(x * sx, y * sy);
    total += weight;
    weight *= 0.5;
  }
  return 0.5 + sum / total;
}

// A layer of soft clouds on a clear (transparent) sky that repeats at its
// edges. `cells` sets the size of the cloud masses, `cover` how much of the
// sky they fill (0 to 1), `stretch` (a whole number) draws them out along
// x: 1 for round heaps, more for streaks. A gentle warp of the sampling
// position by a second noise field gives the billowing edges; brightness
// follows the cloud's thickness, with greyer undersides.
Picture CloudPicture(int size, std::uint32_t seed, int cells, double cover, int stretch) {
  const Octaves shape(cells, cells * stretch, 6, seed);
  const Octaves warp_x(cells, cells, 2, seed + 101u), warp_y(cells, cells, 2, seed + 202u);
  std::vector<double> density(std::size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The warp is itself periodic, so warped positions still tile.
      const double wx = (Fractal(warp_x, size, x, y) - 0.5) * size / cells * 0.3;
      const double wy = (Fractal(warp_y, size, x, y) - 0.5) * size / cells * 0.3;
      density[std::size_t(y) * size + x] = Fractal(shape, size, x + wx, y + wy);
    }
  // Threshold so that `cover` of the picture is cloud, then soften.
  std::vector<double> sorted = density;
  std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t((1 - cover) * sorted.size()), sorted.end());
  const double edge = sorted[std::size_t((1 - cover) * sorted.size())];
  double peak = edge;
  for (double d : density) peak = std::max(peak, d);
  Picture picture(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = density[std::size_t(y) * size + x];
      const double t = std::clamp((d - edge) / (peak - edge), 0.0, 1.0);
      const double alpha = std::pow(t, 0.6) * std::min(1.0, t * 6);
      // Light from above: a cloud is brighter where it thins towards the top.
      const double above = density[std::size_t((y + size - 3) % size) * size + x];
      const double shade = std::clamp(0.88 + (d - above) * 2.5 + 0.12 * t, 0.72, 1.0);
      const int grey = int(255 * shade);
      picture.set(x, y, grey, grey, std::min(255, grey + 8), int(alpha * 255 + 0.5));
    }
  return picture;
}

// Thin slanted streaks, repeating at the edges. The engine lays the rain
// over a white sky with blends that darken it wherever a streak's colour is
// below half its opacity, so the streaks are dark blue-grey and nearly
// opaque: grey rain against the bright sky.
Picture RainPicture(int size) {
  Picture picture(size, size);
  Random random{0x5eed1234u};
  for (int drop = 0; drop < 220; ++drop) {
    const int x0 = int(random.next() % unsigned(size)), y0 = int(random.next() % unsigned(size));
    const int length = 6 + int(random.next() % 14u);
    const int alpha = 170 + int(random.next() % 80u);
    const int shade = 40 + int(random.next() % 30u);
    for (int k = 0; k < length; ++k) {
      const int x = (x0 + k / 4) % size, y = (y0 + k) % size;
      picture.set(x, y, shade, shade + 6, shade + 18, alpha);
    }
  }
  return picture;
}

// The sky box's colour ramp. The engine draws it on the four walls of the
// box with the top row at the walls' upper edge (moving down to row 64 as
// the sky settles) and the horizon about row 128 to 160: deep blue high up,
// fading to a pale haze at the horizon, and a faint warm haze below it.
Picture GradientPicture() {
  Picture picture(256, 256);
  struct Stop {
    double t, r, g, b;
  };
  const Stop stops[] = {{0.00, 0.10, 0.26, 0.58}, {0.25, 0.16, 0.36, 0.70}, {0.45, 0.38, 0.58, 0.84},
                        {0.58, 0.68, 0.80, 0.92}, {0.66, 0.84, 0.88, 0.92}, {1.00, 0.88, 0.86, 0.82}};
  for (int y = 0; y < 256; ++y) {
    const double t = y / 255.0;
    std::size_t k = 0;
    while (k + 2 < std::size(stops) && t > stops[k + 1].t) ++k;
    const Stop& a = stops[k];
    const Stop& b = stops[k + 1];
    double u = std::clamp((t - a.t) / (b.t - a.t), 0.0, 1.0);
    u = u * u * (3 - 2 * u);
    auto mix = [&](double p, double q) { return int(std::lround(255 * (p + (q - p) * u))); };
    for (int x = 0; x < 256; ++x) picture.set(x, y, mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255);
  }
  return picture;
}

// The engine's name over a dark sky, shown behind menus when a game sets
// no logo of its own.
Picture LogoPicture(FT_Face face) {
  Picture picture(1024, 1024);
  const std::vector<double> noise = Noise(1024, 8, 4, 0x10605eedu);
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const double n = noise[std::size_t(y) * 1024 + x];
      const double t = y / 1023.0;
      picture.set(x, y, int(10 + 30 * n), int(14 + 34 * n * (1 - t)), int(30 + 60 * n), 255);
    }
  FT_Set_Pixel_Sizes(face, 0, 120);
  const char* word = "KESTRUM";
  int width = 0;
  for (const char* c = word; *c; ++c)
    if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT) == 0) width += int(face->glyph->advance.x >> 6);
  Picture text(1024, 1024);
  int pen = (1024 - width) / 2;
  for (const char* c = word; *c; ++c) {
    DrawGlyph(face, std::uint32_t(*c), text, pen, 420, 0, 0, 1024);
    if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT) == 0) pen += int(face->glyph->advance.x >> 6);
  }
  for (int y = 0; y < 1024; ++y)
    for (int x = 0; x < 1024; ++x) {
      const int a = text.at(x, y)[3];
      if (a == 0) continue;
      std::uint8_t* p = picture.at(x, y);
      auto mix = [&](int under, int over) { return (under * (255 - a) + over * a) / 255; };
      picture.set(x, y, mix(p[0], 225), mix(p[1], 200), mix(p[2], 140), 255);
    }
  return picture;
}

// The journal's page when a game sets none: a sheet of aged parchment
// filling the 1024 x 768 window with a ragged, darkened edge through which
// the cloud layer shows. The engine writes its two columns of lines at
// x 32 and 512 from y 84 to 692 (16-unit lines standing on y 100 to 692)
// and the page number below them at y 732; a faint ruled frame above and
// below the lines and a rule between the columns (at x 467, halfway between
// the end of a full left line and the right column) keep clear of the
// text.
Picture JournalPicture() {
  constexpr int kWidth = 1024, kHeight = 768;
  constexpr double kLeft = 12, kTop = 34, kRight = 1012, kBottom = 752;
  Picture picture(kWidth, kHeight);
  const std::vector<double> blotches = Noise(1024, 6, 5, 0x9a4c11e5u);
  const std::vector<double> grain = Noise(1024, 128, 2, 0x9a4c11e6u);
  const std::vector<double> ragged = Noise(1024, 48, 3, 0x9a4c11e7u);
  // A few faint brown stains.
  struct Stain {
    double x, y, r, strength;
  };
  std::vector<Stain> stains;
  Random random{0x5a1e5eedu};
  for (int i = 0; i < 9; ++i)
    stains.push_back({kLeft + random.unit() * (kRight - kLeft), kTop + random.unit() * (kBottom - kTop),
                      12 + random.unit() * 40, 0.04 + random.unit() * 0.06});
  auto sample = [](const std::vector<double>& noise, int x, int y) {
    return noise[std::size_t(y % 1024) * 1024 + std::size_t(x % 1024)];
  };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Distance inside the sheet, its edge moved in and out a little.
      const double edge = std::min({x - kLeft, kRight - x, y - kTop, kBottom - y}) +
                          (sample(ragged, x, y) - 0.5) * 10;
      if (edge <= 0) continue;
      const double alpha = std::clamp(edge / 1.5, 0.0, 1.0);
      const double b = sample(blotches, x, y), g = sample(grain, x, y);
      double shade = 0.90 + 0.12 * b + 0.05 * (g - 0.5);
      // Browned towards the edge: strongly in the last few pixels, faintly
      // over the outer forty.
      const double near_edge = std::clamp(1 - edge / 40, 0.0, 1.0);
      const double burnt = std::clamp(1 - edge / 6, 0.0, 1.0);
      double r = 238 * shade, gr = 226 * shade, bl = 190 * shade;
      auto toward = [](double& c, double target, double t) { c += (target - c) * t; };
      toward(r, 176, near_edge * near_edge * 0.55);
      toward(gr, 138, near_edge * near_edge * 0.55);
      toward(bl, 84, near_edge * near_edge * 0.55);
      toward(r, 96, burnt * 0.8);
      toward(gr, 62, burnt * 0.8);
      toward(bl, 30, burnt * 0.8);
      for (const Stain& stain : stains) {
        const double d = std::hypot(x - stain.x, y - stain.y) / stain.r;
        if (d >= 1) continue;
        const double t = stain.strength * (1 - d * d) * (0.6 + 0.8 * b);
        toward(r, 150, t);
        toward(gr, 110, t);
        toward(bl, 60, t);
      }
      picture.set(x, y, int(std::clamp(r, 0.0, 255.0)), int(std::clamp(gr, 0.0, 255.0)),
                  int(std::clamp(bl, 0.0, 255.0)), int(alpha * 255 + 0.5));
    }
  // Ink rules: a double rule above and below the text, one between the
  // columns; faded a little where the parchment is pale.
  auto ink = [&](int x, int y, double strength) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
    std::uint8_t* p = picture.at(x, y);
    if (p[3] == 0) return;
    auto mix = [&](int c, int target) { return int(c + (target - c) * strength); };
    picture.set(x, y, mix(p[0], 104), mix(p[1], 74), mix(p[2], 40), p[3]);
  };
  for (int x = 32; x <= 992; ++x)
    for (int y : {66, 70, 706, 710}) ink(x, y, y == 66 || y == 710 ? 0.55 : 0.3);
  for (int y = 88; y <= 688; ++y) ink(467, y, 0.4);
  // A small diamond at each end of the middle rule.
  for (int centre : {78, 698})
    for (int dy = -5; dy <= 5; ++dy)
      for (int dx = -5 + std::abs(dy); dx <= 5 - std::abs(dy); ++dx) ink(467 + dx, centre + dy, 0.5);
  return picture;
}

// Lays colour (r, g, b) with opacity a (0-1) over the pixel.
void Over(Picture& picture, int x, int y, double r, double g, double b, double a) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height || a <= 0) return;
  std::uint8_t* p = picture.at(x, y);
  const double under = p[3] / 255.0;
  const double out = a + under * (1 - a);
  auto mix = [&](double over, int base) {
    return out <= 0 ? 0 : int(std::lround((over * a + base * under * (1 - a)) / out));
  };
  picture.set(x, y, mix(r, p[0]), mix(g, p[1]), mix(b, p[2]), int(std::lround(out * 255)));
}

// How much of pixel (x, y) lies inside the rectangle (left, top, width,
// height) with corners rounded by `radius`, with a one-pixel soft edge.
double RoundedCover(int x, int y, double left, double top, double width, double height, double radius) {
  const double px = x + 0.5, py = y + 0.5;
  const double cx = std::clamp(px, left + radius, left + width - radius);
  const double cy = std::clamp(py, top + radius, top + height - radius);
  const double outside = std::hypot(px - cx, py - cy) - radius;
  return std::clamp(0.5 - outside, 0.0, 1.0);
}

// A frame line: the ring between a rounded rectangle and the one `thickness`
// pixels inside it.
double RingCover(int x, int y, double left, double top, double width, double height, double radius,
                 double thickness) {
  return RoundedCover(x, y, left, top, width, height, radius) -
         RoundedCover(x, y, left + thickness, top + thickness, width - 2 * thickness, height - 2 * thickness,
                      std::max(0.0, radius - thickness));
}

// The menu's colours: a night-blue ground, gold lines, parchment letters.
constexpr double kGold[3] = {200, 168, 108};
constexpr double kParchment[3] = {236, 222, 184};

// The panel behind the menu's pages: dark glass in a double gold frame
// with small diamonds at the inner frame's corners.
Picture MenuPanelPicture() {
  const int w = 512, h = 288;
  Picture picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = y / double(h - 1);
      const double cover = RoundedCover(x, y, 0, 0, w, h, 16);
      Over(picture, x, y, 16 - 8 * t, 20 - 10 * t, 36 - 16 * t, cover * (0.80 + 0.08 * t));
      Over(picture, x, y, kGold[0], kGold[1], kGold[2], RingCover(x, y, 6, 6, w - 12, h - 12, 11, 2) * 0.95);
      Over(picture, x, y, kGold[0], kGold[1], kGold[2], RingCover(x, y, 11, 11, w - 22, h - 22, 7, 1) * 0.45);
    }
  const int corners[4][2] = {{11, 11}, {w - 12, 11}, {11, h - 12}, {w - 12, h - 12}};
  for (const auto& corner : corners)
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const double d = std::abs(dx) + std::abs(dy);
        Over(picture, corner[0] + dx, corner[1] + dy, kGold[0], kGold[1], kGold[2], std::clamp(5.5 - d, 0.0, 1.0));
      }
  return picture;
}

// One main-page button, 128 x 32: a dark plate in a gold line with its
// label in the middle.
Picture MenuButtonPicture(FT_Face face, const char* label) {
  const int w = 128, h = 32;
  Picture picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double t = y / double(h - 1);
      const double cover = RoundedCover(x, y, 1, 1, w - 2, h - 2, 6);
      Over(picture, x, y, 40 - 22 * t, 47 - 26 * t, 72 - 38 * t, cover * 0.92);
      Over(picture, x, y, 255, 255, 255, RoundedCover(x, y, 4, 3, w - 8, 1, 0) * 0.12);
      Over(picture, x, y, kGold[0], kGold[1], kGold[2], RingCover(x, y, 1, 1, w - 2, h - 2, 6, 1) * 0.9);
    }
  FT_Set_Pixel_Sizes(face, 0, 15);
  int width = 0;
  for (const char* c = label; *c; ++c)
    if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT) == 0) width += int(face->glyph->advance.x >> 6);
  Picture text(w, h);
  int pen = (w - width) / 2;
  for (const char* c = label; *c; ++c) {
    DrawGlyph(face, std::uint32_t(*c), text, pen, 21, 0, 0, std::max(w, h));
    if (FT_Load_Char(face, FT_ULong(*c), FT_LOAD_DEFAULT) == 0) pen += int(face->glyph->advance.x >> 6);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int a = text.at(x, y)[3];
      if (a > 0) Over(picture, x, y, kParchment[0], kParchment[1], kParchment[2], a / 255.0);
    }
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_images OUTPUT_FOLDER FONT_FILE\n");
    return 2;
  }
  const std::string folder = argv[1];
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[2], 0, &face) != 0) {
    std::fprintf(stderr, "make_images: cannot load the font %s\n", argv[2]);
    return 1;
  }
  const struct {
    const char* name;
    Picture picture;
  } pictures[] = {
      {"font_def.tga", FontPicture(face)},
      {"cursor_def.tga", CursorPicture()},
      {"wait_def.tga", WaitPicture()},
      {"rain_def.tga", RainPicture(256)},
      {"ks_logo.tga", LogoPicture(face)},
      // Heaped clouds, then a thinner layer of streaks drifting over them.
      {"clouds1.tga", CloudPicture(512, 0xc10d0001u, 3, 0.5, 1)},
      {"clouds2.tga", CloudPicture(512, 0xc10d0002u, 3, 0.4, 3)},
      {"gradient.tga", GradientPicture()},
      {"journal_def.tga", JournalPicture()},
      {"menu_panel.tga", MenuPanelPicture()},
      {"menu_resume.tga", MenuButtonPicture(face, "Resume")},
      {"menu_new.tga", MenuButtonPicture(face, "New Game")},
      {"menu_settings.tga", MenuButtonPicture(face, "Settings")},
      {"menu_load.tga", MenuButtonPicture(face, "Load Game")},
      {"menu_save.tga", MenuButtonPicture(face, "Save Game")},
      {"menu_quit.tga", MenuButtonPicture(face, "Quit")},
  };
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  for (const auto& entry : pictures) {
    const std::string path = folder + "/" + entry.name;
    if (!WriteTga(path, entry.picture)) {
      std::fprintf(stderr, "make_images: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
