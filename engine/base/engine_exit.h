// One way out of the process. Subsystems that hold threads or devices
// register a shutdown step, so that however the engine ends (the script
// returning, ksTerminate, a halt, or anything that calls exit) worker
// threads are joined and devices closed, in the reverse order of
// registration.
#pragma once

namespace kestrum {

using ExitStep = void (*)();

// Registers a step once; registering the same step again does nothing.
void OnEngineExit(ExitStep step);

// Runs the registered steps, latest first, each at most once.
void RunExitSteps();

// Runs the exit steps and ends the process with the status.
[[noreturn]] void ExitEngine(int status);

}  // namespace kestrum
