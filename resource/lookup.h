// Turns a media file name into a byte stream: from the open archive, or a
// loose file under the media directory, with the file's media type.
//
// One current stream serves every lookup, and the main and playlist threads
// both look up, so every open-size-read sequence runs under ResourceLock:
//
//   ResourceLock lock;
//   std::int32_t type = MEDIA_NONE;
//   std::FILE* stream = OpenResource(name, &type);
//   long size = ResourceSize(name);
//   ... read `size` bytes from `stream`; never close it ...
//
// LoadResource does the whole sequence in one call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "resource/archive.h"

namespace kestrum {

// Remembers archive use and the archive's file name for the next open.
void SetArchiveUse(bool use_archive, const char* archive_name);

// Makes `directory` the media directory (text as given: ".\" or "media\";
// a backslash separates directories when a file is opened). With archive
// use off this is loose mode and succeeds at once; otherwise it opens
// directory + archive name (an absolute archive name is taken as it is) and
// reads its table. Failure leaves no entries, so every later lookup finds
// nothing. A damaged archive is refused whole, or entry by entry, with a log
// line.
bool OpenArchive(const char* directory);
// SetArchiveUse and OpenArchive in one step.
bool OpenArchive(const char* directory, const char* archive_name, bool use_archive);
// The engine's own kestrum.res (game folder first, then beside the program),
// with archive use forced on and the directory ".\".
bool OpenEngineArchive();
// Makes an open stream the archive, read and checked as OpenArchive reads
// the file it opens, with archive use on; the media directory stays as it
// is. Any seekable stream serves: a file, or bytes in memory (fmemopen). The
// lookup owns the stream from here on: CloseArchive closes it, and a refused
// one is closed at once. `label` names it in log lines.
bool OpenArchiveStream(std::FILE* stream, const char* label);
// Frees the table and closes the current stream (the archive or the last
// loose file). Safe to call when nothing is open.
void CloseArchive();

// Holds the lookup for one thread for a whole open-size-read sequence.
// Re-entrant on the same thread. It is a leaf lock: take no other lock
// (not even the media lock) while holding it.
class ResourceLock {
 public:
  ResourceLock();
  ~ResourceLock();
  ResourceLock(const ResourceLock&) = delete;
  ResourceLock& operator=(const ResourceLock&) = delete;
};

// The current stream positioned at the resource's first byte, or nullptr.
// Archive mode: the first entry of exactly that name, type from the entry;
// not found gives nullptr and, when asked, the type the name implies. Loose
// mode: media directory + name, type from that path, only if it names a
// regular file; the previous loose file is closed first. A type that nothing implies leaves *media_type unchanged.
std::FILE* OpenResource(const char* name, std::int32_t* media_type);

// Archive mode: the entry's size with the stream at its data, or 0 (stream
// unmoved) for an absent name. Loose mode: the size of the file the last
// OpenResource opened, stream rewound to its start; 0 when none is open.
long ResourceSize(const char* name);

// Under the lock: open, size and read the whole resource into `bytes`.
// False (with `bytes` emptied) when it is absent or cannot be read whole.
bool LoadResource(const char* name, std::vector<unsigned char>* bytes,
                  std::int32_t* media_type = nullptr);

// Whether lookups go to an archive, and how many entries it serves.
bool ArchiveInUse();
int ArchiveEntryCount();

}  // namespace kestrum
