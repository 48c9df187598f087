#include "engine/script/flow_flags.h"

namespace kestrum {

namespace {

// Main thread. Written by the script functions that own them (and by the
// engine around its own sequences); read by the pointer and the camera step.
bool g_input_locked = false;
bool g_waiting = false;
bool g_free_look = true;

}  // namespace

bool InputLocked() { return g_input_locked; }
void SetInputLocked(bool locked) { g_input_locked = locked; }
bool Waiting() { return g_waiting; }
void SetWaiting(bool waiting) { g_waiting = waiting; }
bool FreeLook() { return g_free_look; }
void SetFreeLook(bool free_look) { g_free_look = free_look; }

}  // namespace kestrum
