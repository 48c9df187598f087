// The engine's plain-text trace, kestrum.log in the working directory.
#pragma once

namespace kestrum {

enum LogCategory {
  LOG_AUDIO = 0,
  LOG_CORE = 1,
  LOG_IMAGE = 2,
  LOG_MAIN = 3,
  LOG_RENDER = 4,
  LOG_VIDEO = 5,
  LOG_RESOURCE = 6,
};

// Appends one line when logging is on. Callable from any thread; the file is
// opened and closed per line so nothing is lost if the process dies.
void Log(int category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Takes every line instead of the file, whatever the log setting: the game
// checker reads the engine's complaints this way and leaves no log behind.
// Installed by start-up before any script runs (and before any other thread
// exists); null, the default, writes the file.
using LogSink = void (*)(int category, const char* message);
void SetLogSink(LogSink sink);

}  // namespace kestrum
