// The stored form of a timer record: saved games carry timers as whole
// 68-byte little-endian images, each field at its offset in the record.
#pragma once

#include <cstddef>

#include "engine/world/world.h"

namespace kestrum {

class ByteStream;

constexpr std::size_t kTimerImageSize = 68;

// Saves or loads one image. A loaded image is not trusted: the function name
// ends within its field and an invoker code other than CallHandler reads as
// none.
void Sync(ByteStream& stream, TimerRecord& timer);

}  // namespace kestrum
