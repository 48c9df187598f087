// Reading SRT subtitle text: numbered cues, a "HH:MM:SS,mmm --> HH:MM:SS,mmm"
// timing line and one or more text lines, blank-line separated. Written to
// take what subtitle tools really produce: a byte-order mark, CRLF or LF,
// missing numbers and blank lines, cues out of order or overlapping, styling
// tags, UTF-8 or code page 1252 text. Pure text in, cues out: no files, no
// drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrum {

struct SubtitleCue {
  std::uint32_t start_ms = 0;
  std::uint32_t end_ms = 0;  // after start_ms
  std::string text;          // code page 1252, lines separated by '\n'
};

// The cues in order of their start (cues starting together keep the file's
// order). A malformed cue is skipped with one WARNING line naming `file_name`
// and its line number; cues without text are dropped silently.
std::vector<SubtitleCue> ParseSubtitles(std::string_view text, const char* file_name);

// Text that is valid UTF-8 converted to code page 1252, the font's code
// page; characters it has no glyph for become '?'. Anything else is taken to
// be in code page 1252 already and returned unchanged.
std::string ToCodePage1252(std::string_view text);

}  // namespace kestrum
