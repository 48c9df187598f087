// The in-place merge: every source file is appended to the target and its
// entry written at the matching or next free table slot; the entries follow
// their data and the header goes last, so an interrupted merge leaves the
// target readable.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <limits>
#include <new>

#include "resource/archive.h"
#include "tools/respack/respack.h"

namespace kestrum::respack {

int Fail(const char* format, ...) {
  std::fflush(stdout);
  std::fputs("respack: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  return kExitFailure;
}

namespace {

constexpr std::int64_t kLargestArchive = std::numeric_limits<std::int32_t>::max();

// Loads and checks a whole archive table; entries the reader would refuse
// stop the merge before anything is written.
bool LoadArchive(std::FILE* file, const char* name, ArchiveDirectory* directory) {
  std::string error;
  try {
    if (!ReadArchiveDirectory(file, directory, &error)) {
      Fail("%s is not a usable archive: %s", name, error.c_str());
      return false;
    }
  } catch (const std::bad_alloc&) {
    Fail("not enough memory for the table of %s", name);
    return false;
  }
  for (std::size_t i = 0; i < directory->entries.size(); ++i) {
    if (!CheckEntry(directory->entries[i], directory->file_size, &error)) {
      Fail("entry %zu of %s is damaged: %s", i, name, error.c_str());
      return false;
    }
  }
  return true;
}

int FindName(const ArchiveDirectory& directory, const char* name) {
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    if (std::strcmp(directory.entries[i].name, name) == 0) return int(i);
  }
  return -1;
}

bool WriteEntryAt(std::FILE* target, std::int64_t slot, const ArchiveEntry& entry) {
  unsigned char bytes[kArchiveEntrySize];
  EncodeEntry(entry, bytes);
  return SeekTo(target, TableEnd(slot)) && WriteExact(target, bytes, sizeof bytes);
}

bool OverlapsRange(const ArchiveEntry& entry, std::int64_t begin, std::int64_t end) {
  return entry.size > 0 && entry.offset < end && std::int64_t(entry.offset) + entry.size > begin;
}

}  // namespace

int Merge(const char* target_name, const char* source_name) {
  std::printf("Opening %s...\n", target_name);
  FilePtr target(std::fopen(target_name, "r+b"));
  if (target == nullptr) {
    // A failure, so the status says so and build scripts stop here.
    std::printf("Error opening %s!\n", target_name);
    return kExitFailure;
  }
  std::printf("Opening %s...\n", source_name);
  FilePtr source(std::fopen(source_name, "rb"));
  if (source == nullptr) {
    std::printf("Error opening %s!\n", source_name);
    return kExitFailure;
  }

  std::printf("Loading %s...\n", target_name);
  std::printf("Loading %s...\n", source_name);
  ArchiveDirectory to;
  ArchiveDirectory from;
  if (!LoadArchive(target.get(), target_name, &to)) return kExitFailure;
  if (!LoadArchive(source.get(), source_name, &from)) return kExitFailure;
  std::printf("Indexing %d files in %s...\n", to.header.count, target_name);
  std::printf("Indexing %d files in %s...\n", from.header.count, source_name);

  // Slots are matched against the target's table as loaded, so a name the
  // source holds twice is added twice.
  std::int32_t count = to.header.count;
  std::int64_t total = count;
  std::vector<std::int64_t> slots;
  std::int64_t incoming = 0;
  try {
    slots.reserve(from.entries.size());
    for (const ArchiveEntry& entry : from.entries) {
      int found = FindName(to, entry.name);
      slots.push_back(found >= 0 ? found : total++);
      incoming += entry.size;
    }
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory to plan the merge");
  }

  // Added slots grow the table over whatever follows it. Data still in use
  // there moves to the end of the file first, so no stored file is damaged.
  std::int64_t table_end = TableEnd(count);
  std::int64_t grown_end = TableEnd(total);
  std::int64_t end = to.file_size;
  std::int64_t moving = 0;
  for (const ArchiveEntry& entry : to.entries) {
    if (OverlapsRange(entry, table_end, grown_end)) moving += entry.size;
  }
  if (std::max(end, grown_end) + moving + incoming > kLargestArchive) {
    return Fail("%s would grow past the 2 GiB that archive offsets can address", target_name);
  }

  std::vector<unsigned char> buffer;
  auto report_copy = [&](CopyResult result, const char* read_name) {
    if (result == CopyResult::kReadFailed) {
      return Fail("cannot read %s: %s", read_name, std::strerror(errno));
    }
    return Fail("cannot write %s: %s", target_name, std::strerror(errno));
  };
  try {
    buffer.resize(std::size_t(1) << 20);
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory for the copy buffer");
  }

  if (end < grown_end) {
    // The table will reach past the end of the file: extend it with zeros
    // so that appended data lands after the last slot.
    std::fill(buffer.begin(), buffer.end(), 0);
    if (!SeekTo(target.get(), end)) {
      return Fail("cannot write %s: %s", target_name, std::strerror(errno));
    }
    while (end < grown_end) {
      std::size_t chunk = std::size_t(std::min<std::int64_t>(grown_end - end, buffer.size()));
      if (!WriteExact(target.get(), buffer.data(), chunk)) {
        return Fail("cannot write %s: %s", target_name, std::strerror(errno));
      }
      end += std::int64_t(chunk);
    }
  }
  for (std::size_t i = 0; i < to.entries.size(); ++i) {
    ArchiveEntry moved = to.entries[i];
    if (!OverlapsRange(moved, table_end, grown_end)) continue;
    CopyResult result =
        CopyRange(target.get(), moved.offset, target.get(), end, moved.size, &buffer);
    if (result != CopyResult::kCopied) return report_copy(result, target_name);
    moved.offset = std::int32_t(end);
    to.entries[i] = moved;
    if (std::fflush(target.get()) != 0 || !WriteEntryAt(target.get(), std::int64_t(i), moved)) {
      return Fail("cannot write %s: %s", target_name, std::strerror(errno));
    }
    end += moved.size;
  }

  // Entries are written in one pass once all the data they point at is in
  // place: an interruption before that leaves the archive as it was, one
  // after it leaves only the new count unwritten.
  std::vector<ArchiveEntry> table;
  try {
    table = to.entries;
    table.resize(std::size_t(total));
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory for the table of %s", target_name);
  }
  for (std::size_t i = 0; i < from.entries.size(); ++i) {
    const ArchiveEntry& incoming_entry = from.entries[i];
    std::printf(slots[i] < count ? "Updating %s...\n" : "Adding %s...\n", incoming_entry.name);
    ArchiveEntry& written = table[std::size_t(slots[i])];
    written = incoming_entry;
    written.offset = std::int32_t(end);
    CopyResult result = CopyRange(source.get(), incoming_entry.offset, target.get(), end,
                                  incoming_entry.size, &buffer);
    if (result != CopyResult::kCopied) return report_copy(result, source_name);
    end += written.size;
  }
  if (!from.entries.empty()) {
    std::vector<unsigned char> bytes(table.size() * kArchiveEntrySize);
    for (std::size_t i = 0; i < table.size(); ++i) {
      EncodeEntry(table[i], bytes.data() + i * kArchiveEntrySize);
    }
    if (std::fflush(target.get()) != 0 || !SeekTo(target.get(), kArchiveHeaderSize) ||
        !WriteExact(target.get(), bytes.data(), bytes.size())) {
      return Fail("cannot write %s: %s", target_name, std::strerror(errno));
    }
  }

  std::printf("Updating main header...\n");
  std::printf("Total files: %d\n", int(total));
  to.header.count = std::int32_t(total);
  unsigned char header[kArchiveHeaderSize];
  EncodeHeader(to.header, header);
  if (std::fflush(target.get()) != 0 || !SeekTo(target.get(), 0) ||
      !WriteExact(target.get(), header, sizeof header)) {
    return Fail("cannot write %s: %s", target_name, std::strerror(errno));
  }

  std::printf("Freeing memory...\n");
  source.reset();
  if (std::fclose(target.release()) != 0) {
    return Fail("cannot write %s: %s", target_name, std::strerror(errno));
  }
  std::printf("Succesful!\n");
  return kExitOk;
}

}  // namespace kestrum::respack
