// The checker's findings: one problem per line, `file:line: message`, where
// the line is the script line of the ks* call that set the faulty value.
#pragma once

#include <string>
#include <vector>

namespace kestrum {

// A script line: the file as Lua names it (relative to the game folder)
// and its line, 0 when no line is known.
struct Site {
  std::string file;
  int line = 0;
};

struct Problem {
  Site site;
  std::string message;
};

class Report {
 public:
  void Add(const Site& site, std::string message);
  // Sorted by file, line and message, each problem once.
  std::vector<Problem> Problems() const;
  bool empty() const { return problems_.empty(); }

 private:
  std::vector<Problem> problems_;
};

// The line as printed: `prefix` (the game folder as given on the command
// line, with its separator) before the file name.
std::string FormatProblem(const Problem& problem, const std::string& prefix);

}  // namespace kestrum
