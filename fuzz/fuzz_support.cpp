/*
 * Gives the fuzz targets a read-only stream over input bytes, a scratch folder made on first use
 * and removed at exit, whole-file read and write helpers, a byte reader for the sanitizer, and the
 * abort path for a broken promise. ScratchFolder keeps its path in g_scratch, which RemoveScratch
 * deletes at exit.
 */
#include "fuzz/fuzz_support.h"

#include <stdlib.h>

#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace kestrum::fuzz {

std::FILE* OpenBytes(const std::uint8_t* data, std::size_t size) {
  // fmemopen refuses an empty buffer; an empty file reads the same.
  if (size == 0) return std::fopen("/dev/null", "rb");
  // fmemopen takes a non-const buffer, but "rb" means nothing is written through it.
  return fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
}

namespace {

// Stays empty until the first ScratchFolder call, so the folder is created only once.
std::string g_scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(g_scratch, ignored);
}

}  // namespace

const std::string& ScratchFolder() {
  if (g_scratch.empty()) {
    // Memory-backed when the system has it: targets write files every run.
    std::error_code error;
    std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "";
    if (base.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    std::string pattern = base + "/kestrum-fuzz-XXXXXX";
    // mkdtemp rewrites the XXXXXX in pattern's own buffer, so pattern then names the created
    // folder.
    if (mkdtemp(pattern.data()) == nullptr)
      Broken("cannot create a scratch folder in %s", base.c_str());
    g_scratch = pattern;
    std::atexit(RemoveScratch);
  }
  return g_scratch;
}

bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  // With zero bytes fwrite is skipped and the write counts as done.
  bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
  // fclose runs even after a short write, and a failure at close also gives false.
  return std::fclose(file) == 0 && written;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Touch(const unsigned char* bytes, std::size_t size) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < size; ++i) sum += bytes[i];
  // The volatile store keeps the summing loop from being optimized away, so every byte is really
  // read.
  static volatile unsigned sink;
  sink = sink + sum;
}

void Broken(const char* format, ...) {
  // Flushing stdout first puts the target's own output ahead of the message.
  std::fflush(stdout);
  std::fputs("fuzz: broken promise: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::abort();
}

}  // namespace kestrum::fuzz
