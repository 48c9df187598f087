/*
 * Reads or writes one timer record field by field through the same calls, so saving and loading
 * stay in step and follow the record's layout.
 */
#include "engine/world/timer_image.h"

#include <cstdint>

#include "engine/base/byte_stream.h"

namespace kestrum {

static_assert(sizeof(TimerRecord) == kTimerImageSize);

void Sync(ByteStream& stream, TimerRecord& timer) {
  stream.Int32(timer.timer_id);
  stream.Int32(timer.interval);
  stream.Int32(timer.elapsed);
  stream.Int32(timer.timer_enabled);
  stream.Text(timer.function);
  auto invoker = static_cast<std::int32_t>(timer.invoker);
  stream.Int32(invoker);
  // The invoker is only replaced after a successful read.
  if (stream.IsLoading() && stream.Ok())
    timer.invoker = invoker == static_cast<std::int32_t>(Invoker::CallHandler) ? Invoker::CallHandler : Invoker::None;
}

}  // namespace kestrum
