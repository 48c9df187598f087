// The debug overlay: six lines at the top left (frame rate, window size,
// quality, field of view, the longest pause between two frames, the speed
// factor), shown while the overlay is switched on or the `debug` setting is
// set. The frame's update rebuilds the lines; drawing only reads them. Main
// thread.
#pragma once

#include <cstdint>

namespace kestrum {

constexpr int kDebugLineCount = 6;

// The overlay switch of the game (off at renderer start); `debug` shows the
// overlay whatever it says.
void SetDebugOverlay(bool on);
bool DebugOverlayShown();

// The frame start's update: when the overlay is shown, rebuilds every line
// (`now` is the frame clock in ms). The frame meter runs before it.
void StepDebugOverlay(std::uint32_t now);

// Line i as last built ("" before), at most 31 characters.
const char* DebugLine(int i);

// Draws the lines in 2D when the overlay is shown: the engine's own font
// (slot 25), pale cyan, line i standing on y 84 + 16 i from the top at x 1.
void DrawDebugLines();

}  // namespace kestrum
