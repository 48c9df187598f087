/*
 * Collects problems in the order they are added and hands them out sorted and without repeats, so
 * the same fault found twice prints once. FormatProblem then builds the printed line.
 */
#include "engine/check/report.h"

#include <algorithm>
#include <tuple>

namespace kestrum {

void Report::Add(const Site& site, std::string message) { problems_.push_back({site, std::move(message)}); }

std::vector<Problem> Report::Problems() const {
  std::vector<Problem> sorted = problems_;
  auto key = [](const Problem& p) { return std::tie(p.site.file, p.site.line, p.message); };
  std::sort(sorted.begin(), sorted.end(), [&](const Problem& a, const Problem& b) { return key(a) < key(b); });
  sorted.erase(std::unique(sorted.begin(), sorted.end(), [&](const Problem& a, const Problem& b) { return key(a) == key(b); }),
               sorted.end());
  return sorted;
}

std::string FormatProblem(const Problem& problem, const std::string& prefix) {
  const std::string& file = problem.site.file;
  const bool absolute = !file.empty() && file[0] == '/';
  return (absolute ? "" : prefix) + file + ":" + std::to_string(problem.site.line) + ": " + problem.message;
}

}  // namespace kestrum
