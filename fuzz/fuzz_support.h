// What the fuzz targets share: a stream over the input bytes, a private
// scratch folder, and the way a broken promise is reported. Each target is
// one LLVMFuzzerTestOneInput; libFuzzer drives it in the fuzz build, and
// replay_main.cpp feeds it stored inputs in the normal build and test suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kestrum::fuzz {

// A read-only stream over the bytes, as a file would give them (seekable,
// measurable). The caller closes it, or hands it to an owner that does.
std::FILE* OpenBytes(const std::uint8_t* data, std::size_t size);

// A folder of this process's own, removed when the process ends.
const std::string& ScratchFolder();

// Writes bytes to a file; false when it cannot.
bool WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size);
// A whole file's bytes; empty when it cannot be read.
std::string ReadFile(const std::string& path);

// Reads every byte, so the address sanitizer checks that the block is as
// large as its producer says.
void Touch(const unsigned char* bytes, std::size_t size);

// A promise of the code under test was broken: says which, then aborts, so
// libFuzzer keeps the input and the test suite fails.
[[noreturn]] void Broken(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline std::uint32_t LoadU32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

}  // namespace kestrum::fuzz
