// Keyboard commands: the window's key callback, with the Windows
// virtual-key code of the key pressed (engine/platform/keys.h).
#pragma once

namespace kestrum {

// The commands (the menu, quick save and load, screenshots, the hints and
// debug toggles) arrive with the menus, which fill this in; until then a
// key press does nothing.
void KeyCommand(int virtual_key);

}  // namespace kestrum
