/*
 * Runs each step callback on a thread of its own, calling it about once a millisecond until it
 * returns 0 or the stop flag is set. StartWorkerThreads clears the flag and starts the threads.
 * StopWorkerThreads sets the flag and joins both threads. Only the main thread starts and joins
 * them.
 */
#include "engine/platform/worker_threads.h"

#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

#include "engine/base/log.h"

namespace kestrum {

namespace {

// Written by the main thread to stop the workers, read by them: atomic.
std::atomic<bool> g_stop{false};
// Started and joined by the main thread only.
std::thread g_audio_thread;
std::thread g_playlist_thread;

void RunSteps(StepCallback step) {
  // The flag is checked only between calls, so a step already running finishes first.
  while (!g_stop.load(std::memory_order_acquire) && step() != 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool Start(std::thread& thread, StepCallback step, const char* failure) {
  // A null step or a thread already running counts as success and starts nothing.
  if (step == nullptr || thread.joinable()) return true;
  try {
    // std::thread throws system_error when no thread can be created.
    thread = std::thread(RunSteps, step);
  } catch (const std::system_error& error) {
    Log(LOG_MAIN, "ERROR | StartWorkerThreads : %s", error.what());
    ShowMessage("Error", failure);
    return false;
  }
  return true;
}

}  // namespace

bool StartWorkerThreads(StepCallback audio_step, StepCallback playlist_step) {
  // Cleared first, so a flag left set by an earlier stop does not end the new threads at once.
  g_stop.store(false, std::memory_order_release);
  // && stops at the first failure, so a failed audio thread means no playlist thread.
  return Start(g_audio_thread, audio_step, "Could Not Create Audio Thread") &&
         Start(g_playlist_thread, playlist_step, "Could Not Create Playlist Thread");
}

void StopWorkerThreads() {
  // Each join waits for that thread's current step call to return.
  g_stop.store(true, std::memory_order_release);
  if (g_audio_thread.joinable()) g_audio_thread.join();
  if (g_playlist_thread.joinable()) g_playlist_thread.join();
}

}  // namespace kestrum
