// Key translation: the key callback must see the codes scripts and the
// keyboard commands were written against, whatever SDL calls the key.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/keys.h"

namespace kestrum {
namespace {

int Key(SDL_Scancode scancode) { return VirtualKeyFor(SDL_SCANCODE_TO_KEYCODE(scancode), scancode); }

TEST(KeysTest, LettersDigitsAndFunctionKeys) {
  EXPECT_EQ(VirtualKeyFor(SDLK_a, SDL_SCANCODE_A), 'A');
  EXPECT_EQ(VirtualKeyFor(SDLK_z, SDL_SCANCODE_Z), 'Z');
  EXPECT_EQ(VirtualKeyFor(SDLK_0, SDL_SCANCODE_0), '0');
  EXPECT_EQ(VirtualKeyFor(SDLK_9, SDL_SCANCODE_9), '9');
  EXPECT_EQ(Key(SDL_SCANCODE_F1), 0x70);
  EXPECT_EQ(Key(SDL_SCANCODE_F10), 0x79);
  EXPECT_EQ(Key(SDL_SCANCODE_F12), 0x7B);
}

TEST(KeysTest, LayoutDecidesLettersButPositionsGiveDigits) {
  // An AZERTY keyboard: the key at the US 'A' position types 'q', and the
  // digit row types '&' (no shift) yet still means digit 1.
  EXPECT_EQ(VirtualKeyFor(SDLK_q, SDL_SCANCODE_A), 'Q');
  EXPECT_EQ(VirtualKeyFor(SDLK_AMPERSAND, SDL_SCANCODE_1), '1');
  EXPECT_EQ(VirtualKeyFor(SDLK_AMPERSAND, SDL_SCANCODE_0), '0');
}

TEST(KeysTest, NavigationAndSpecialKeys) {
  EXPECT_EQ(Key(SDL_SCANCODE_LEFT), 0x25);
  EXPECT_EQ(Key(SDL_SCANCODE_UP), 0x26);
  EXPECT_EQ(Key(SDL_SCANCODE_RIGHT), 0x27);
  EXPECT_EQ(Key(SDL_SCANCODE_DOWN), 0x28);
  EXPECT_EQ(Key(SDL_SCANCODE_SPACE), 0x20);
  EXPECT_EQ(Key(SDL_SCANCODE_ESCAPE), 0x1B);
  EXPECT_EQ(Key(SDL_SCANCODE_PRINTSCREEN), 0x2C);
  EXPECT_EQ(Key(SDL_SCANCODE_RETURN), 0x0D);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_ENTER), 0x0D);
}

TEST(KeysTest, KeypadHasItsOwnCodes) {
  EXPECT_EQ(Key(SDL_SCANCODE_KP_0), 0x60);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_1), 0x61);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_9), 0x69);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_MULTIPLY), 0x6A);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_PLUS), 0x6B);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_COMMA), 0x6C);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_MINUS), 0x6D);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_PERIOD), 0x6E);
  EXPECT_EQ(Key(SDL_SCANCODE_KP_DIVIDE), 0x6F);
  // With Num Lock off X may report the keypad digits as navigation keys.
  EXPECT_EQ(VirtualKeyFor(SDLK_END, SDL_SCANCODE_KP_1), 0x61);
}

TEST(KeysTest, KeysWithoutACodeAreDropped) {
  EXPECT_EQ(Key(SDL_SCANCODE_APPLICATION), 0);
  EXPECT_EQ(Key(SDL_SCANCODE_F13), 0);
  EXPECT_EQ(VirtualKeyFor(0, SDL_SCANCODE_UNKNOWN), 0);
}

}  // namespace
}  // namespace kestrum
