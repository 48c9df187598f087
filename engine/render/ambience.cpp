#include "engine/render/ambience.h"

#include <cmath>

#include "engine/base/settings.h"

namespace kestrum {

namespace {

struct Rgb {
  float r, g, b;
};

// One mood a script can give a scene. The light tint is laid over the view
// with its alpha (white parts of the masks take its colour, the sky behind
// them dims by the same share); the sky colour multiplies the gradient
// picture; the cloud colours multiply the two cloud pictures.
struct AmbiencePreset {
  Colour light;
  Rgb sky;
  Rgb clouds[2];
};

// Presets 0-10, from dawn round the day to the light of a fire. Alphas stay
// at or below one half so that a tinted scene keeps its own colours.
constexpr AmbiencePreset kPresets[kAmbiencePresetCount] = {
    // 0 dawn: pink light low in the sky.
    {{1.00f, 0.75f, 0.60f, 0.15f}, {1.00f, 0.80f, 0.74f}, {{1.00f, 0.86f, 0.80f}, {0.90f, 0.72f, 0.72f}}},
    // 1 morning: clear and slightly cool.
    {{1.00f, 0.96f, 0.86f, 0.08f}, {0.92f, 0.97f, 1.00f}, {{1.00f, 1.00f, 1.00f}, {0.88f, 0.90f, 0.95f}}},
    // 2 noon: the pictures as painted, a faint white haze.
    {{1.00f, 1.00f, 0.95f, 0.05f}, {1.00f, 1.00f, 1.00f}, {{1.00f, 1.00f, 1.00f}, {0.90f, 0.92f, 0.96f}}},
    // 3 afternoon: warmer light.
    {{1.00f, 0.90f, 0.70f, 0.10f}, {1.00f, 0.93f, 0.82f}, {{1.00f, 0.97f, 0.90f}, {0.90f, 0.86f, 0.82f}}},
    // 4 sunset: orange light, glowing cloud undersides.
    {{1.00f, 0.55f, 0.30f, 0.25f}, {1.00f, 0.64f, 0.48f}, {{1.00f, 0.72f, 0.52f}, {0.85f, 0.52f, 0.46f}}},
    // 5 dusk: violet shade after the sun has gone.
    {{0.45f, 0.35f, 0.65f, 0.30f}, {0.62f, 0.48f, 0.72f}, {{0.76f, 0.62f, 0.80f}, {0.56f, 0.46f, 0.66f}}},
    // 6 night: deep blue, the scene half in the dark.
    {{0.05f, 0.08f, 0.25f, 0.50f}, {0.14f, 0.17f, 0.36f}, {{0.32f, 0.34f, 0.46f}, {0.22f, 0.24f, 0.36f}}},
    // 7 moonlight: cold pale blue.
    {{0.55f, 0.65f, 0.95f, 0.30f}, {0.36f, 0.43f, 0.62f}, {{0.62f, 0.67f, 0.82f}, {0.46f, 0.51f, 0.66f}}},
    // 8 storm: grey and dim.
    {{0.35f, 0.38f, 0.42f, 0.35f}, {0.46f, 0.49f, 0.53f}, {{0.62f, 0.64f, 0.67f}, {0.46f, 0.48f, 0.51f}}},
    // 9 fog: pale grey veil over everything.
    {{0.82f, 0.84f, 0.86f, 0.40f}, {0.86f, 0.88f, 0.90f}, {{0.92f, 0.92f, 0.93f}, {0.86f, 0.87f, 0.88f}}},
    // 10 firelight: a warm glow under a dark sky.
    {{1.00f, 0.60f, 0.25f, 0.20f}, {0.48f, 0.36f, 0.32f}, {{0.62f, 0.48f, 0.40f}, {0.46f, 0.36f, 0.32f}}},
};

// The sky without a preset goes round a day: the gradient's own blue in the
// morning and at noon, warming through the afternoon to an orange dusk and
// back. Its colour moves 0.0001 per channel and frame, so one round takes
// about three minutes at 60 frames per second.
constexpr Rgb kDayCycle[] = {
    {0.92f, 0.97f, 1.00f},  // morning: a touch cooler than painted
    {1.00f, 1.00f, 1.00f},  // noon: the gradient as painted
    {1.00f, 0.93f, 0.82f},  // afternoon: warmer
    {1.00f, 0.74f, 0.60f},  // dusk: orange haze
    {1.00f, 0.93f, 0.82f},  // the afternoon again on the way back
};
constexpr int kDayCycleLength = sizeof kDayCycle / sizeof kDayCycle[0];
constexpr float kDayCycleStep = 0.0001f;

// Clouds without a preset: the first layer white, the second a shade
// greyer and bluer so the two read as near and far; both take on part of
// the sky's colour, so they warm at dusk with it.
constexpr Rgb kCloudShade[2] = {{1.00f, 1.00f, 1.00f}, {0.86f, 0.88f, 0.94f}};
constexpr float kCloudSkyShare = 0.4f;

// A preset change moves each channel 0.005 a frame: a full swing takes a
// little over three seconds, seen as a change of light, never a jump.
constexpr float kFadeStep = 0.005f;

struct AmbienceState {
  // The preset of each key (index key - 1042), or kNoAmbience.
  std::int32_t preset[3] = {kNoAmbience, kNoAmbience, kNoAmbience};
  Colour light = {1, 1, 1, 0};
  Rgb day = kDayCycle[0];
  int day_target = 1;
  Rgb sky = kDayCycle[0];
  Rgb clouds[2] = {kCloudShade[0], kCloudShade[1]};
};

// Main thread. Set by ApplyAmbience and ResetAmbience, stepped by the
// frame's update, read by drawing.
AmbienceState g_ambience;

bool IsPreset(std::int32_t value) { return value >= 0 && value < kAmbiencePresetCount; }

// Moves `value` at most `step` towards `target`; true once it is there.
bool Approach(float& value, float target, float step) {
  if (std::fabs(target - value) <= step) {
    value = target;
    return true;
  }
  value += target > value ? step : -step;
  return false;
}

bool Approach(Rgb& value, const Rgb& target, float step) {
  const bool r = Approach(value.r, target.r, step);
  const bool g = Approach(value.g, target.g, step);
  const bool b = Approach(value.b, target.b, step);
  return r && g && b;
}

Rgb SkyTarget() {
  const std::int32_t preset = g_ambience.preset[AMBIENCE_SKY - AMBIENCE_LIGHT];
  return IsPreset(preset) ? kPresets[preset].sky : g_ambience.day;
}

Rgb CloudTarget(int layer) {
  const std::int32_t preset = g_ambience.preset[AMBIENCE_CLOUDS - AMBIENCE_LIGHT];
  if (IsPreset(preset)) return kPresets[preset].clouds[layer];
  const Rgb& shade = kCloudShade[layer];
  const Rgb& sky = g_ambience.sky;
  auto mix = [](float base, float tint) { return base * (1 - kCloudSkyShare + kCloudSkyShare * tint); };
  return {mix(shade.r, sky.r), mix(shade.g, sky.g), mix(shade.b, sky.b)};
}

}  // namespace

bool ApplyAmbience(int key, std::int32_t value) {
  if (key < AMBIENCE_LIGHT || key > AMBIENCE_CLOUDS) return false;
  if (!IsPreset(value) && value != kNoAmbience) return false;
  const int index = key - AMBIENCE_LIGHT;
  SetAmbience(index, value);
  g_ambience.preset[index] = value;
  // A light coming out of none takes its colour at once and fades in.
  if (key == AMBIENCE_LIGHT && IsPreset(value) && g_ambience.light.a <= 0.0f) {
    const Colour& light = kPresets[value].light;
    g_ambience.light = {light.r, light.g, light.b, 0.0f};
  }
  return true;
}

void ResetAmbience() {
  for (int index = 0; index < 3; ++index) SetAmbience(index, kNoAmbience);
  const Rgb day = g_ambience.day;
  const int day_target = g_ambience.day_target;
  g_ambience = AmbienceState{};
  // The day goes on; the sky shows where it is now.
  g_ambience.day = g_ambience.sky = day;
  g_ambience.day_target = day_target;
  for (int layer = 0; layer < 2; ++layer) g_ambience.clouds[layer] = CloudTarget(layer);
}

void StepAmbience() {
  const float speed = GetSettings().speed_factor;
  if (Approach(g_ambience.day, kDayCycle[g_ambience.day_target], kDayCycleStep * speed))
    g_ambience.day_target = (g_ambience.day_target + 1) % kDayCycleLength;

  const float step = kFadeStep * speed;
  const std::int32_t light = g_ambience.preset[0];
  if (IsPreset(light)) {
    const Colour& target = kPresets[light].light;
    Approach(g_ambience.light.r, target.r, step);
    Approach(g_ambience.light.g, target.g, step);
    Approach(g_ambience.light.b, target.b, step);
    Approach(g_ambience.light.a, target.a, step);
  } else {
    Approach(g_ambience.light.a, 0.0f, step);
  }
  // Without a preset the sky follows the day at the day's own pace, once
  // it has caught up with it.
  Approach(g_ambience.sky, SkyTarget(), step);
  for (int layer = 0; layer < 2; ++layer) Approach(g_ambience.clouds[layer], CloudTarget(layer), step);
}

Colour LightTint() { return g_ambience.light; }

Colour SkyColour() {
  const Rgb& sky = g_ambience.sky;
  return {sky.r, sky.g, sky.b, 1.0f};
}

Colour CloudColour(int layer) {
  const Rgb& cloud = g_ambience.clouds[layer == 1 ? 1 : 0];
  return {cloud.r, cloud.g, cloud.b, 1.0f};
}

}  // namespace kestrum
