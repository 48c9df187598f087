/*
 * Writes and reads the archive layout the tests use: a 256-byte reserved block and a little-endian
 * entry count make the 260-byte header, followed by 92-byte entries (an 80-byte zero-padded name,
 * then type, offset and size) and then the data. CanonicalArchive packs the data straight after
 * the table in entry order. ParseArchive fetches each entry's data through that entry's own
 * offset, so hand-built archives with gaps or reordered data read back the same way.
 */
#include "tests/harness/archive_builder.h"

#include <stdexcept>

namespace kestrum::test {

namespace {

// Builds the value from the highest byte down, so the bytes 01 00 00 00 give 1. It throws rather
// than read past the end.
std::int32_t ReadLe32(const std::string& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) throw std::runtime_error("archive cut short");
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::string Le32(std::int32_t value) {
  auto v = static_cast<std::uint32_t>(value);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[std::size_t(i)] = static_cast<char>(v >> (8 * i));
  return bytes;
}

std::string ArchiveHeaderBytes(std::int32_t count, const std::string& reserved) {
  std::string bytes = reserved.substr(0, 256);
  bytes.resize(256, '\0');
  return bytes + Le32(count);
}

std::string ArchiveEntryBytes(const std::string& name, std::int32_t type, std::int32_t offset,
                              std::int32_t size) {
  std::string bytes = name.substr(0, 80);
  bytes.resize(80, '\0');
  return bytes + Le32(type) + Le32(offset) + Le32(size);
}

std::string CanonicalArchive(const std::vector<TestFile>& files, const std::string& reserved) {
  std::string bytes = ArchiveHeaderBytes(std::int32_t(files.size()), reserved);
  // The first data byte follows the header and the whole table. With two files that is 260 + 2 ×
  // 92 = 444.
  std::int32_t offset = 260 + 92 * std::int32_t(files.size());
  std::string data;
  for (const TestFile& file : files) {
    bytes += ArchiveEntryBytes(file.name, file.type, offset, std::int32_t(file.data.size()));
    offset += std::int32_t(file.data.size());
    data += file.data;
  }
  return bytes + data;
}

StoredArchive ParseArchive(const std::string& bytes) {
  StoredArchive archive;
  if (bytes.size() < 260) throw std::runtime_error("archive shorter than its header");
  archive.reserved = bytes.substr(0, 256);
  archive.count = ReadLe32(bytes, 256);
  for (std::int32_t i = 0; i < archive.count; ++i) {
    std::size_t at = 260 + 92 * std::size_t(i);
    if (at + 92 > bytes.size()) throw std::runtime_error("table cut short");
    StoredFile file;
    std::string name = bytes.substr(at, 80);
    // The name stops at the first NUL. An 80-byte name with no NUL is kept whole.
    file.name = name.substr(0, name.find('\0'));
    file.type = ReadLe32(bytes, at + 80);
    file.offset = ReadLe32(bytes, at + 84);
    file.size = ReadLe32(bytes, at + 88);
    // Negative values are refused first, so the unsigned sum below cannot wrap.
    if (file.offset < 0 || file.size < 0 ||
        std::size_t(file.offset) + std::size_t(file.size) > bytes.size()) {
      throw std::runtime_error("entry " + file.name + " points outside the archive");
    }
    file.data = bytes.substr(std::size_t(file.offset), std::size_t(file.size));
    archive.files.push_back(file);
  }
  return archive;
}

}  // namespace kestrum::test
