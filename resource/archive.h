// The resource archive: a 260-byte header, a flat table of 92-byte entries,
// and every stored file's bytes unchanged at the offset its entry gives.
// Shared by the engine and respack, so it depends only on engine/base.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace kestrum {

constexpr std::size_t kArchiveReservedSize = 256;
constexpr std::size_t kArchiveHeaderSize = 260;
constexpr std::size_t kArchiveEntrySize = 92;
constexpr std::size_t kArchiveNameSize = 80;

// Media type codes, stored in entries and answered by the lookup.
enum MediaType : std::int32_t {
  MEDIA_NONE = 0,
  MEDIA_JPEG = 1,
  MEDIA_TGA = 2,
  MEDIA_OGG = 3,
  MEDIA_SRT = 4,
};

struct ArchiveHeader {
  // Opaque to every reader; written back exactly as read.
  unsigned char reserved[kArchiveReservedSize];
  std::int32_t count;
};
static_assert(sizeof(ArchiveHeader) == kArchiveHeaderSize);
static_assert(offsetof(ArchiveHeader, count) == 256);

struct ArchiveEntry {
  char name[kArchiveNameSize];  // NUL-terminated in a sound archive
  std::int32_t type;
  std::int32_t offset;
  std::int32_t size;
};
static_assert(sizeof(ArchiveEntry) == kArchiveEntrySize);
static_assert(offsetof(ArchiveEntry, type) == 80);
static_assert(offsetof(ArchiveEntry, offset) == 84);
static_assert(offsetof(ArchiveEntry, size) == 88);

void DecodeHeader(const unsigned char* bytes, ArchiveHeader* header);
void EncodeHeader(const ArchiveHeader& header, unsigned char* bytes);
void DecodeEntry(const unsigned char* bytes, ArchiveEntry* entry);
void EncodeEntry(const ArchiveEntry& entry, unsigned char* bytes);

// First byte after the table of `count` entries.
inline std::int64_t TableEnd(std::int64_t count) {
  return std::int64_t(kArchiveHeaderSize) + std::int64_t(kArchiveEntrySize) * count;
}

// The type a file name implies: the first of ".jpg", ".tga", ".ogg", ".srt"
// found anywhere in it, case-sensitive, so "room.jpg.bak" is a JPEG and
// "Photo.JPG" is nothing (MEDIA_NONE).
std::int32_t MediaTypeOfName(const char* name);

// Whether the entry can be read from a file of `file_size` bytes; on false
// `why` says what is wrong with it. A damaged name (no terminator) is
// refused as well as data outside the file.
bool CheckEntry(const ArchiveEntry& entry, std::int64_t file_size, std::string* why);

// An archive's header and table as stored. ReadArchiveDirectory refuses a
// file too short for its header, a negative count and a table running past
// the end of the file; single entries are left for CheckEntry.
struct ArchiveDirectory {
  ArchiveHeader header{};
  std::vector<ArchiveEntry> entries;
  std::int64_t file_size = 0;
};
bool ReadArchiveDirectory(std::FILE* file, ArchiveDirectory* directory, std::string* error);

// Exact stream helpers: each fails on a short read or write.
bool FileSize(std::FILE* file, std::int64_t* size);
bool SeekTo(std::FILE* file, std::int64_t position);
bool ReadExact(std::FILE* file, void* buffer, std::size_t size);
bool WriteExact(std::FILE* file, const void* buffer, std::size_t size);

// Copies `size` bytes from `from` at `from_position` to `to` at
// `to_position`. The two streams may be one file opened for update, as long
// as the ranges do not overlap. Where the streams stand afterwards is
// unspecified: seek before the next read or write.
enum class CopyResult { kCopied, kReadFailed, kWriteFailed };
CopyResult CopyRange(std::FILE* from, std::int64_t from_position, std::FILE* to,
                     std::int64_t to_position, std::int64_t size,
                     std::vector<unsigned char>* buffer);

}  // namespace kestrum
