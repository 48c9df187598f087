// Cross-fades: a copy of the old picture laid over the new view and faded
// out over a few frames, so view changes never cut. The camera stays still
// while a fade runs. Main thread.
#pragma once

namespace kestrum {

// Copies the back buffer's lower-left image_size square into the fade slot.
void CaptureFadeCopy();
// CaptureFadeCopy, then fading from `start_level` (0 for view changes) with
// the camera held.
void StartCrossFade(float start_level);
// The frame's update: the fade moves on by fade_speed (scaled by
// speed_factor), except in the first frame after its start, which shows it
// at its start level; it ends, freeing the camera, when the level reaches
// 1. At 60 frames per second a fade is drawn in 40, 20 or 14 frames. In the
// inventory view it runs only to half and then ends with the inventory
// fully shown.
void AdvanceCrossFade();
// Draws the copy over the frame (in 2D) at the current level.
void DrawCrossFade();
bool FadeActive();
float FadeLevel();

// The inventory's background (in 2D): the copy of the view it opened over,
// tinted, at the level of its half fade, and at half once fully shown.
void DrawInventoryFade();
bool InventoryFullyShown();

// While one lives, DrawCrossFade draws nothing and the inventory background
// shows its settled level: an overlay draws the view under it inside one,
// then the fade over itself.
class CrossFadeDeferred {
 public:
  CrossFadeDeferred();
  ~CrossFadeDeferred();
  CrossFadeDeferred(const CrossFadeDeferred&) = delete;
  CrossFadeDeferred& operator=(const CrossFadeDeferred&) = delete;
};

// Draws one frame without cursor and interface into the back buffer,
// without presenting it or advancing anything: the picture a cross-fade
// starts from.
void RenderSnapshotFrame();

}  // namespace kestrum
