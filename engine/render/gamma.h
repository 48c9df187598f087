// Gamma correction: the finished picture is copied into its own texture
// (never read back to memory) and added to itself, brightening every pixel
// by a third, two thirds or all of itself for `gamma` 1, 2 and 3. Main
// thread, in 2D mode.
#pragma once

namespace kestrum {

// How much of the picture is added to itself at each `gamma` level 0-3
// (DISABLED, LOW, MEDIUM, HIGH); 0 outside them.
float GammaGain(int gamma);

// Nothing at `gamma` 0.
void DrawGamma();

}  // namespace kestrum
