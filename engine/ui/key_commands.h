// Keyboard commands: the window's key callback, with the Windows
// virtual-key code of the key pressed (engine/platform/keys.h).
#pragma once

namespace kestrum {

// Escape closes the journal when it is shown. The other commands (the menu,
// quick save and load, the camera keys, the hints and debug toggles) arrive
// with the menus; until then any other key does nothing.
void KeyCommand(int virtual_key);

}  // namespace kestrum
