// ksCutscene and the CUTSCENE view state: the one cutscene playing, the
// frame's video step and the state's pass. Main thread only.
#pragma once

#include "engine/render/frame.h"

namespace kestrum {

// Plays `file` (found through resource lookup) in the CUTSCENE state and
// returns when it has ended, when the player pressed Escape (the sound and
// effect channel 14 stop and the previous view returns at once) or when the
// window was closed. A file that cannot play is logged under VIDEO and the
// game goes on. The video is released in every case.
void PlayCutscene(const char* file);

// The frame's video step, before drawing, in the CUTSCENE state: keeps the
// sound fed and puts the frame due now into slot 26. When the video has
// ended, its last picture starts a cross-fade (from level 0) into the view
// the cutscene was started from, which becomes the state again.
void StepCutscene();

// The CUTSCENE pass: the video's picture scaled to the picture area (the
// band between the interface bands) with its aspect kept, black around it,
// drawn through the view step like every picture (night tint, lightning and
// flicker apply to it too).
void DrawCutscenePass(const FrameView& view);

}  // namespace kestrum
