/*
 * Resolves an engine file name to a readable path, trying the working directory first and then the
 * directory of the running executable, found through /proc/self/exe.
 */
#include "engine/base/engine_files.h"

#include <unistd.h>

#include <climits>

namespace kestrum {

namespace {

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  // readlink writes no terminator; its returned length builds the string, and one byte of the
  // buffer is kept spare.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  std::string path(buffer, static_cast<std::size_t>(n));
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string FindEngineFile(const char* name) {
  if (access(name, R_OK) == 0) return name;
  std::string beside = ExecutableDirectory();
  if (!beside.empty()) {
    beside += '/';
    beside += name;
    if (access(beside.c_str(), R_OK) == 0) return beside;
  }
  // When neither path is readable, the caller gets the name unchanged.
  return name;
}

}  // namespace kestrum
