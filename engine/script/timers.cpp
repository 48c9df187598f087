/*
 * Keeps one-shot timers in two tables, the world's and each room's, both starting at slot 1.
 * StartTimer either restarts the slot already holding the id or appends a new one. AdvanceTimers
 * is called once per elapsed second; it counts each enabled timer up and fires it when the count
 * reaches its interval. A fired timer is disabled and keeps its slot until the same id is started
 * again.
 */
#include "engine/script/timers.h"

#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/script/handlers.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

void StartTimer(std::int32_t& count, TimerRecord* timers, int timer_id, int interval, const char* function) {
  int slot = 0;
  // Because an equal id reuses its slot, restarting a running timer resets its count instead of
  // adding a second timer.
  for (int i = 1; i <= count && i < kTimerCapacity; ++i) {
    if (timers[i].timer_id == timer_id) {
      slot = i;
      break;
    }
  }
  if (slot == 0) {
    if (count < 0 || count >= kTimerCapacity - 1) {
      ShowFatalMessage("Too many timers!");
      ExitEngine(1);
    }
    slot = ++count;
  }
  TimerRecord& timer = timers[slot];
  timer.elapsed = 0;
  timer.timer_enabled = 1;
  timer.timer_id = timer_id;
  timer.interval = interval;
  CopyText(timer.function, function);
  timer.invoker = Invoker::CallHandler;
}

// Handlers run inside the loop and may start timers of the same table, so
// the count is read afresh on every pass.
void Advance(const std::int32_t& count, TimerRecord* timers, const char* which) {
  for (int i = 1; i <= count && i < kTimerCapacity; ++i) {
    TimerRecord& timer = timers[i];
    if (timer.timer_enabled == 0) continue;
    // Counting starts from 0 after a start. With interval 3 the timer fires on the third call; an
    // interval of 0 or 1 fires on the first.
    ++timer.elapsed;
    if (timer.elapsed < timer.interval) continue;
    Log(LOG_MAIN, "Executing %s timer with id %d...", which, timer.timer_id);
    timer.elapsed = 0;
    // The timer is disabled before its handler runs, so a handler that starts the same id again
    // re-enables it and it stays enabled.
    timer.timer_enabled = 0;
    Fire(timer.invoker, timer.function);
  }
}

}  // namespace

void StartLocalTimer(int timer_id, int interval, const char* function) {
  RoomRecord& room = GetBind<RoomRecord>();
  StartTimer(room.local_timer_count, room.local_timers, timer_id, interval, function);
}

void StartGlobalTimer(int timer_id, int interval, const char* function) {
  Log(LOG_MAIN, "Starting timer %d...", timer_id);
  WorldRecord& w = World();
  StartTimer(w.timer_count, w.timers, timer_id, interval, function);
}

void AdvanceTimers() {
  WorldRecord& w = World();
  if (w.state == NODE_VIEW) Advance(w.timer_count, w.timers, "global");
  RoomRecord& room = GetCurrRoom();
  Advance(room.local_timer_count, room.local_timers, "local");
}

}  // namespace kestrum
