#include "engine/world/timer_image.h"

#include <cstring>

#include "engine/base/endian.h"

namespace kestrum {

static_assert(sizeof(TimerRecord) == kTimerImageSize);

void StoreTimerImage(const TimerRecord& timer, unsigned char (&image)[kTimerImageSize]) {
  StoreI32(image + offsetof(TimerRecord, timer_id), timer.timer_id);
  StoreI32(image + offsetof(TimerRecord, interval), timer.interval);
  StoreI32(image + offsetof(TimerRecord, elapsed), timer.elapsed);
  StoreI32(image + offsetof(TimerRecord, timer_enabled), timer.timer_enabled);
  std::memcpy(image + offsetof(TimerRecord, function), timer.function, kNameSize);
  StoreI32(image + offsetof(TimerRecord, invoker), static_cast<std::int32_t>(timer.invoker));
}

void LoadTimerImage(const unsigned char (&image)[kTimerImageSize], TimerRecord& timer) {
  timer.timer_id = LoadI32(image + offsetof(TimerRecord, timer_id));
  timer.interval = LoadI32(image + offsetof(TimerRecord, interval));
  timer.elapsed = LoadI32(image + offsetof(TimerRecord, elapsed));
  timer.timer_enabled = LoadI32(image + offsetof(TimerRecord, timer_enabled));
  std::memcpy(timer.function, image + offsetof(TimerRecord, function), kNameSize);
  timer.function[kNameSize - 1] = '\0';
  std::int32_t invoker = LoadI32(image + offsetof(TimerRecord, invoker));
  timer.invoker = invoker == static_cast<std::int32_t>(Invoker::CallHandler) ? Invoker::CallHandler : Invoker::None;
}

}  // namespace kestrum
