// Key codes of the key callback. They are the Windows virtual-key codes,
// which game scripts and the keyboard commands were written against.
#pragma once

namespace kestrum {

enum VirtualKey {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_PAUSE = 0x13,
  VK_CAPITAL = 0x14,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_SNAPSHOT = 0x2C,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
  VK_0 = 0x30,  // '0' to '9'
  VK_A = 0x41,  // 'A' to 'Z'
  VK_NUMPAD0 = 0x60,  // to VK_NUMPAD9 = 0x69
  VK_MULTIPLY = 0x6A,
  VK_ADD = 0x6B,
  VK_SEPARATOR = 0x6C,
  VK_SUBTRACT = 0x6D,
  VK_DECIMAL = 0x6E,
  VK_DIVIDE = 0x6F,
  VK_F1 = 0x70,  // to VK_F12 = 0x7B
  VK_F10 = 0x79,
  VK_F12 = 0x7B,
  VK_NUMLOCK = 0x90,
  VK_SCROLL = 0x91,
  VK_OEM_1 = 0xBA,  // ;:
  VK_OEM_PLUS = 0xBB,
  VK_OEM_COMMA = 0xBC,
  VK_OEM_MINUS = 0xBD,
  VK_OEM_PERIOD = 0xBE,
  VK_OEM_2 = 0xBF,  // /?
  VK_OEM_3 = 0xC0,  // `~
  VK_OEM_4 = 0xDB,  // [{
  VK_OEM_5 = 0xDC,  // backslash
  VK_OEM_6 = 0xDD,  // ]}
  VK_OEM_7 = 0xDE,  // '"
};

// The virtual-key code of an SDL key (keycode and scancode as plain
// integers, so callers need not include SDL), or 0 for keys the engine has
// no code for. Letters and digits follow the keyboard layout; the keypad
// gives its own codes whatever the Num Lock state.
int VirtualKeyFor(int sdl_keycode, int sdl_scancode);

// Whether a key with that virtual-key code is held down, as the last event
// pump left the keyboard (a window that loses the focus lets go of every
// key); false without a window.
bool KeyHeld(int virtual_key);

}  // namespace kestrum
