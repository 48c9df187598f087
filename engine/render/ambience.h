// The colours of the light and the sky: the three ambience values a script
// sets with ksSetAmbience (the room's light over the view, the sky's colour,
// the clouds' colour), each a preset 0-10 or none, and the slow day cycle
// the sky follows when it has no preset. The frame's update moves every
// colour a step towards its target; drawing only reads them. Main thread.
#pragma once

#include <cstdint>

namespace kestrum {

// The ksSetAmbience keys, in the order of the settings record's values.
enum AmbienceKey : int {
  AMBIENCE_LIGHT = 1042,   // the tint laid over the view through its masks
  AMBIENCE_SKY = 1043,     // the sky gradient's colour
  AMBIENCE_CLOUDS = 1044,  // the two cloud layers' colours
};
// The value of none: no tint, the sky's own day cycle, the usual clouds.
constexpr std::int32_t kNoAmbience = 311;
constexpr int kAmbiencePresetCount = 11;

struct Colour {
  float r, g, b, a;
};

// ksSetAmbience: stores the value in the settings record and sets the
// colour the key's light moves towards. A key other than 1042-1044 or a
// value other than 0-10 and 311 changes nothing; returns whether it applied.
// Saved games re-apply their three values through it.
bool ApplyAmbience(int key, std::int32_t value);
// ksInit: all three values none, every colour at its resting value at once.
void ResetAmbience();

// The frame's update: each colour one step (scaled by speed_factor) towards
// its target; the sky without a preset moves on through its day cycle.
void StepAmbience();

// The tint over the view (alpha 0: none).
Colour LightTint();
// The sky gradient's colour (alpha 1).
Colour SkyColour();
// The colour of cloud layer 0 (slot 30) or 1 (slot 31); alpha 1.
Colour CloudColour(int layer);

}  // namespace kestrum
