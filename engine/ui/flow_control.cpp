#include "engine/ui/flow_control.h"

#include <cmath>
#include <cstdint>

#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/cursors.h"
#include "engine/render/frame.h"
#include "engine/script/flow_flags.h"
#include "engine/script/wait.h"

namespace kestrum {

namespace {

constexpr float kFullTurn = 6.28f;
constexpr float kHalfTurn = 3.14f;
constexpr float kRestingAngle = 45.0f;
constexpr float kAngleStep = 0.5f;

// How many sleeps and animated turns are running, one inside another (a
// timer's handler may sleep while the script sleeps). Only the outermost
// gives the player back the arrow and the free look. Main thread.
int g_blocking = 0;

struct Target {
  float yaw, vertical;
};

// Where each direction looks, at once and animated. The animated "back"
// goes to 0 or to 6.28, whichever is nearer (chosen when the turn starts).
constexpr Target kInstant[6] = {{3.14f, 0}, {0, 0}, {1.57f, 0}, {4.71f, 0}, {3.14f, 6.28f}, {3.14f, -1.57f}};
constexpr Target kAnimated[6] = {{3.14f, 0}, {0, 0}, {1.57f, 0}, {4.71f, 0}, {3.14f, 6.28f}, {3.14f, 0}};

// One pass of the yaw: moves by k (1 + |d|) towards the target, a little
// faster the farther it is; done once a step covers what was left.
bool StepYaw(float& yaw, float target, float k) {
  const float d = target - yaw;
  const float step = k * (1 + std::fabs(d));
  yaw += d <= 0 ? -step : step;
  return step >= std::fabs(d);
}

// One pass of the vertical component: the same step, done once it reaches
// or passes the target.
bool StepVertical(float& vertical, float target, float k) {
  if (vertical == target) return true;
  const float step = k * (1 + std::fabs(target - vertical));
  if (vertical < target) {
    vertical += step;
    return vertical >= target;
  }
  vertical -= step;
  return vertical <= target;
}

// The field of view eases back to its resting angle while it wobbles.
void StepAngleToRest() {
  const float angle = GetSettings().vision_angle;
  if (std::fabs(angle - kRestingAngle) <= kAngleStep)
    SetVisionAngle(kRestingAngle);
  else
    SetVisionAngle(angle > kRestingAngle ? angle - kAngleStep : angle + kAngleStep);
}

void AnimatedTurn(const Target& to) {
  float yaw = 0, vertical = 0;
  GetCamera(yaw, vertical);
  yaw -= kFullTurn * std::floor(yaw / kFullTurn);
  if (!std::isfinite(yaw)) yaw = 0;
  if (!std::isfinite(vertical)) vertical = 0;
  Target target = to;
  if (to.yaw == 0 && to.vertical == 0 && yaw > kHalfTurn) target.yaw = kFullTurn;

  const bool was_locked = InputLocked();
  SetInputLocked(true);
  bool yaw_done = false, vertical_done = false;
  auto pass = [&] {
    if (yaw_done && vertical_done) return false;
    // Tuned for 60 frames a second; a broken factor still turns.
    float k = GetSettings().speed_factor * 0.01f;
    if (!(k > 0) || !std::isfinite(k)) k = 0.01f;
    if (!yaw_done) yaw_done = StepYaw(yaw, target.yaw, k);
    if (!vertical_done) vertical_done = StepVertical(vertical, target.vertical, k);
    if (GetSettings().switch_1035) StepAngleToRest();
    SetCamera(yaw, vertical);
    return true;
  };
  // The turn is not skipped: Escape only takes its message off the queue.
  while (WaitWhile(pass) == WaitEnd::Escape) {
  }
  // A lock the script held before the turn stays.
  SetInputLocked(was_locked);
}

}  // namespace

void LockInput(bool locked) {
  SetInputLocked(locked);
  SetInterfaceLocked(locked);
}

void ShowWaitCursor() {
  if (!GetSettings().busy_cursor) return;
  SetCursor(CURSOR_WAIT);
  SetWaiting(true);
}

void EndWaitCursor() {
  if (!GetSettings().busy_cursor) return;
  SetWaiting(false);
  SetCursor(CURSOR_DEFAULT);
}

void Sleep(int seconds) {
  ++g_blocking;
  ShowWaitCursor();
  SetFreeLook(false);
  // Counted in 64 bits so that any number of seconds is a time, and summed
  // from tick differences so the clock may wrap.
  const std::int64_t limit = std::int64_t(seconds) * 1000;
  std::int64_t elapsed = 0;
  std::uint32_t last = TickCount();
  bool first = true;
  const WaitEnd end = WaitWhile([&] {
    const std::uint32_t now = TickCount();
    elapsed += now - last;
    last = now;
    if (first) {
      first = false;
      return true;
    }
    return limit > 0 && elapsed <= limit;
  });
  if (end == WaitEnd::Escape) StopEffectPool();
  if (--g_blocking == 0) {
    SetFreeLook(true);
    EndWaitCursor();
  } else {
    // The outer sleep or turn still holds the player.
    ShowWaitCursor();
  }
}

void LookAt(int direction, int mode) {
  if (direction < 1 || direction > 6) return;
  if (mode == 1) {
    const Target& to = kInstant[direction - 1];
    SetCamera(to.yaw, to.vertical);
    return;
  }
  if (mode != 2) return;
  ++g_blocking;
  ShowWaitCursor();
  AnimatedTurn(kAnimated[direction - 1]);
  if (--g_blocking == 0)
    EndWaitCursor();
  else
    ShowWaitCursor();
}

}  // namespace kestrum
