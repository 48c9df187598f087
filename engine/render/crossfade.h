// Cross-fades: a copy of the old picture laid over the new view and faded
// out over a few frames, so view changes never cut.
#pragma once

namespace kestrum {

// Copies the back buffer's lower-left image_size square into the fade slot.
void CaptureFadeCopy();
// CaptureFadeCopy, then fading from `start_level` (0 for view changes).
void StartCrossFade(float start_level);
// Draws the copy over the frame (in 2D) and advances the fade by
// fade_speed; the fade ends when the level reaches 1.
void DrawCrossFade();
bool FadeActive();
float FadeLevel();

// Draws one frame without cursor and interface into the back buffer,
// without presenting it: the picture a cross-fade starts from.
void RenderSnapshotFrame();

}  // namespace kestrum
