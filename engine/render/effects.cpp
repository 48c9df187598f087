#include "engine/render/effects.h"

#include <cmath>

#include "engine/base/settings.h"
#include "engine/render/ambience.h"
#include "engine/render/panorama.h"

namespace kestrum {

namespace {

struct Step {
  double at;  // seconds into the cycle
  int state;
};

// From each time on the state holds until the next; the last step ends the
// cycle. Before the first step the state is the last one's (dark).
constexpr Step kLightning[] = {
    {10.0, 1}, {10.1, 0}, {10.15, 2}, {10.35, 0}, {15.0, 1}, {15.5, 0},
    {20.0, 1}, {20.1, 0}, {20.2, 1},  {20.3, 0},  {30.0, 3}, {30.5, 0},
};
constexpr Step kFlicker[] = {
    {0.1, 1}, {0.2, 0}, {0.3, 1},  {0.4, 0},  {0.75, 1}, {0.85, 0}, {0.9, 1},
    {1.0, 2}, {1.1, 1}, {1.2, 0},  {1.3, 1},  {1.4, 0},  {1.8, 1},  {1.9, 0},
    {2.0, 1}, {2.15, 0}, {2.2, 1}, {2.3, 2},  {2.4, 1},  {2.5, 0},
};
// The variant's steps all come this much later.
constexpr double kFlickerVariantShift = 0.25;

constexpr float kCloudDrift = 0.00005f;  // per frame, times cloud_speed / 10
constexpr float kRainDrift = 0.035f;     // per frame
constexpr float kSkyFade = 0.002f;       // sky cloud level per frame
constexpr float kSkyPause = 0.015f;      // pause counter per frame

// Main thread. Stepped by StepEffects, pinned by PinEffectClock, read by
// the effect layers and the view step.
EffectTimers g_timers = {0, 0, 0, 0, {0.0f, 1.0f}, 0, 0, 0};
double g_pinned_seconds = -1;

template <std::size_t N>
int StateAt(const Step (&steps)[N], double t, double shift) {
  int state = steps[N - 1].state;
  for (const Step& step : steps)
    if (t >= step.at + shift) state = step.state;
  return state;
}

// Texture coordinates repeat every whole unit, so the offsets wrap there
// and keep their precision however long the game runs.
void Drift(float& offset, float by) { offset = std::fmod(offset + by, 1.0f); }

// The sky's clouds: the first layer fades up to half, then the two cross
// over (first up to full, second down to half), a pause, then they cross
// back, a pause, and again. Phase 2 does not exist: the first crossing
// goes straight to the pause of phase 3.
void StepSkyCycle(float speed) {
  float& first = g_timers.sky_level[0];
  float& second = g_timers.sky_level[1];
  const float fade = kSkyFade * speed;
  auto pause = [&](int next) {
    g_timers.sky_pause += kSkyPause * speed;
    if (g_timers.sky_pause >= 1.0f) {
      g_timers.sky_pause = 0;
      g_timers.sky_phase = next;
    }
  };
  switch (g_timers.sky_phase) {
    case 0:
      first = std::fmin(first + fade, 1.0f);
      if (first >= 0.5f) g_timers.sky_phase = 1;
      break;
    case 1:
      second = std::fmax(second - fade, 0.0f);
      first = std::fmin(first + fade, 1.0f);
      if (first >= 1.0f) g_timers.sky_phase = 3;
      break;
    case 3: pause(4); break;
    case 4:
      second = std::fmin(second + fade, 1.0f);
      if (second >= 0.5f) g_timers.sky_phase = 5;
      break;
    case 5:
      first = std::fmax(first - fade, 0.0f);
      second = std::fmin(second + fade, 1.0f);
      if (second >= 1.0f) g_timers.sky_phase = 6;
      break;
    default: pause(0); break;
  }
}

}  // namespace

const EffectTimers& Effects() { return g_timers; }

double FlickerCycle(int k) { return kFlicker[std::size(kFlicker) - 1].at + k * kFlickerVariantShift; }

int LightningStateAt(double t) { return StateAt(kLightning, t, 0.0); }
int FlickerStateAt(double t, int k) { return StateAt(kFlicker, t, k * kFlickerVariantShift); }

void PinEffectClock(double seconds) { g_pinned_seconds = seconds; }

void StepEffects(std::uint32_t now) {
  const Settings& settings = GetSettings();
  const float speed = settings.speed_factor;
  const float cloud_drift = float(settings.cloud_speed) / 10.0f * speed * kCloudDrift;
  Drift(g_timers.cloud_offset, cloud_drift);
  Drift(g_timers.second_cloud_offset, cloud_drift);
  Drift(g_timers.rain_offset, kRainDrift * speed);
  StepSkyCycle(speed);

  const double seconds = g_pinned_seconds >= 0 ? g_pinned_seconds : now / 1000.0;
  const int k = settings.flicker_variant ? 1 : 0;
  g_timers.lightning = LightningStateAt(std::fmod(seconds, kLightningCycle));
  g_timers.flicker = FlickerStateAt(std::fmod(seconds, FlickerCycle(k)), k);

  if (settings.sky_effect) AdvanceGradientShift();
  StepAmbience();
}

}  // namespace kestrum
