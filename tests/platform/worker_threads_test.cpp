/*
 * Checks that StartWorkerThreads calls one or two step functions over and over, each on its own
 * thread, until a step returns zero or StopWorkerThreads joins them. Atomic counters let the test
 * thread watch the workers without a lock. LockedStep and the third test share a plain int that is
 * touched only between LockMedia and UnlockMedia. Each test resets its counter first, because the
 * globals outlive a test.
 */
#include "engine/platform/worker_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kestrum {
namespace {

std::atomic<int> g_finite_calls{0};
std::atomic<int> g_endless_calls{0};
std::atomic<int> g_shared_counter{0};

// fetch_add returns the old count, so the fifth call sees 4 + 1 = 5, which is not below 5, and
// returns 0; calls one to four return 1, giving exactly five calls.
int FiniteStep() { return g_finite_calls.fetch_add(1) + 1 < 5 ? 1 : 0; }
int EndlessStep() {
  g_endless_calls.fetch_add(1);
  return 1;
}
// Touches plain memory under the media lock, as the channel operations do.
int plain_counter = 0;
int LockedStep() {
  LockMedia();
  ++plain_counter;
  UnlockMedia();
  return 1;
}

// Polls once a millisecond for at most 5000 tries, about five seconds. It returns early once the
// counter reaches at_least, and never fails by itself: the expectation after it reports a timeout.
void WaitFor(const std::atomic<int>& counter, int at_least) {
  for (int i = 0; i < 5000 && counter.load() < at_least; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(WorkerThreadsTest, StepReturningZeroEndsItsThread) {
  g_finite_calls = 0;
  ASSERT_TRUE(StartWorkerThreads(FiniteStep, nullptr));
  WaitFor(g_finite_calls, 5);
  // The extra 20 ms gives a thread that wrongly kept running time to make a sixth call.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(g_finite_calls.load(), 5) << "no call after the step said stop";
  StopWorkerThreads();
  EXPECT_EQ(g_finite_calls.load(), 5);
}

TEST(WorkerThreadsTest, StopJoinsRunningThreadsAndCanRestart) {
  g_endless_calls = 0;
  ASSERT_TRUE(StartWorkerThreads(EndlessStep, EndlessStep));
  WaitFor(g_endless_calls, 10);
  StopWorkerThreads();
  // If the count stays the same 20 ms after Stop returns, no thread is still calling the step.
  int after_stop = g_endless_calls.load();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(g_endless_calls.load(), after_stop) << "both threads joined";
  StopWorkerThreads();  // a second stop is harmless

  // With nullptr as the second step, only one thread runs after the restart.
  ASSERT_TRUE(StartWorkerThreads(EndlessStep, nullptr));
  WaitFor(g_endless_calls, after_stop + 3);
  StopWorkerThreads();
  EXPECT_GE(g_endless_calls.load(), after_stop + 3);
}

TEST(WorkerThreadsTest, StepsShareStateThroughTheMediaLock) {
  plain_counter = 0;
  ASSERT_TRUE(StartWorkerThreads(LockedStep, LockedStep));
  for (int i = 0; i < 200; ++i) {
    LockMedia();
    ++plain_counter;
    UnlockMedia();
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  StopWorkerThreads();
  LockMedia();
  // Read under the lock so no worker is mid-increment; the test thread alone added 200, and the
  // workers only add more.
  EXPECT_GE(plain_counter, 200);
  UnlockMedia();
}

}  // namespace
}  // namespace kestrum
