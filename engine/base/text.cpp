/*
 * Packs each newline-separated segment of the text greedily into lines of at most max_chars
 * characters, words being runs of non-space characters, and cuts a word longer than max_chars into
 * pieces of that length.
 */
#include "engine/base/text.h"

namespace kestrum {

std::vector<std::string> WrapText(const std::string& text, int max_chars) {
  std::vector<std::string> lines;
  if (max_chars < 1) max_chars = 1;
  std::size_t start = 0;
  // The <= lets a text ending in a newline start one more segment at size(); it finds no words,
  // and segments without words add no line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line;
    std::size_t at = start;
    while (at < end) {
      while (at < end && text[at] == ' ') ++at;
      std::size_t word_end = at;
      while (word_end < end && text[word_end] != ' ') ++word_end;
      if (at == word_end) break;
      std::string word = text.substr(at, word_end - at);
      at = word_end;
      // Example with max_chars 10: line "hello" plus "world" needs 5 + 1 + 5 = 11, so "hello" is
      // emitted and "world" starts a new line.
      if (!line.empty() && line.size() + 1 + word.size() > std::size_t(max_chars)) {
        lines.push_back(line);
        line.clear();
      }
      // The line is already empty here, since a word this long fails the check above; each full
      // piece becomes its own line and the remainder (1 to max_chars characters) starts the next.
      while (word.size() > std::size_t(max_chars)) {
        lines.push_back(word.substr(0, std::size_t(max_chars)));
        word.erase(0, std::size_t(max_chars));
      }
      if (!line.empty()) line += ' ';
      line += word;
    }
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace kestrum
