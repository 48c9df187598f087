// Fuzz target: the archive reader and the resource lookup over an archive in
// memory. Every name in the table (and names it lacks) is looked up; what the
// lookup serves must be exactly the bytes and type of the first sound entry
// of that name, and a name with no sound entry must give nothing.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "resource/archive.h"
#include "resource/lookup.h"

namespace {

using namespace kestrum;
using kestrum::fuzz::Broken;

constexpr std::size_t kMostNamesTried = 64;

// The first entry of that name the lookup would serve, or null.
const ArchiveEntry* FirstSound(const ArchiveDirectory& directory, const std::string& name) {
  for (const ArchiveEntry& entry : directory.entries) {
    if (CheckEntry(entry, directory.file_size, nullptr) && name == entry.name) return &entry;
  }
  return nullptr;
}

void LookUp(const std::uint8_t* data, const ArchiveDirectory* directory, const std::string& name) {
  std::vector<unsigned char> bytes;
  std::int32_t type = -1;
  bool found = LoadResource(name.c_str(), &bytes, &type);
  const ArchiveEntry* expected = directory != nullptr ? FirstSound(*directory, name) : nullptr;
  if (expected == nullptr) {
    if (found) Broken("'%s' served with no sound entry of that name", name.c_str());
    return;
  }
  if (!found) Broken("'%s' not served", name.c_str());
  if (type != expected->type)
    Broken("'%s' served as type %d, not %d", name.c_str(), type, expected->type);
  if (bytes.size() != std::size_t(expected->size) ||
      (!bytes.empty() && std::memcmp(bytes.data(), data + expected->offset, bytes.size()) != 0))
    Broken("'%s' served with the wrong bytes", name.c_str());

  // The two-step form callers use serves the same.
  ResourceLock lock;
  std::FILE* stream = OpenResource(name.c_str(), nullptr);
  if (stream == nullptr || ResourceSize(name.c_str()) != expected->size)
    Broken("'%s' opened or measured differently", name.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // What the table says, read on a stream of its own as the oracle.
  ArchiveDirectory directory;
  std::FILE* own = kestrum::fuzz::OpenBytes(data, size);
  bool readable = ReadArchiveDirectory(own, &directory, nullptr);
  std::fclose(own);

  bool opened = OpenArchiveStream(kestrum::fuzz::OpenBytes(data, size), "fuzz.res");
  if (opened != readable)
    Broken("the lookup %s an archive the reader %s", opened ? "took" : "refused",
           readable ? "reads" : "refuses");
  const ArchiveDirectory* table = opened ? &directory : nullptr;

  std::vector<std::string> names = {"", "absent.jpg"};
  for (const ArchiveEntry& entry : directory.entries) {
    if (names.size() >= kMostNamesTried) break;
    // An unterminated name is tried cut at the field's end.
    names.emplace_back(entry.name, strnlen(entry.name, sizeof entry.name));
  }
  for (const std::string& name : names) LookUp(data, table, name);
  CloseArchive();
  return 0;
}
