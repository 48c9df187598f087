// The timers of the weather and light effects: the drift of the cloud and
// rain layers, the sky's cloud cycle, lightning and firelight flicker. They
// are process-wide, start with the program and run on across views; the
// frame's update steps them once per frame (per-frame increments scaled by
// speed_factor, lightning and flicker read from the clock) and drawing only
// reads them. Main thread.
#pragma once

#include <cstdint>

namespace kestrum {

struct EffectTimers {
  float cloud_offset;         // slot 30's drift: overcast, menu, first sky layer
  float second_cloud_offset;  // slot 31's drift: second sky layer
  float rain_offset;
  // The sky's two cloud layers fade in turn: phases 0, 1, 3, 4, 5, 6.
  int sky_phase;
  float sky_level[2];
  float sky_pause;
  int lightning;  // 0 dark, 1-3 flashes of growing strength
  int flicker;    // 0-2
};
const EffectTimers& Effects();

// The `effects` frame step: every timer one frame on, the colours of the
// light and sky one step (ambience.h), the sky gradient's creep.
void StepEffects(std::uint32_t now);

// Holds the clock that lightning and flicker read at `seconds` since the
// program started, so a tour or a test can show a given moment; a negative
// value lets it run with the frame clock again.
void PinEffectClock(double seconds);

// The lightning state `t` seconds into its 30.5-second cycle, and the
// flicker state `t` seconds into its cycle (2.5 s, or 2.75 s for the
// variant, k = 1, whose steps all come 0.25 s later).
int LightningStateAt(double t);
int FlickerStateAt(double t, int k);
constexpr double kLightningCycle = 30.5;
double FlickerCycle(int k);

}  // namespace kestrum
