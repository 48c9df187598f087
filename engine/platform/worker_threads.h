// The audio and playlist threads: each calls its step every millisecond
// until the step returns 0 or the engine stops it.
#pragma once

#include "engine/platform/platform.h"

namespace kestrum {

// Starts a thread per non-null step, the audio thread first. False (after
// the message box) when a thread cannot be created; threads already
// started keep running until StopWorkerThreads.
bool StartWorkerThreads(StepCallback audio_step, StepCallback playlist_step);

}  // namespace kestrum
