// The engine's own menu pictures: a panel and six buttons drawn by
// data/make_images into kestrum.res, shown by every game that names none of
// its own (or whose picture does not load). The engine archive is open only
// while the default pictures load at start-up, so their bytes are kept
// then and decoded into the menu's slots when the menu first needs them.
// Main thread.
#pragma once

namespace kestrum {

constexpr int kEngineMenuPictures = 7;

// The file names in kestrum.res: the panel (slot 38), then the main page's
// buttons from the top (slots 39 to 44).
const char* EngineMenuPictureName(int index);
// Reads their bytes from the open engine archive (start-up).
void KeepEngineMenuPictures();
// Decodes picture `index` into slot 38 + index; false when it was never
// read or does not decode.
bool LoadEngineMenuPicture(int index);

}  // namespace kestrum
