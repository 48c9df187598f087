// A new archive in canonical layout: header, table, then every file's bytes
// in table order with no gaps. Reserved bytes and the bytes after each name
// are zero, so the same inputs always give the same archive.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <set>
#include <system_error>

#include "engine/base/text.h"
#include "resource/archive.h"
#include "tools/respack/respack.h"

namespace kestrum::respack {

namespace {

namespace fs = std::filesystem;

// One file to pack: `name` is what the table stores and `path` is what gets opened.
struct Input {
  std::string name;  // as stored
  std::string path;  // where it is read from
  // Stays zero until CheckInputs fills it from stat. WriteArchive then copies exactly this many
  // bytes and places the next file right after them.
  std::int64_t size = 0;
};

// Every regular file below `folder`, named relative to it with '/' between
// folders, in byte order of the names.
bool CollectFolder(const std::string& folder, const std::string& skip,
                   std::vector<Input>* inputs) {
  std::error_code error;
  // The error_code forms report failures through `error` instead of throwing, so an unreadable
  // folder becomes a message and a false return.
  fs::recursive_directory_iterator it(folder, error);
  if (error) {
    Fail("cannot read folder %s: %s", folder.c_str(), error.message().c_str());
    return false;
  }
  // A failed step sets `error` and ends the walk. The check after the loop reports it, so a
  // partial walk never counts as a full one.
  for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) break;
    std::error_code ignored;
    // Entries whose type cannot be read count as not regular and are skipped without a message.
    if (!it->is_regular_file(ignored)) continue;
    // The archive being written may lie in the folder it packs.
    if (fs::equivalent(it->path(), skip, ignored)) continue;
    // generic_string gives '/' separators: with folder "art" and file art/ui/a.tga the stored name
    // is "ui/a.tga".
    inputs->push_back({it->path().lexically_relative(folder).generic_string(),
                       it->path().string(), 0});
  }
  if (error) {
    Fail("cannot read folder %s: %s", folder.c_str(), error.message().c_str());
    return false;
  }
  // Sorting by std::string comparison makes the order independent of the order the directory walk
  // returns, which keeps output repeatable.
  std::sort(inputs->begin(), inputs->end(),
            [](const Input& a, const Input& b) { return a.name < b.name; });
  return true;
}

// Validates every input and stops at the first bad one. Reaching the end also means every size is
// filled in.
bool CheckInputs(std::vector<Input>* inputs) {
  std::set<std::string> seen;
  for (Input& input : *inputs) {
    const char* name = input.name.c_str();
    if (input.name.empty()) {
      Fail("an empty name cannot be stored");
      return false;
    }
    // One byte of the name field is kept for the terminating zero, so the longest name is one less
    // than the field.
    if (input.name.size() >= kArchiveNameSize) {
      Fail("%s: names are limited to %zu characters", name, kArchiveNameSize - 1);
      return false;
    }
    if (!seen.insert(input.name).second) {
      // Lookups take the first entry of a name, so a second is unreachable.
      Fail("%s is given twice", name);
      return false;
    }
    struct stat info;
    // stat follows symbolic links, so a link to a regular file is accepted and its target's size
    // is used.
    if (stat(input.path.c_str(), &info) != 0) {
      Fail("cannot open %s: %s", input.path.c_str(), std::strerror(errno));
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      Fail("%s is not a file", input.path.c_str());
      return false;
    }
    // The size is fixed here. If the file shrinks before copying, CopyRange reports a failed read.
    input.size = info.st_size;
  }
  return true;
}

bool WriteArchive(std::FILE* out, const std::vector<Input>& inputs) {
  // The first file starts right after the table, and each later offset is the running sum. With
  // sizes 10 and 5 and table end T, offsets are T and T+10 and the total is T+15.
  std::int64_t offset = TableEnd(std::int64_t(inputs.size()));
  std::int64_t total = offset;
  for (const Input& input : inputs) total += input.size;
  // Checked before anything is written, so the 32-bit casts of offsets and sizes below cannot
  // truncate.
  if (total > std::numeric_limits<std::int32_t>::max()) {
    Fail("the archive would exceed the 2 GiB that archive offsets can address");
    return false;
  }

  ArchiveHeader header{};
  header.count = std::int32_t(inputs.size());
  // The buffer covers the header and all entries and starts zeroed, and is written in one call.
  std::vector<unsigned char> head(std::size_t(TableEnd(header.count)), 0);
  EncodeHeader(header, head.data());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    ArchiveEntry entry{};
    CopyText(entry.name, inputs[i].name.c_str());
    entry.type = MediaTypeOfName(entry.name);
    entry.offset = std::int32_t(offset);
    entry.size = std::int32_t(inputs[i].size);
    EncodeEntry(entry, head.data() + kArchiveHeaderSize + i * kArchiveEntrySize);
    offset += inputs[i].size;
  }
  if (!WriteExact(out, head.data(), head.size())) {
    Fail("cannot write the archive: %s", std::strerror(errno));
    return false;
  }

  // A single 1 MiB buffer is reused for every file.
  std::vector<unsigned char> buffer(std::size_t(1) << 20);
  // Tracks the next write position; it matches each entry's offset because both start at the table
  // end and grow by the same sizes.
  std::int64_t position = std::int64_t(head.size());
  for (const Input& input : inputs) {
    std::printf("Adding %s...\n", input.name.c_str());
    FilePtr in(std::fopen(input.path.c_str(), "rb"));
    if (in == nullptr) {
      Fail("cannot open %s: %s", input.path.c_str(), std::strerror(errno));
      return false;
    }
    switch (CopyRange(in.get(), 0, out, position, input.size, &buffer)) {
      case CopyResult::kCopied: break;
      case CopyResult::kReadFailed:
        Fail("cannot read %s whole (changed while packing?)", input.path.c_str());
        return false;
      case CopyResult::kWriteFailed:
        Fail("cannot write the archive: %s", std::strerror(errno));
        return false;
    }
    position += input.size;
  }
  return true;
}

}  // namespace

int Create(const std::string& archive, const std::string& from,
           const std::vector<std::string>& names) {
  std::vector<Input> inputs;
  try {
    // The folder is walked only when --from is given without names. Otherwise each name is joined
    // to the folder: from "art" and name "ui/a.tga" read art/ui/a.tga.
    if (!from.empty() && names.empty()) {
      if (!CollectFolder(from, archive, &inputs)) return kExitFailure;
    } else {
      for (const std::string& name : names) {
        inputs.push_back({name, from.empty() ? name : from + "/" + name, 0});
      }
    }
    if (!CheckInputs(&inputs)) return kExitFailure;

    std::printf("Creating %s...\n", archive.c_str());
    // Written beside the archive and renamed over it only when complete, so
    // a failed build never leaves half an archive under the real name.
    std::string temporary = archive + ".XXXXXX";
    // mkstemp fills in the X's in place and creates the file with mode 0600.
    int fd = mkstemp(temporary.data());
    if (fd < 0) return Fail("cannot create %s: %s", archive.c_str(), std::strerror(errno));
    // The umask can only be read by setting it, so it is restored at once. The file then gets the
    // mode fopen would give: with mask 022, 0644.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    // Once fdopen succeeds the stream owns `fd`. On failure the descriptor is still open and is
    // closed by hand.
    FilePtr out(fdopen(fd, "wb"));
    if (out == nullptr) {
      close(fd);
      unlink(temporary.c_str());
      return Fail("cannot create %s: %s", archive.c_str(), std::strerror(errno));
    }
    bool written = WriteArchive(out.get(), inputs);
    // Closing flushes buffered data, so a write error may first appear here. It is reported only
    // when WriteArchive had not already failed, avoiding a second message.
    if (std::fclose(out.release()) != 0 && written) {
      written = false;
      Fail("cannot write %s: %s", archive.c_str(), std::strerror(errno));
    }
    if (!written) {
      unlink(temporary.c_str());
      return kExitFailure;
    }
    // Renaming replaces any existing archive of that name in one step.
    if (std::rename(temporary.c_str(), archive.c_str()) != 0) {
      unlink(temporary.c_str());
      return Fail("cannot create %s: %s", archive.c_str(), std::strerror(errno));
    }
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
  std::printf("Total files: %d\n", int(inputs.size()));
  std::printf("Succesful!\n");
  return kExitOk;
}

}  // namespace kestrum::respack
