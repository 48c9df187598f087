// Reading archives for people and build scripts: listing and extracting.
// Damaged entries are reported and skipped, never followed.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <set>
#include <system_error>

#include "resource/archive.h"
#include "tools/respack/respack.h"

namespace kestrum::respack {

namespace {

namespace fs = std::filesystem;

// Opens and loads an archive; on failure the reason is already reported.
FilePtr OpenArchive(const std::string& name, ArchiveDirectory* directory) {
  FilePtr file(std::fopen(name.c_str(), "rb"));
  if (file == nullptr) {
    Fail("cannot open %s: %s", name.c_str(), std::strerror(errno));
    return nullptr;
  }
  std::string error;
  try {
    if (!ReadArchiveDirectory(file.get(), directory, &error)) {
      Fail("%s is not a usable archive: %s", name.c_str(), error.c_str());
      return nullptr;
    }
  } catch (const std::bad_alloc&) {
    Fail("not enough memory for the table of %s", name.c_str());
    return nullptr;
  }
  return file;
}

// Whether entry `i` can be followed; reports it on standard error if not.
bool Sound(const ArchiveDirectory& directory, std::size_t i, const std::string& archive) {
  std::string why;
  if (CheckEntry(directory.entries[i], directory.file_size, &why)) return true;
  Fail("entry %zu of %s skipped: %s", i, archive.c_str(), why.c_str());
  return false;
}

// Where an entry name goes below `folder`: a backslash separates folders as
// it does for loose files. Names that would leave the folder are refused.
bool OutputPath(const std::string& folder, const char* name, fs::path* path) {
  std::string relative = name;
  for (char& c : relative) {
    if (c == '\\') c = '/';
  }
  fs::path parts(relative);
  if (relative.empty() || parts.is_absolute()) return false;
  for (const fs::path& part : parts) {
    if (part == ".." || part == "." || part.empty()) return false;
  }
  if (relative.back() == '/') return false;
  *path = fs::path(folder) / parts;
  return true;
}

bool ExtractEntry(std::FILE* archive, const ArchiveEntry& entry, const std::string& folder,
                  std::vector<unsigned char>* buffer) {
  fs::path path;
  if (!OutputPath(folder, entry.name, &path)) {
    Fail("%s: the name would leave the folder it is extracted to; skipped", entry.name);
    return false;
  }
  std::printf("Extracting %s...\n", entry.name);
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) {
    Fail("cannot create folder %s: %s", path.parent_path().c_str(), error.message().c_str());
    return false;
  }
  FilePtr out(std::fopen(path.c_str(), "wb"));
  if (out == nullptr) {
    Fail("cannot create %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  CopyResult result = CopyRange(archive, entry.offset, out.get(), 0, entry.size, buffer);
  bool closed = std::fclose(out.release()) == 0;
  if (result == CopyResult::kReadFailed) {
    Fail("cannot read %s from the archive", entry.name);
    return false;
  }
  if (result == CopyResult::kWriteFailed || !closed) {
    Fail("cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

// A name as a terminal can show it: bytes outside printable ASCII escaped.
std::string Printable(const char* name) {
  std::string text;
  for (const char* p = name; *p != '\0'; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      text += char(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      text += escaped;
    }
  }
  return text;
}

}  // namespace

int List(const std::string& archive) {
  ArchiveDirectory directory;
  FilePtr file = OpenArchive(archive, &directory);
  if (file == nullptr) return kExitFailure;
  int status = kExitOk;
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    if (!Sound(directory, i, archive)) {
      status = kExitFailure;
      continue;
    }
    const ArchiveEntry& entry = directory.entries[i];
    std::printf("%s\t%d\t%d\t%d\n", Printable(entry.name).c_str(), entry.type, entry.offset,
                entry.size);
  }
  return status;
}

int Extract(const std::string& archive, const std::string& to,
            const std::vector<std::string>& names) {
  ArchiveDirectory directory;
  FilePtr file = OpenArchive(archive, &directory);
  if (file == nullptr) return kExitFailure;
  int status = kExitOk;
  try {
    std::vector<unsigned char> buffer;
    std::set<std::string> wanted(names.begin(), names.end());
    std::set<std::string> done;
    for (std::size_t i = 0; i < directory.entries.size(); ++i) {
      if (!Sound(directory, i, archive)) {
        status = kExitFailure;
        continue;
      }
      const ArchiveEntry& entry = directory.entries[i];
      // As in the engine, the first entry of a name is the one that counts.
      if (!names.empty() && wanted.count(entry.name) == 0) continue;
      if (!done.insert(entry.name).second) continue;
      if (!ExtractEntry(file.get(), entry, to, &buffer)) status = kExitFailure;
    }
    for (const std::string& name : names) {
      if (done.count(name) == 0) {
        Fail("%s is not in %s", name.c_str(), archive.c_str());
        status = kExitFailure;
      }
    }
  } catch (const std::bad_alloc&) {
    return Fail("not enough memory");
  }
  return status;
}

}  // namespace kestrum::respack
