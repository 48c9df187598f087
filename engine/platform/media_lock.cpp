#include <mutex>

#include "engine/platform/platform.h"

namespace kestrum {

namespace {
// The one lock of the main, audio and playlist threads.
std::mutex g_media_lock;
}

void LockMedia() { g_media_lock.lock(); }
void UnlockMedia() { g_media_lock.unlock(); }

}  // namespace kestrum
