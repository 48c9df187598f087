// Bitmap text: a 16 x 16 grid of glyph cells in one font texture, replayed
// through display lists, one list call per byte.
#pragma once

namespace kestrum {

// Longest text DrawText shows; the rest of a longer line is cut.
constexpr int kTextLimit = 255;

void BuildFontLists();
void DeleteFontLists();

// Formats printf-style and draws at window position (x, y), y from the top:
// the glyphs stand on line y and rise 16 units; fixed 10-unit advance. Draw
// in 2D mode with the caller's colour. A null format draws nothing.
void DrawText(int x, int y, int font_slot, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// ksFont: remembers the font image name (saved games store it) and loads it
// into the replaceable font slot.
void SetFont(const char* name);
const char* FontName();
// A saved game's font: as SetFont, except that the font already shown is
// not loaded again (the engine's own font comes from kestrum.res, which is
// closed once the engine has started, so loading it by name would fail).
void RestoreFont(const char* name);

}  // namespace kestrum
