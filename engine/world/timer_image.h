// The stored form of a timer record: saved games carry timers as whole
// 68-byte little-endian images.
#pragma once

#include <cstddef>

#include "engine/world/world.h"

namespace kestrum {

constexpr std::size_t kTimerImageSize = 68;

void StoreTimerImage(const TimerRecord& timer, unsigned char (&image)[kTimerImageSize]);
// An image from a file is not trusted: the function name is terminated
// within its field and an unknown invoker code reads as none.
void LoadTimerImage(const unsigned char (&image)[kTimerImageSize], TimerRecord& timer);

}  // namespace kestrum
