// The menu's drawing, the MENU_VIEW pass: the background picture (the
// logo when the game gives none, with the clouds drifting over a picture
// of its own), the panel (slot 38) centred on the page area, then the page:
// the six buttons (slots 39 to 44), or a list page's title, its eleven
// rows (slot labels or the settings with their values in one column) and
// the back button. The item under the pointer is lit, items that cannot be
// used are dimmed. Under a dialog the page stays, with the dialog's band
// over it. Reads the menu and dialog records; changes nothing but GL state.
#pragma once

#include "engine/render/frame.h"

namespace kestrum {

void DrawMenuPass(const FrameView& view);

}  // namespace kestrum
