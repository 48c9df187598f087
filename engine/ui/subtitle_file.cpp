/*
 * Parses subtitle text in the numbered-cue, timed-line form into cues sorted by start time, with
 * the text converted from UTF-8 to code page 1252. ParseSubtitles removes a byte-order mark and
 * converts the whole text; if any UTF-8 sequence is malformed, the raw bytes are kept instead. It
 * then splits the text into lines and walks them. Each cue is an optional number line, a timing
 * line read by ParseTiming and ReadTime, and text lines cleaned by StripTags, up to a blank line
 * or the start of the next cue. Malformed cues are logged and skipped, and cues with no text are
 * dropped.
 */
#include "engine/ui/subtitle_file.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"

namespace kestrum {

namespace {

// Code page 1252's bytes 0x80-0x9F and the characters they stand for; the
// bytes 0xA0-0xFF are the code points of the same value.
struct Extra {
  char32_t code_point;
  unsigned char byte;
};
// ToByte searches this table linearly for code points that do not map straight across; a code
// point in no entry becomes '?'.
constexpr Extra kExtras[] = {
    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A}, {0x2039, 0x8B}, {0x0152, 0x8C},
    {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95},
    {0x2013, 0x96}, {0x2014, 0x97}, {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B},
    {0x0153, 0x9C}, {0x017E, 0x9E}, {0x0178, 0x9F},
};

// Decodes one UTF-8 sequence at `at`; false for anything malformed
// (overlong forms, surrogates, beyond U+10FFFF, cut sequences).
bool DecodeUtf8(std::string_view text, std::size_t* at, char32_t* out) {
  // The cast keeps bytes of 0x80 and above from turning negative through a signed char.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  int length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    *out = lead;
    ++*at;
    return true;
  } else if ((lead & 0xE0) == 0xC0) {
    // For example, C3 A9: C3 & 0x1F = 3, then (3 << 6) | (A9 & 0x3F) = 0xE9, which passes the 0x80
    // minimum.
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    // A continuation byte in lead position, or a byte of 0xF8 and above, is rejected.
    return false;
  }
  // The caller keeps *at below the size, so this subtraction cannot wrap; a sequence cut off by
  // the end of the text fails here.
  if (text.size() - *at < std::size_t(length)) return false;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(*at + i);
    if ((next & 0xC0) != 0x80) return false;
    value = (value << 6) | (next & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  *out = value;
  *at += std::size_t(length);
  return true;
}

char ToByte(char32_t c) {
  // Code points 0x80-0x9F do not map straight across; they fall through to the table and, since no
  // entry lists them, become '?'.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (const Extra& e : kExtras)
    if (e.code_point == c) return static_cast<char>(e.byte);
  return '?';
}

bool IsBlank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsNumber(std::string_view line) {
  line = Trim(line);
  // At most nine digits are accepted, with blanks allowed around them.
  return !line.empty() && line.size() <= 9 && std::all_of(line.begin(), line.end(), IsDigit);
}

// Reads up to `max_digits` digits (at least one) as a number.
bool ReadDigits(std::string_view& s, int max_digits, std::uint32_t* value, int* count = nullptr) {
  int n = 0;
  std::uint32_t v = 0;
  // Reading stops at max_digits. For example, "1234" with a limit of 3 reads 123 and leaves "4",
  // so the following ':' check fails.
  while (n < max_digits && !s.empty() && IsDigit(s.front())) {
    v = v * 10 + std::uint32_t(s.front() - '0');
    s.remove_prefix(1);
    ++n;
  }
  if (count != nullptr) *count = n;
  *value = v;
  return n > 0;
}

// "H:MM:SS,mmm" (hours of any width up to three digits, a comma or a dot
// before the milliseconds, which may be missing or shorter).
bool ReadTime(std::string_view& s, std::uint32_t* ms) {
  std::uint32_t h, m, sec, frac = 0;
  // Three hour digits keep the total in range: 999:59:59,999 is 3,600,002,999 ms, below 2^32.
  if (!ReadDigits(s, 3, &h) || s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  if (!ReadDigits(s, 2, &m) || m > 59 || s.empty() || s.front() != ':') return false;
  s.remove_prefix(1);
  if (!ReadDigits(s, 2, &sec) || sec > 59) return false;
  if (!s.empty() && (s.front() == ',' || s.front() == '.')) {
    s.remove_prefix(1);
    int digits = 0;
    if (!ReadDigits(s, 3, &frac, &digits)) return false;
    // Short fractions are scaled to milliseconds: ",5" becomes 500 and ",05" becomes 50.
    for (; digits < 3; ++digits) frac *= 10;
    while (!s.empty() && IsDigit(s.front())) s.remove_prefix(1);  // finer than milliseconds
  }
  *ms = ((h * 60 + m) * 60 + sec) * 1000 + frac;
  return true;
}

// The timing line; anything after the end time (position hints) is ignored.
bool ParseTiming(std::string_view line, std::uint32_t* start, std::uint32_t* end) {
  line = Trim(line);
  if (!ReadTime(line, start)) return false;
  line = Trim(line);
  // The arrow may have blanks on either side.
  if (line.substr(0, 3) != "-->") return false;
  line = Trim(line.substr(3));
  // The end time must be followed by nothing or a blank, so "00:00:02,000x" fails, while a blank
  // followed by position hints passes.
  return ReadTime(line, end) && (line.empty() || line.front() == ' ' || line.front() == '\t');
}

bool IsTiming(std::string_view line) {
  std::uint32_t a, b;
  return ParseTiming(line, &a, &b);
}

// Styling the font cannot show: <i>, <b>, <u>, <s> and <font ...> with their
// closing tags, and {\...} override blocks.
std::string StripTags(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == '<') {
      std::size_t close = line.find('>', i);
      // The bool adds 1 to skip the '/' of a closing tag.
      std::size_t name = i + 1 + (i + 1 < line.size() && line[i + 1] == '/');
      std::size_t name_end = name;
      while (name_end < line.size() && std::isalpha(static_cast<unsigned char>(line[name_end]))) ++name_end;
      std::string tag(line.substr(name, name_end - name));
      for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      const bool known = tag == "i" || tag == "b" || tag == "u" || tag == "s" || tag == "font";
      // The name must end at '>' or a space, so "<i2>" or "<img>" stay as text; so does any tag
      // without a '>'.
      const bool ends_name = name_end < line.size() && (line[name_end] == '>' || line[name_end] == ' ');
      if (close != std::string_view::npos && known && ends_name) {
        i = close + 1;
        continue;
      }
    } else if (line[i] == '{' && i + 1 < line.size() && line[i + 1] == '\\') {
      std::size_t close = line.find('}', i);
      if (close != std::string_view::npos) {
        i = close + 1;
        continue;
      }
    }
    // Tabs become spaces, so the Trim in ParseSubtitles sees plain blanks.
    out += line[i] == '\t' ? ' ' : line[i];
    ++i;
  }
  return out;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // CRLF counts as one break and a lone CR as one break, so "a\r\n\r\nb" gives "a", "", "b".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a newline is kept; a trailing newline adds no empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

}  // namespace

std::string ToCodePage1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t c;
    // The first malformed sequence returns the input unchanged, so text already in code page 1252
    // passes through as it is.
    if (!DecodeUtf8(text, &at, &c)) return std::string(text);
    out += ToByte(c);
  }
  return out;
}

std::vector<SubtitleCue> ParseSubtitles(std::string_view text, const char* file_name) {
  // The mark is removed before conversion; otherwise it would become '?' on the first line and
  // that number line would no longer count as a number.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::string converted = ToCodePage1252(text);
  // The lines are views into `converted`, which lives until the function returns; cue.text copies
  // what it keeps.
  const std::vector<std::string_view> lines = SplitLines(converted);
  const std::size_t n = lines.size();
  // A cue begins at a timing line, or at a number right before one.
  auto starts_cue = [&](std::size_t i) {
    return IsTiming(lines[i]) || (IsNumber(lines[i]) && i + 1 < n && IsTiming(lines[i + 1]));
  };

  std::vector<SubtitleCue> cues;
  std::size_t i = 0;
  while (i < n) {
    if (IsBlank(lines[i])) {
      ++i;
      continue;
    }
    std::size_t timing = i;
    // A number line counts only when a timing line follows it; otherwise the line itself is parsed
    // as a timing line, fails, and is reported as malformed.
    if (IsNumber(lines[i]) && i + 1 < n && IsTiming(lines[i + 1])) timing = i + 1;
    SubtitleCue cue;
    // A cue must end after it starts, so a zero-length cue is rejected; the line reported is the
    // cue's first line, counted from 1.
    if (!ParseTiming(lines[timing], &cue.start_ms, &cue.end_ms) || cue.end_ms <= cue.start_ms) {
      Log(LOG_MAIN, "WARNING | LoadSubtitle : malformed cue in %s at line %d", file_name,
          static_cast<int>(i + 1));
      // On to the next cue: after a blank line, or where one plainly starts.
      for (i = timing + 1; i < n && !IsBlank(lines[i]) && !starts_cue(i);) ++i;
      continue;
    }
    // Text ends at a blank line or at a line that starts a cue, so two cues with no blank line
    // between them still split.
    for (i = timing + 1; i < n && !IsBlank(lines[i]) && !starts_cue(i); ++i) {
      const std::string line = StripTags(lines[i]);
      const std::string_view kept = Trim(line);
      // Lines that held only tags or blanks disappear.
      if (kept.empty()) continue;
      if (!cue.text.empty()) cue.text += '\n';
      cue.text += kept;
    }
    // A cue with a valid timing line but no text is dropped without a warning.
    if (!cue.text.empty()) cues.push_back(std::move(cue));
  }
  // The stable sort keeps file order among cues with the same start time.
  std::stable_sort(cues.begin(), cues.end(),
                   [](const SubtitleCue& a, const SubtitleCue& b) { return a.start_ms < b.start_ms; });
  return cues;
}

}  // namespace kestrum
