/*
 * Reads and writes the archive's fixed-layout header and entries at the byte offsets that the
 * header's static_asserts pin down. It also checks single entries against the file size and wraps
 * stdio with seek, read and write helpers that fail on short transfers. ReadArchiveDirectory
 * measures the file and reads the header. It bounds the entry count by the file size before
 * allocating the table, then decodes every entry and leaves the per-entry checks to CheckEntry.
 * CopyRange moves a byte range between streams: on Linux it first hands the work to the kernel,
 * then finishes whatever is left with a buffered loop.
 */
#include "resource/archive.h"

#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/base/endian.h"

namespace kestrum {

void DecodeHeader(const unsigned char* bytes, ArchiveHeader* header) {
  std::memcpy(header->reserved, bytes, kArchiveReservedSize);
  // The count follows the 256 reserved bytes and is loaded from the byte image, so decoding does
  // not rely on how the compiler lays out ArchiveHeader.
  header->count = LoadI32(bytes + 256);
}

void EncodeHeader(const ArchiveHeader& header, unsigned char* bytes) {
  std::memcpy(bytes, header.reserved, kArchiveReservedSize);
  StoreI32(bytes + 256, header.count);
}

void DecodeEntry(const unsigned char* bytes, ArchiveEntry* entry) {
  std::memcpy(entry->name, bytes, kArchiveNameSize);
  // The three fields sit after the 80-byte name at 80, 84 and 88, so each entry fills exactly
  // kArchiveEntrySize (92) bytes.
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
  // The index plus one gives the MediaType code. The first mark in list order wins, wherever it
  // appears: "a.ogg.jpg" matches ".jpg" at index 0 and returns 1 (MEDIA_JPEG).
  for (std::int32_t i = 0; i < 4; ++i) {
    if (std::strstr(name, kMarks[i]) != nullptr) return i + 1;
  }
  return MEDIA_NONE;
}

bool CheckEntry(const ArchiveEntry& entry, std::int64_t file_size, std::string* why) {
  const char* fault = nullptr;
  // This is tested first, so later strcmp calls on an accepted name never read past its 80 bytes.
  if (std::memchr(entry.name, '\0', kArchiveNameSize) == nullptr) {
    fault = "its name has no terminator";
  } else if (entry.offset < 0) {
    fault = "its offset is negative";
  } else if (entry.size < 0) {
    fault = "its size is negative";
  } else if (std::int64_t(entry.offset) + entry.size > file_size) {
    fault = "its data runs past the end of the file";
  }
  // Only the first failing test is reported, and `why` is left untouched when the entry passes.
  if (fault != nullptr && why != nullptr) *why = fault;
  return fault == nullptr;
}

bool FileSize(std::FILE* file, std::int64_t* size) {
  // The starting position is restored afterwards, and *size is written only when every step
  // succeeded.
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
  // A zero size succeeds without calling fread, so the possibly null data() of an empty vector is
  // never passed in.
  return size == 0 || std::fread(buffer, 1, size, file) == size;
}

bool WriteExact(std::FILE* file, const void* buffer, std::size_t size) {
  return size == 0 || std::fwrite(buffer, 1, size, file) == size;
}

namespace {

#ifdef __linux__
// Lets the kernel move the bytes (or share them, on file systems that can),
// as cp does. Returns the bytes copied; fewer than asked when the kernel
// cannot do it for these files, and the buffered copy does the rest.
std::int64_t KernelCopy(std::FILE* from, std::int64_t from_position, std::FILE* to,
                        std::int64_t to_position, std::int64_t size) {
  // copy_file_range works on descriptors and bypasses stdio, so bytes still buffered in either
  // stream must reach the kernel first.
  if (std::fflush(from) != 0 || std::fflush(to) != 0) return 0;
  loff_t in = from_position;
  loff_t out = to_position;
  std::int64_t done = 0;
  while (done < size) {
    ssize_t n = copy_file_range(fileno(from), &in, fileno(to), &out,
                                std::size_t(std::min<std::int64_t>(size - done, 1 << 30)), 0);
    if (n <= 0) break;
    done += n;
  }
  return done;
}
#endif

}  // namespace

CopyResult CopyRange(std::FILE* from, std::int64_t from_position, std::FILE* to,
                     std::int64_t to_position, std::int64_t size,
                     std::vector<unsigned char>* buffer) {
#ifdef __linux__
  std::int64_t done = KernelCopy(from, from_position, to, to_position, size);
  if (done == size) return CopyResult::kCopied;
  // This resumes at the first byte not yet copied: asked for 10 MiB with 4 MiB done, 6 MiB remain
  // for the loop below.
  from_position += done;
  to_position += done;
  size -= done;
#endif
  // The 1 MiB buffer is allocated only on first use and is kept in the caller's vector for later
  // calls; a buffer the caller already sized keeps its size.
  if (buffer->empty()) buffer->resize(std::size_t(1) << 20);
  // One stream must be repositioned whenever it turns from reading to
  // writing; two streams keep their positions between chunks.
  bool same = from == to;
  if (!SeekTo(from, from_position)) return CopyResult::kReadFailed;
  if (!same && !SeekTo(to, to_position)) return CopyResult::kWriteFailed;
  while (size > 0) {
    // The last chunk is the remainder: 2.5 MiB with the default buffer goes as 1, 1 and 0.5 MiB.
    std::size_t chunk = std::size_t(std::min<std::int64_t>(size, std::int64_t(buffer->size())));
    if (same && !SeekTo(from, from_position)) return CopyResult::kReadFailed;
    if (!ReadExact(from, buffer->data(), chunk)) return CopyResult::kReadFailed;
    if (same && !SeekTo(to, to_position)) return CopyResult::kWriteFailed;
    if (!WriteExact(to, buffer->data(), chunk)) return CopyResult::kWriteFailed;
    from_position += std::int64_t(chunk);
    to_position += std::int64_t(chunk);
    size -= std::int64_t(chunk);
  }
  return CopyResult::kCopied;
}

bool ReadArchiveDirectory(std::FILE* file, ArchiveDirectory* directory, std::string* error) {
  auto fail = [error](const std::string& text) {
    if (error != nullptr) *error = text;
    return false;
  };
  // Clearing first means a failed read leaves no entries, although header and file_size may hold
  // partial values.
  directory->entries.clear();
  // The header is read from offset 0 wherever the caller left the stream.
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
  // TableEnd is computed in 64 bits, e.g. 1,000,000 entries end at 260 + 92,000,000. Checking it
  // before allocating stops a corrupt count from demanding more memory than the file holds.
  if (TableEnd(count) > directory->file_size) {
    return fail("its table of " + std::to_string(count) + " entries runs past the end of the file");
  }

  // The count is bounded by the file size now, so the table fits in memory
  // whenever the file does; read it in one pass.
  std::vector<unsigned char> table(std::size_t(count) * kArchiveEntrySize);
  if (!ReadExact(file, table.data(), table.size())) return fail("its table cannot be read");
  directory->entries.resize(std::size_t(count));
  for (std::size_t i = 0; i < directory->entries.size(); ++i) {
    // Entry i is decoded from byte i * 92 of the table.
    DecodeEntry(table.data() + i * kArchiveEntrySize, &directory->entries[i]);
  }
  return true;
}

}  // namespace kestrum
