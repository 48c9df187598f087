// Fuzz target: the kestrum.cfg reader over any text. Whatever it reads, every
// text field stays a terminated string within its field, the path keeps its
// closing backslash, and what the writer writes reads back the same.
#include <cstring>
#include <string>

#include "engine/base/settings.h"
#include "fuzz/fuzz_support.h"

namespace {

using kestrum::GetSettings;
using kestrum::Settings;
using kestrum::fuzz::Broken;

template <std::size_t N>
void CheckText(const char (&field)[N], const char* what) {
  if (std::memchr(field, '\0', N) == nullptr) Broken("%s has no terminator", what);
}

void CheckFields(const Settings& s) {
  CheckText(s.path, "path");
  CheckText(s.resource, "resource");
  CheckText(s.logo, "logo");
  CheckText(s.script, "script");
  CheckText(s.language, "language");
  std::size_t path_length = std::strlen(s.path);
  if (path_length == 0 || s.path[path_length - 1] != '\\')
    Broken("path '%s' lost its backslash", s.path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kestrum::ApplySettingsDefaults();
  kestrum::ReadSettingsText(reinterpret_cast<const char*>(data), size);
  const Settings read = GetSettings();
  CheckFields(read);

  // The writer's sixteen lines read back into the values they were written
  // from (PATH is always written as ".", RESOURCE not at all).
  static const std::string file = kestrum::fuzz::ScratchFolder() + "/kestrum.cfg";
  kestrum::WriteSettingsFile(file.c_str());
  kestrum::ApplySettingsDefaults();
  kestrum::ReadSettingsFile(file.c_str());
  const Settings& again = GetSettings();
  CheckFields(again);
  if (std::strcmp(again.script, read.script) != 0 ||
      std::strcmp(again.language, read.language) != 0 || std::strcmp(again.path, ".\\") != 0 ||
      again.width != read.width || again.height != read.height || again.depth != read.depth ||
      again.quality != read.quality || again.fullscreen != read.fullscreen ||
      again.surround != read.surround || again.log != read.log || again.vsync != read.vsync ||
      again.rate != read.rate || again.audio_device != read.audio_device ||
      again.buffer_size != read.buffer_size || again.num_buffers != read.num_buffers ||
      again.debug != read.debug)
    Broken("the written configuration reads back differently");
  return 0;
}
