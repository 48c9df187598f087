// One-shot timers counted in whole seconds: global timers advance in the
// node view only, the local timers of a room while it is the current room.
#pragma once

#include <cstdint>

namespace kestrum {

// Creates, or restarts in its slot, a timer of the bound room.
void StartLocalTimer(int timer_id, int interval, const char* function);
// The same for the global timers; logs "Starting timer %d...".
void StartGlobalTimer(int timer_id, int interval, const char* function);

// Advances the timers by one second when at least a second has passed
// since the last tick (time beyond that is not carried over), firing those
// that expire. Called once per frame after the frame is presented.
void TickTimers();
// The same with the tick clock given in milliseconds, for callers that
// already read it.
void TickTimersAt(std::uint32_t now_ms);
// One second of the timers, without the clock test, for a frame function
// that keeps its own once-per-second tick: the global timers in the node
// view, then the local timers of the current room.
void AdvanceTimers();

}  // namespace kestrum
