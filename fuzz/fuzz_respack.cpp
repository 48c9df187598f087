// Fuzz target: respack's list, extract and merge on hostile archives. The
// input is two archives, a target and a source (its first four bytes say
// where the second begins). Promises checked:
// - extracting writes nothing outside the folder it extracts to;
// - a merge that reports success leaves an archive whose every entry is
//   sound, whose table maps each source file to its data, and in which no
//   file the target held before (outside its own table) has lost a byte.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "resource/archive.h"
#include "tools/respack/respack.h"

namespace {

namespace fs = std::filesystem;
using namespace kestrum;
using kestrum::fuzz::Broken;

struct Archive {
  std::string bytes;
  ArchiveDirectory directory;
  bool readable = false;
};

Archive Parse(std::string bytes) {
  Archive archive;
  archive.bytes = std::move(bytes);
  std::FILE* stream = kestrum::fuzz::OpenBytes(
      reinterpret_cast<const std::uint8_t*>(archive.bytes.data()), archive.bytes.size());
  archive.readable = ReadArchiveDirectory(stream, &archive.directory, nullptr);
  std::fclose(stream);
  return archive;
}

std::string DataOf(const Archive& archive, const ArchiveEntry& entry) {
  return archive.bytes.substr(std::size_t(entry.offset), std::size_t(entry.size));
}

// The only entries of `folder` are `expected`.
void CheckOnly(const fs::path& folder, const std::vector<std::string>& expected) {
  std::vector<std::string> found;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  if (found != expected) Broken("extracting left %zu things in %s", found.size(), folder.c_str());
}

// The extraction goes three folders deep, so a name climbing out of it
// shows up in one of the folders around it.
void Extract(const std::string& archive, const fs::path& root) {
  const fs::path out = root / "a" / "b" / "out";
  std::error_code error;
  fs::create_directories(out, error);
  respack::Extract(archive, out.string(), {});
  CheckOnly(root, {"a", "in"});
  CheckOnly(root / "a", {"b"});
  CheckOnly(root / "a" / "b", {"out"});
  fs::remove_all(out, error);
}

// Where each source entry lands in the merged table, as the merge assigns
// slots: the target's first entry of that name, else the next new slot.
std::vector<std::int64_t> SlotsOf(const Archive& target, const Archive& source) {
  std::vector<std::int64_t> slots;
  std::int64_t total = target.directory.header.count;
  for (const ArchiveEntry& incoming : source.directory.entries) {
    std::int64_t slot = -1;
    for (std::size_t i = 0; i < target.directory.entries.size() && slot < 0; ++i)
      if (std::strcmp(target.directory.entries[i].name, incoming.name) == 0) slot = std::int64_t(i);
    slots.push_back(slot >= 0 ? slot : total++);
  }
  return slots;
}

void CheckMerged(const Archive& target, const Archive& source, const std::string& merged_file) {
  const Archive merged = Parse(kestrum::fuzz::ReadFile(merged_file));
  if (!merged.readable) Broken("the merged archive cannot be read");
  const std::vector<std::int64_t> slots = SlotsOf(target, source);
  const std::int64_t total = target.directory.header.count +
                             std::count_if(slots.begin(), slots.end(), [&](std::int64_t s) {
                               return s >= target.directory.header.count;
                             });
  if (merged.directory.header.count != total)
    Broken("merged count %d, expected %lld", merged.directory.header.count, (long long)total);
  if (std::memcmp(merged.directory.header.reserved, target.directory.header.reserved,
                  kArchiveReservedSize) != 0)
    Broken("the reserved header bytes changed");
  for (const ArchiveEntry& entry : merged.directory.entries)
    if (!CheckEntry(entry, merged.directory.file_size, nullptr))
      Broken("a merged entry is damaged");

  // The last source entry sent to a slot is the one it holds.
  std::map<std::int64_t, std::size_t> written;
  for (std::size_t i = 0; i < slots.size(); ++i) written[slots[i]] = i;
  const std::int64_t old_table_end = TableEnd(target.directory.header.count);
  for (std::size_t slot = 0; slot < merged.directory.entries.size(); ++slot) {
    const ArchiveEntry& now = merged.directory.entries[slot];
    auto it = written.find(std::int64_t(slot));
    if (it != written.end()) {
      const ArchiveEntry& from = source.directory.entries[it->second];
      if (std::strcmp(now.name, from.name) != 0 || now.type != from.type ||
          DataOf(merged, now) != DataOf(source, from))
        Broken("slot %zu does not hold source entry %zu", slot, it->second);
      continue;
    }
    const ArchiveEntry& before = target.directory.entries[slot];
    if (std::memcmp(now.name, before.name, kArchiveNameSize) != 0 || now.type != before.type)
      Broken("untouched slot %zu changed", slot);
    // Data inside the old header or table is not a stored file's to keep:
    // the merge rewrites those bytes by design.
    if (before.size > 0 && before.offset < old_table_end) continue;
    if (DataOf(merged, now) != DataOf(target, before)) Broken("the data of slot %zu changed", slot);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::size_t split = kestrum::fuzz::LoadU32(data) % (size - 4 + 1);
  const std::string rest(reinterpret_cast<const char*>(data + 4), size - 4);
  const Archive target = Parse(rest.substr(0, split));
  const Archive source = Parse(rest.substr(split));

  const fs::path root = kestrum::fuzz::ScratchFolder();
  const fs::path in = root / "in";
  std::error_code error;
  fs::create_directories(in, error);
  const std::string target_file = (in / "target.res").string();
  const std::string source_file = (in / "source.res").string();
  auto write = [](const std::string& file, const std::string& bytes) {
    if (!kestrum::fuzz::WriteFile(file, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size()))
      Broken("cannot write %s", file.c_str());
  };
  write(target_file, target.bytes);
  write(source_file, source.bytes);

  respack::List(target_file);
  Extract(source_file, root);

  int status = respack::Merge(target_file.c_str(), source_file.c_str());
  const std::string after = kestrum::fuzz::ReadFile(target_file);
  if (status != respack::kExitOk) {
    // A refused merge is refused before anything is written.
    if (after != target.bytes) Broken("a refused merge changed the target");
    return 0;
  }
  if (!target.readable || !source.readable) Broken("merged an archive the reader refuses");
  CheckMerged(target, source, target_file);
  return 0;
}
