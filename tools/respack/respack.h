// The forms of the respack command line; each returns the exit status.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::respack {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Merges every file of `source` into `target` in place.
int Merge(const char* target, const char* source);
// Writes a new archive from files; `from` (may be empty) is the folder the
// names are relative to. No names with a folder packs the whole folder.
int Create(const std::string& archive, const std::string& from,
           const std::vector<std::string>& names);
int List(const std::string& archive);
// Writes the named entries (every entry when `names` is empty) below `to`.
int Extract(const std::string& archive, const std::string& to,
            const std::vector<std::string>& names);

// Prints "respack: " and the message on standard error, after whatever
// standard output holds so far; returns kExitFailure.
int Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace kestrum::respack
