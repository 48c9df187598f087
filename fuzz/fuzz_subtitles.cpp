// Fuzz target: the SRT reader over any text. Whatever it reads, the cues come
// out in order of their start, each ending after it starts and holding text,
// and the conversion to the font's code page never grows the text.
#include <string_view>

#include "engine/ui/subtitle_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrum::fuzz::Broken;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<kestrum::SubtitleCue> cues = kestrum::ParseSubtitles(text, "fuzz.srt");
  for (std::size_t i = 0; i < cues.size(); ++i) {
    if (cues[i].end_ms <= cues[i].start_ms)
      Broken("cue %zu ends at %u, not after its start %u", i, cues[i].end_ms, cues[i].start_ms);
    if (cues[i].text.empty()) Broken("cue %zu has no text", i);
    if (i > 0 && cues[i].start_ms < cues[i - 1].start_ms) Broken("cue %zu starts before cue %zu", i, i - 1);
  }
  if (kestrum::ToCodePage1252(text).size() > size) Broken("the code-page text grew");
  return 0;
}
