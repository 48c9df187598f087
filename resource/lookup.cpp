#include "resource/lookup.h"

#include <sys/stat.h>

#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "engine/base/engine_files.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace kestrum {

namespace {

// Longest path formed from the media directory and a name.
constexpr std::size_t kMaxPath = 511;

struct Lookup {
  bool use_archive = false;
  std::string archive_name;
  char media_directory[256] = "";
  std::FILE* stream = nullptr;
  std::vector<ArchiveEntry> entries;
};

// Recursive so that the operations below can lock for themselves while a
// caller holds the lock for its whole sequence.
std::recursive_mutex g_lock;
// Opened and closed by the main thread; read by the channel loads of the
// main and playlist threads; always under g_lock.
Lookup g_lookup;

// directory + name with no separator added, as the file system wants it:
// on POSIX every backslash becomes a slash. Empty when it is too long.
std::string FormPath(const char* directory, const char* name) {
  std::string path = directory;
  path += name;
  if (path.size() > kMaxPath) return {};
#ifndef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
  return path;
}

void CloseStream() {
  if (g_lookup.stream != nullptr) std::fclose(g_lookup.stream);
  g_lookup.stream = nullptr;
}

const ArchiveEntry* FindEntry(const char* name) {
  for (const ArchiveEntry& entry : g_lookup.entries) {
    if (std::strcmp(entry.name, name) == 0) return &entry;
  }
  return nullptr;
}

// Reads the table of the archive open as `file` into the lookup, keeping the
// entries that are sound; the file becomes the current stream, or is closed
// when the archive is refused.
bool AdoptDirectory(std::FILE* file, const char* label) {
  ArchiveDirectory directory;
  std::string error;
  bool read = false;
  try {
    read = ReadArchiveDirectory(file, &directory, &error);
  } catch (const std::bad_alloc&) {
    error = "its table does not fit in memory";
  }
  if (!read) {
    Log(LOG_RESOURCE, "ERROR | OpenArchive : %s refused, %s", label, error.c_str());
    std::fclose(file);
    return false;
  }
  g_lookup.entries.reserve(directory.entries.size());
  for (std::size_t i = 0; i < directory.entries.size(); ++i) {
    const ArchiveEntry& entry = directory.entries[i];
    std::string why;
    if (CheckEntry(entry, directory.file_size, &why)) {
      g_lookup.entries.push_back(entry);
    } else {
      Log(LOG_RESOURCE, "ERROR | OpenArchive : entry %zu of %s refused, %s", i, label,
          why.c_str());
    }
  }
  g_lookup.stream = file;
  return true;
}

bool LoadDirectory(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    Log(LOG_RESOURCE, "WARNING | OpenArchive : cannot open %s", path.c_str());
    return false;
  }
  return AdoptDirectory(file, path.c_str());
}

}  // namespace

ResourceLock::ResourceLock() { g_lock.lock(); }
ResourceLock::~ResourceLock() { g_lock.unlock(); }

void SetArchiveUse(bool use_archive, const char* archive_name) {
  ResourceLock lock;
  g_lookup.use_archive = use_archive;
  g_lookup.archive_name = archive_name != nullptr ? archive_name : "";
}

bool OpenArchive(const char* directory) {
  ResourceLock lock;
  // A second open replaces whatever the first left open.
  CloseStream();
  g_lookup.entries.clear();
  if (directory == nullptr) directory = "";
  if (!CopyText(g_lookup.media_directory, directory)) {
    Log(LOG_RESOURCE, "ERROR | OpenArchive : media directory too long: %.64s...", directory);
    g_lookup.media_directory[0] = '\0';
    return false;
  }
  if (!g_lookup.use_archive) return true;

  const std::string& name = g_lookup.archive_name;
  std::string path = !name.empty() && name[0] == '/' ? FormPath("", name.c_str())
                                                      : FormPath(directory, name.c_str());
  if (path.empty()) {
    Log(LOG_RESOURCE, "ERROR | OpenArchive : archive path too long: %s", name.c_str());
    return false;
  }
  return LoadDirectory(path);
}

bool OpenArchive(const char* directory, const char* archive_name, bool use_archive) {
  ResourceLock lock;
  SetArchiveUse(use_archive, archive_name);
  return OpenArchive(directory);
}

bool OpenArchiveStream(std::FILE* stream, const char* label) {
  ResourceLock lock;
  CloseStream();
  g_lookup.entries.clear();
  if (label == nullptr) label = "";
  g_lookup.use_archive = true;
  g_lookup.archive_name = label;
  if (stream == nullptr) return false;
  return AdoptDirectory(stream, label);
}

bool OpenEngineArchive() {
  std::string path = FindEngineFile("kestrum.res");
  return OpenArchive(".\\", path.c_str(), true);
}

void CloseArchive() {
  ResourceLock lock;
  g_lookup.entries.clear();
  g_lookup.entries.shrink_to_fit();
  CloseStream();
}

std::FILE* OpenResource(const char* name, std::int32_t* media_type) {
  ResourceLock lock;
  if (name == nullptr) name = "";
  if (g_lookup.use_archive) {
    const ArchiveEntry* entry = FindEntry(name);
    if (entry == nullptr || g_lookup.stream == nullptr) {
      std::int32_t implied = MediaTypeOfName(name);
      if (media_type != nullptr && implied != MEDIA_NONE) *media_type = implied;
      return nullptr;
    }
    if (media_type != nullptr) *media_type = entry->type;
    if (!SeekTo(g_lookup.stream, entry->offset)) return nullptr;
    return g_lookup.stream;
  }

  CloseStream();
  std::string path = FormPath(g_lookup.media_directory, name);
  if (path.empty()) {
    Log(LOG_RESOURCE, "ERROR | OpenResource : path too long: %.64s...", name);
    return nullptr;
  }
  // The type comes from the path as written (before separators change).
  std::string written = std::string(g_lookup.media_directory) + name;
  std::int32_t implied = MediaTypeOfName(written.c_str());
  if (media_type != nullptr && implied != MEDIA_NONE) *media_type = implied;
  // Only a regular file is a resource: a folder opens and measures as a
  // huge size on Linux, and a device or pipe has no size or never ends.
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return nullptr;
  g_lookup.stream = std::fopen(path.c_str(), "rb");
  return g_lookup.stream;
}

long ResourceSize(const char* name) {
  ResourceLock lock;
  if (name == nullptr) name = "";
  if (g_lookup.use_archive) {
    const ArchiveEntry* entry = FindEntry(name);
    if (entry == nullptr || g_lookup.stream == nullptr) return 0;
    if (!SeekTo(g_lookup.stream, entry->offset)) return 0;
    return entry->size;
  }
  if (g_lookup.stream == nullptr) return 0;
  if (std::fseek(g_lookup.stream, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(g_lookup.stream);
  std::rewind(g_lookup.stream);
  return size < 0 ? 0 : size;
}

bool LoadResource(const char* name, std::vector<unsigned char>* bytes, std::int32_t* media_type) {
  ResourceLock lock;
  bytes->clear();
  if (name == nullptr) name = "";
  std::FILE* stream = OpenResource(name, media_type);
  if (stream == nullptr) return false;
  long size = ResourceSize(name);
  try {
    bytes->resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    Log(LOG_RESOURCE, "ERROR | LoadResource : %s (%ld bytes) does not fit in memory", name, size);
    return false;
  }
  if (!ReadExact(stream, bytes->data(), bytes->size())) {
    Log(LOG_RESOURCE, "ERROR | LoadResource : %s cannot be read whole", name);
    bytes->clear();
    return false;
  }
  return true;
}

bool ArchiveInUse() {
  ResourceLock lock;
  return g_lookup.use_archive;
}

int ArchiveEntryCount() {
  ResourceLock lock;
  return int(g_lookup.entries.size());
}

}  // namespace kestrum
