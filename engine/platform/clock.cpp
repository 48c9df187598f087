#include <chrono>

#include "engine/platform/platform.h"

namespace kestrum {

namespace {
// Set once during static start-up; read by every thread.
const auto g_start = std::chrono::steady_clock::now();
}

std::uint32_t TickCount() {
  auto elapsed = std::chrono::steady_clock::now() - g_start;
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace kestrum
