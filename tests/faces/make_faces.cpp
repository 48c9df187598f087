// Draws the panorama faces the real-program tests show: for the nodes
// "gate" and "well" six JPEG pictures each,
// one per side, each in its own colour with the compass direction written
// large and the node's name beneath, a horizon line and tick marks along the
// edges, so that wherever the player looks it is plain which way that is.
// The pictures are computed from fixed numbers and one font file, so the same
// inputs give the same bytes.
//
//   make_faces OUTPUT_FOLDER FONT_FILE
#include <ft2build.h>
#include FT_FREETYPE_H

#include <jpeglib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 1024;

struct Rgb {
  int r, g, b;
};

struct Picture {
  std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(std::size_t(kSize) * kSize * 3);
  void Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    std::uint8_t* p = &rgb[(std::size_t(y) * kSize + x) * 3];
    p[0] = std::uint8_t(c.r), p[1] = std::uint8_t(c.g), p[2] = std::uint8_t(c.b);
  }
  void Blend(int x, int y, Rgb c, int alpha) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    std::uint8_t* p = &rgb[(std::size_t(y) * kSize + x) * 3];
    p[0] = std::uint8_t((p[0] * (255 - alpha) + c.r * alpha) / 255);
    p[1] = std::uint8_t((p[1] * (255 - alpha) + c.g * alpha) / 255);
    p[2] = std::uint8_t((p[2] * (255 - alpha) + c.b * alpha) / 255);
  }
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
};

int TextWidth(FT_Face face, const std::string& text) {
  int width = 0;
  for (unsigned char ch : text)
    if (FT_Load_Char(face, ch, FT_LOAD_DEFAULT) == 0) width += int(face->glyph->advance.x >> 6);
  return width;
}

// Writes `text` centred on x with its baseline at y.
void DrawText(FT_Face face, Picture& picture, const std::string& text, int pixel_height, int x,
              int baseline, Rgb colour) {
  FT_Set_Pixel_Sizes(face, 0, pixel_height);
  int pen = x - TextWidth(face, text) / 2;
  for (unsigned char ch : text) {
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER) != 0) continue;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    for (unsigned row = 0; row < bitmap.rows; ++row)
      for (unsigned col = 0; col < bitmap.width; ++col)
        picture.Blend(pen + face->glyph->bitmap_left + int(col),
                      baseline - face->glyph->bitmap_top + int(row), colour,
                      bitmap.buffer[row * bitmap.pitch + col]);
    pen += int(face->glyph->advance.x >> 6);
  }
}

struct Side {
  const char* file_suffix;  // face 1-6 order: front, back, left, right, top, bottom
  const char* label;
  Rgb background;
};

// Face 1 is seen at the start; turning right shows face 4, then 2, then 3.
const Side kSides[6] = {
    {"n", "NORTH", {40, 70, 170}},  {"s", "SOUTH", {170, 50, 40}},
    {"w", "WEST", {190, 160, 30}},  {"e", "EAST", {40, 140, 60}},
    {"up", "UP", {120, 170, 220}},  {"down", "DOWN", {90, 60, 40}},
};

Picture Face(FT_Face font, const Side& side, const std::string& node, bool wall) {
  Picture picture;
  picture.Fill(0, 0, kSize, kSize, side.background);
  const Rgb white{255, 255, 255}, dark{20, 20, 20};
  // A frame and tick marks every eighth of the side show where faces meet.
  picture.Fill(0, 0, kSize, 8, white);
  picture.Fill(0, kSize - 8, kSize, kSize, white);
  picture.Fill(0, 0, 8, kSize, white);
  picture.Fill(kSize - 8, 0, kSize, kSize, white);
  for (int i = 1; i < 8; ++i) {
    int at = i * kSize / 8;
    picture.Fill(at - 2, 0, at + 2, 40, white);
    picture.Fill(at - 2, kSize - 40, at + 2, kSize, white);
  }
  if (wall) picture.Fill(0, kSize / 2 - 3, kSize, kSize / 2 + 3, dark);
  DrawText(font, picture, side.label, 130, kSize / 2, kSize / 2 - 40, white);
  DrawText(font, picture, node, 64, kSize / 2, kSize / 2 + 110, white);
  return picture;
}

bool WriteJpeg(const std::string& path, const Picture& picture) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = kSize;
  info.image_height = kSize;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 85, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&picture.rgb[std::size_t(info.next_scanline) * kSize * 3]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_faces OUTPUT_FOLDER FONT_FILE\n");
    return 2;
  }
  FT_Library library;
  FT_Face font;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, argv[2], 0, &font) != 0) {
    std::fprintf(stderr, "make_faces: cannot read font %s\n", argv[2]);
    return 1;
  }
  const std::string folder = argv[1];
  for (const char* node : {"gate", "well"}) {
    for (int face = 0; face < 6; ++face) {
      const Side& side = kSides[face];
      std::string path = folder + "/" + node + "_" + side.file_suffix + ".jpg";
      if (!WriteJpeg(path, Face(font, side, node, face < 4))) {
        std::fprintf(stderr, "make_faces: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  FT_Done_Face(font);
  FT_Done_FreeType(library);
  return 0;
}
