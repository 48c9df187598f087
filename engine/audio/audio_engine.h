// The audio subsystem's places in the engine's life: the worker threads'
// steps, opening at start-up, and closing however the process ends.
#pragma once

namespace kestrum {

// The audio and playlist threads' steps; 0 ends the thread.
int AudioThreadStep();
int PlaylistThreadStep();

// Opens the device and channels and clears the playlist; the device is
// closed by an engine exit step if StopAudio is not reached.
void StartAudio();
// Ends the playlist's sequencing without fade, then closes the device (which
// completes whatever the output back end writes). Running it again does nothing.
void StopAudio();

}  // namespace kestrum
