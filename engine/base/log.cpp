#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "engine/base/settings.h"

namespace kestrum {

namespace {

const char* CategoryWord(int category) {
  switch (category) {
    case LOG_AUDIO: return "AUDIO";
    case LOG_CORE: return "CORE";
    case LOG_IMAGE: return "IMAGE";
    case LOG_MAIN: return "MAIN";
    case LOG_RENDER: return "RENDER";
    case LOG_VIDEO: return "VIDEO";
    case LOG_RESOURCE: return "RESOURCE";
    default: return "UNDEFINED";
  }
}

// Written once by start-up before any other thread exists.
LogSink g_sink = nullptr;

}  // namespace

void SetLogSink(LogSink sink) { g_sink = sink; }

void Log(int category, const char* format, ...) {
  if (format == nullptr || (g_sink == nullptr && SharedSetting(&Settings::log) == 0)) return;

  char message[256];  // vsnprintf cuts longer messages at 255 characters
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  if (g_sink != nullptr) {
    g_sink(category, message);
    return;
  }

  // The ctime layout without its newline (%e pads the day with a space);
  // localtime_r keeps this safe off the main thread.
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", &local);

  std::FILE* file = std::fopen("kestrum.log", "a");
  if (file == nullptr) return;
  std::fprintf(file, "[%s]%s [%s] %s\n", stamp, "--->", CategoryWord(category), message);
  std::fclose(file);
}

}  // namespace kestrum
