// One-shot timers counted in whole seconds: global timers advance in the
// node view only, the local timers of a room while it is the current room.
#pragma once

namespace kestrum {

// Creates, or restarts in its slot, a timer of the bound room.
void StartLocalTimer(int timer_id, int interval, const char* function);
// The same for the global timers; logs "Starting timer %d...".
void StartGlobalTimer(int timer_id, int interval, const char* function);

// One second of the timers, fired by the frame function once per elapsed
// second (its TimerTick): the global timers in the node view, then the local
// timers of the current room.
void AdvanceTimers();

}  // namespace kestrum
