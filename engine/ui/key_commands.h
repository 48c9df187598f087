// Keyboard commands: the window's key callback, with the Windows
// virtual-key code of the key pressed (engine/platform/keys.h).
//
//   Escape            the held item goes back; then the inventory, journal
//                     or overlay closes, or the menu opens (the program
//                     ends when the game set up no menu); nothing in the
//                     menu and its dialogs
//   Space, E, pad 5   level the view          Left, A, pad 1  turn left
//   Right, D, pad 4   turn right              Up, W, F8       look up
//   Down, S, F4       look down               L, pad sep.     logging
//   F1 hints  F2 surround music  F9 camera speed  F10 text speed
//   F12 gamma correction  F5 quicksave  F7 quickload
//   Print Screen      a picture of the frame into screenshots/
//
// Turns and looks act in the node view only. Main thread.
#pragma once

#include <string>

namespace kestrum {

void KeyCommand(int virtual_key);

// Print Screen's file: the first free "screenshots/shot_NNNN.bmp" under
// `folder`, creating the folder; "" when none can be had.
std::string NextScreenshotPath(const std::string& folder);

}  // namespace kestrum
