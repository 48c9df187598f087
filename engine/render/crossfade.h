// Cross-fades: a copy of the old picture laid over the new view and faded
// out over a few frames, so view changes never cut.
#pragma once

namespace kestrum {

// Copies the back buffer's lower-left image_size square into the fade slot.
void CaptureFadeCopy();
// CaptureFadeCopy, then fading from `start_level` (0 for view changes).
void StartCrossFade(float start_level);
// The frame's update: the fade moves on by fade_speed (scaled by
// speed_factor), except in the first frame after its start, which shows it
// at its start level; it ends, unlocking the camera, when the level reaches
// 1. At 60 frames per second a fade is drawn in 40, 20 or 14 frames.
void AdvanceCrossFade();
// Draws the copy over the frame (in 2D) at the current level.
void DrawCrossFade();
bool FadeActive();
float FadeLevel();

// Draws one frame without cursor and interface into the back buffer,
// without presenting it or advancing anything: the picture a cross-fade
// starts from.
void RenderSnapshotFrame();

}  // namespace kestrum
