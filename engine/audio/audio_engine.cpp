#include "engine/audio/audio_engine.h"

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/engine_exit.h"
#include "engine/platform/platform.h"

namespace kestrum {

int AudioThreadStep() { return AudioUpdateAll() ? 1 : 0; }

int PlaylistThreadStep() { return PlaylistStep() ? 1 : 0; }

void StartAudio() {
  AudioInit();
  PlaylistReset();
  OnEngineExit(StopAudio);
}

void StopAudio() {
  // Both steps use what the shutdown frees; the threads end first.
  StopWorkerThreads();
  PlaylistTerminate();
  AudioShutdown();
}

}  // namespace kestrum
