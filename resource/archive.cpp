#include "resource/archive.h"

#include <sys/types.h>

#include <cstring>
#include <limits>

#include "engine/core/endian.h"

namespace kestrum {

void DecodeHeader(const unsigned char* bytes, ArchiveHeader* header) {
  std::memcpy(header->reserved, bytes, kArchiveReservedSize);
  header->count = LoadI32(bytes + 256);
}

void EncodeHeader(const ArchiveHeader& header, unsigned char* bytes) {
  std::memcpy(bytes, header.reserved, kArchiveReservedSize);
  StoreI32(bytes + 256, header.count);
}

void DecodeEntry(const unsigned char* bytes, ArchiveEntry* entry) {
  std::memcpy(entry->name, bytes, kArchiveNameSize);
  entry->type = LoadI32(bytes + 80);
  entry->offset = LoadI32(bytes + 84);
  entry->size = LoadI32(bytes + 88);
}

void EncodeEntry(const ArchiveEntry& entry, unsigned char* bytes) {
  std::memcpy(bytes, entry.name, kArchiveNameSize);
  StoreI32(bytes + 80, entry.type);
  StoreI32(bytes + 84, entry.offset);
  StoreI32(bytes + 88, entry.size);
}

std::int32_t MediaTypeOfName(const char* name) {
  if (name == nullptr) return MEDIA_NONE;
  static const char* const kMarks[] = {".jpg", ".tga", ".ogg", ".srt"};
  for (std::int32_t i = 0; i < 4; ++i) {
    if (std::strstr(name, kMarks[i]) != nullptr) return i + 1;
  }
  return MEDIA_NONE;
}

bool CheckEntry(const ArchiveEntry& entry, std::int64_t file_size, std::string* why) {
  const char* fault = nullptr;
  if (std::memchr(entry.name, '\0', kArchiveNameSize) == nullptr) {
    fault = "its name has no terminator";
  } else if (entry.offset < 0) {
    fault = "its offset is negative";
  } else if (entry.size < 0) {
    fault = "its size is negative";
  } else if (std::int64_t(entry.offset) + entry.size > file_size) {
    fault = "its data runs past the end of the file";
  }
  if (fault != nullptr && why != nullptr) *why = fault;
  return fault == nullptr;
}

bool FileSize(std::FILE* file, std::int64_t* size) {
  off_t here = ftello(file);
  if (here < 0 || fseeko(file, 0, SEEK_END) != 0) return false;
  off_t end = ftello(file);
  if (end < 0 || fseeko(file, here, SEEK_SET) != 0) return false;
  *size = end;
  return true;
}

bool SeekTo(std::FILE* file, std::int64_t position) {
  return position >= 0 && fseeko(file, off_t(position), SEEK_SET) == 0;
}

bool ReadExact(std::FILE* file, void* buffer, std::size_t size) {
  return size == 0 || std::fread(buffer, 1, size, file) == size;
}

bool WriteExact(std::FILE* file, const void* buffer, std::size_t size) {
  return size == 0 || std::fwrite(buffer, 1, size, file) == size;
}

bool ReadArchiveDirectory(std::FILE* file, ArchiveDirectory* directory, std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  directory->entries.clear();
  if (!FileSize(file, &directory->file_size) || !SeekTo(file, 0)) {
    return fail("it cannot be measured");
  }
  unsigned char header[kArchiveHeaderSize];
  if (directory->file_size < std::int64_t(kArchiveHeaderSize) ||
      !ReadExact(file, header, sizeof header)) {
    return fail("it is shorter than its header");
  }
  DecodeHeader(header, &directory->header);
  std::int32_t count = directory->header.count;
  if (count < 0) return fail("its entry count " + std::to_string(count) + " is negative");
  if (TableEnd(count) > directory->file_size) {
    return fail("its table of " + std::to_string(count) + " entries runs past the end of the file");
  }

  // The count is bounded by the file size now, so the table fits in memory
  // whenever the file does; read it in one pass.
  std::vector<unsigned char> table(std::size_t(count) * kArchiveEntrySize);
  if (!ReadExact(file, table.data(), table.size())) return fail("its table cannot be read");
  directory->entries.resize(std::size_t(count));
  for (std::size_t i = 0; i < directory->entries.size(); ++i) {
    DecodeEntry(table.data() + i * kArchiveEntrySize, &directory->entries[i]);
  }
  return true;
}

}  // namespace kestrum
