/*
 * Reads and writes the saved-game slot files, whose names come from the slot number. ReadSlotFile
 * loads a whole file in 64 KiB chunks up to a size cap, while ReadSlotDescription reads only its
 * leading label. WriteSlotFile writes to a ".tmp" file beside the slot, flushes and syncs it, then
 * renames it over the slot. Failures fill `problem` through Reason, which reads errno, so it has
 * to be called right after the failing call.
 */
#include "engine/persist/slot_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unistd.h>

#include "engine/base/text.h"

namespace kestrum {

namespace {

// Lets unique_ptr close the file on every return path of the readers.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Takes errno as it is now; another library call made first could change it.
std::string Reason(const char* what, const std::string& name) {
  return std::string(what) + " " + name + " (" + std::strerror(errno) + ")";
}

}  // namespace

bool IsSlot(int slot) { return slot >= 0 && slot < kSlotFiles; }

std::string SlotFileName(int slot) {
  char name[32];
  // Pads the number to three digits: slot 7 takes "00" and gives "kestrum.007", slot 23 takes "0"
  // and gives "kestrum.023".
  std::snprintf(name, sizeof name, "kestrum.%s%d", slot < 10 ? "00" : "0", slot);
  return name;
}

// `bytes` is emptied first; on Failed it may still hold the part read so far.
SlotRead ReadSlotFile(int slot, std::vector<unsigned char>& bytes, std::string& problem) {
  bytes.clear();
  const std::string name = SlotFileName(slot);
  File file(std::fopen(name.c_str(), "rb"));
  if (!file) return SlotRead::Missing;
  unsigned char chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
    // Checked before appending, so `bytes` never grows past kMaxSaveFileSize; a file of exactly
    // that size is accepted.
    if (bytes.size() + got > kMaxSaveFileSize) {
      problem = name + " is larger than any saved game";
      return SlotRead::Failed;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  // fread returns 0 both at end of file and on error; only ferror tells the two apart.
  if (std::ferror(file.get())) {
    problem = Reason("cannot read", name);
    return SlotRead::Failed;
  }
  return SlotRead::Read;
}

bool ReadSlotDescription(int slot, char* description, std::size_t size) {
  if (!IsSlot(slot)) return false;
  File file(std::fopen(SlotFileName(slot).c_str(), "rb"));
  if (!file) return false;
  char label[80] = {};
  // At most 79 bytes are read, so the terminator always fits; a shorter or empty file gives a
  // shorter or empty label and still returns true.
  const std::size_t got = std::fread(label, 1, sizeof label - 1, file.get());
  label[got] = '\0';
  CopyText(description, size, label);
  return true;
}

bool WriteSlotFile(int slot, const std::vector<unsigned char>& bytes, std::string& problem) {
  const std::string name = SlotFileName(slot);
  const std::string temporary = name + ".tmp";
  // A raw FILE* rather than File, because the result of fclose is checked below.
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    problem = Reason("cannot create", temporary);
    return false;
  }
  // On the disk before it replaces the slot, so a crash leaves one whole file.
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                 fsync(fileno(file)) == 0;
  if (!written) problem = Reason("cannot write", temporary);
  // fclose runs on every path, but its failure is reported only when nothing failed before, so the
  // first reason is kept.
  if (std::fclose(file) != 0 && written) {
    written = false;
    problem = Reason("cannot write", temporary);
  }
  // rename replaces an existing slot file in one step, so the slot holds either the old game or
  // the new one.
  if (written && std::rename(temporary.c_str(), name.c_str()) != 0) {
    written = false;
    problem = Reason("cannot replace", name);
  }
  // Any failure removes the temporary file, and the slot file was never touched.
  if (!written) std::remove(temporary.c_str());
  return written;
}

}  // namespace kestrum
