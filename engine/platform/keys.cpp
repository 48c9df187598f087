/*
 * Turns SDL keys into Windows virtual-key codes. VirtualKeyFor tries the keycode first for letters
 * and digits, so they follow the layout. It then tries scancode ranges for function keys, the
 * keypad and the US letter and digit positions, and last the table. KeyHeld runs every pressed
 * scancode in SDL's keyboard state through the same mapping.
 */
#include "engine/platform/keys.h"

#include <SDL.h>

namespace kestrum {

namespace {

// One table entry: a layout-independent SDL scancode and the virtual-key code it gives.
struct ScancodeKey {
  SDL_Scancode scancode;
  int virtual_key;
};

// Keys that are the same wherever they sit on the layout.
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
};

}  // namespace

int VirtualKeyFor(int sdl_keycode, int sdl_scancode) {
  // Example: SDLK_c gives VK_A + 2, which is 0x43 ('C').
  if (sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) return VK_A + (sdl_keycode - SDLK_a);
  if (sdl_keycode >= SDLK_0 && sdl_keycode <= SDLK_9) return VK_0 + (sdl_keycode - SDLK_0);

  SDL_Scancode scancode = static_cast<SDL_Scancode>(sdl_scancode);
  // Example: F5 gives VK_F1 + 4, which is 0x74.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return VK_F1 + (scancode - SDL_SCANCODE_F1);
  // SDL orders the keypad digits 1 to 9 and then 0, so 0 is handled on its own: KP_3 gives 0x60 +
  // 1 + 2, which is 0x63.
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
    return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
  if (scancode == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
  // Layouts whose letters or digits sit elsewhere still have them at the
  // US positions when the keycode is not a plain character.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return VK_A + (scancode - SDL_SCANCODE_A);
  // The main row follows the same 1-to-9-then-0 order as the keypad.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return VK_0 + 1 + (scancode - SDL_SCANCODE_1);
  if (scancode == SDL_SCANCODE_0) return VK_0;
  // A linear search; left and right modifiers share one code, so KeyHeld cannot tell them apart.
  for (const ScancodeKey& key : kScancodeKeys)
    if (key.scancode == scancode) return key.virtual_key;
  // 0 means the engine has no code; the key dispatch drops such keys.
  return 0;
}

bool KeyHeld(int virtual_key) {
  // VirtualKeyFor returns 0 for unmapped keys, so asking for 0 would be true whenever any such key
  // is held; it is refused first.
  if (virtual_key == 0 || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int scancode = 0; scancode < count; ++scancode) {
    if (state[scancode] == 0) continue;
    const SDL_Scancode code = static_cast<SDL_Scancode>(scancode);
    // Each pressed key is translated with its current layout keycode, so it matches the code the
    // key callback gave for it.
    if (VirtualKeyFor(SDL_GetKeyFromScancode(code), code) == virtual_key) return true;
  }
  return false;
}

}  // namespace kestrum
