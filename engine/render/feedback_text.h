// The feedback text: what the game answers the player with (click and
// reaction texts, refusals, ksFeedback, hints, an item's description, the
// confirmations of keys and menus). One text at a time, in the lower band
// below the picture, word-wrapped to the window width; it stays until a new
// one replaces it or its time runs out, a time that grows with its length
// and follows the player's text speed. Every text the player reads in the
// band goes through here. Main thread.
#pragma once

#include <cstdint>

namespace kestrum {

// Shows the text (at most 399 characters are kept) from now on, replacing
// the one shown. An empty text clears.
void ShowFeedback(const char* text);
// The same, but kept until a new text replaces it or it is cleared, however
// long that takes: a spoken line's text stays while its voice speaks.
void ShowFeedbackHeld(const char* text);
// The same, and plays the voice file on the voice channel (13); an empty
// voice plays nothing.
void ShowFeedbackVoice(const char* text, const char* voice);
void ClearFeedback();
// The text shown now; "" when none is, or its time has run out.
const char* FeedbackText();

// How long a text of `length` characters stays, in milliseconds, at a text
// speed (25 slow, 50 normal, 75 fast; other values scale the same way).
std::uint32_t FeedbackDuration(int length, int text_speed);

// Draws the text shown now, in 2D mode; the frame leaves it out while the
// interface is locked.
void DrawFeedback();

}  // namespace kestrum
