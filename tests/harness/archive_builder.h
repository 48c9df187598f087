// Builds resource archives byte by byte for tests, and reads them back the
// way any reader must (through each entry's offset), without the engine's
// own archive code, so a fault there cannot hide itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrum::test {

struct TestFile {
  std::string name;
  std::int32_t type = 0;
  std::string data;
};

// Little-endian 32-bit integer as four bytes.
std::string Le32(std::int32_t value);
// The 260-byte header; `reserved` is padded with zeros to 256 bytes.
std::string ArchiveHeaderBytes(std::int32_t count, const std::string& reserved = "");
// One 92-byte entry; `name` is padded with zeros (or cut) to 80 bytes.
std::string ArchiveEntryBytes(const std::string& name, std::int32_t type, std::int32_t offset,
                              std::int32_t size);
// Header, table, then the data in table order with no gaps.
std::string CanonicalArchive(const std::vector<TestFile>& files,
                             const std::string& reserved = "");

struct StoredFile {
  std::string name;  // up to the first NUL
  std::int32_t type = 0;
  std::int32_t offset = 0;
  std::int32_t size = 0;
  std::string data;  // the bytes the entry points at
};
struct StoredArchive {
  std::string reserved;  // all 256 bytes
  std::int32_t count = 0;
  std::vector<StoredFile> files;
};
// Throws std::runtime_error when an entry points outside the bytes.
StoredArchive ParseArchive(const std::string& bytes);

}  // namespace kestrum::test
