// The trailer that lets saved games survive an update of their game. After
// the eighteen sections a saved game names every room, node, zoom, object and
// item the world held when it was saved, with the room, node or zoom each is
// attached to, and carries the whole inventory and the held item (the
// sections store only as many inventory slots as there are items, and no
// held item). Loading maps each saved identifier to the entity of the same
// kind, name and (mapped) parent in the world the script has built now, so
// rooms and items inserted before old ones do not shift the saved state.
//
// Layout (little-endian):
//   magic        4 bytes "KSAV"
//   version      int32, 1
//   count M      int32
//   M entries    kind, id, parent kind, parent id (int32 each), name (48 bytes)
//   held item    int32
//   taken T      int32, then T int32: the inventory slots 1 to T
// Parents: a node or zoom names the first room listing it, an object the
// first node listing it, else the first zoom; parent kind 0 means none.
// Files without a trailer load by identifier, as the sections say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/world/world.h"

namespace kestrum {

class SaveStream;

inline constexpr unsigned char kTrailerMagic[4] = {'K', 'S', 'A', 'V'};
constexpr std::int32_t kTrailerVersion = 1;
// The kinds the trailer names, parents before their children.
inline constexpr int kNamedKinds[] = {ROOM, ITEM, NODE, ZOOM, OBJECT};

struct SavedEntity {
  std::int32_t kind = 0;
  std::int32_t id = 0;
  std::int32_t parent_kind = 0;
  std::int32_t parent_id = 0;
  char name[kNameSize] = {};
};
constexpr std::size_t kSavedEntityImage = 4 * 4 + kNameSize;
static_assert(kSavedEntityImage == 64);

struct SavedNames {
  std::vector<SavedEntity> entities;
  std::int32_t held_item = 0;
  std::vector<std::int32_t> slots;  // inventory slots 1 to taken
};

// The record counts of the sections, per kind code; the trailer must name
// exactly the identifiers 1 to that count of each named kind.
struct SectionCounts {
  std::int32_t of[kKindCount] = {};
  std::int32_t& operator[](int kind) { return of[kind - kFirstKind]; }
  std::int32_t operator[](int kind) const { return of[kind - kFirstKind]; }
};

// The trailer after its magic word (the caller reads and writes that).
void Sync(SaveStream& stream, SavedNames& names, const SectionCounts& counts);

// The names, parents, inventory and held item of the world as it is now.
SavedNames NamesOf(WorldRecord& world);

// Saved identifiers to the identifiers of the world being played.
class IdMap {
 public:
  // Saved id to current id; 0 for an entity that no longer exists (and
  // for 0 itself).
  int To(int kind, int saved_id) const;
  // How many saved entities of that kind no longer exist.
  int Missing(int kind) const { return missing_[kind - kFirstKind]; }

  // By name and parent, from a saved game's trailer.
  static IdMap ByName(const SavedNames& names, WorldRecord& world);
  // By identifier (a file without trailer): the saved identifiers 1 to the
  // section's count that the world has created keep their number.
  static IdMap ById(const SectionCounts& counts, WorldRecord& world);

 private:
  std::vector<int> to_[kKindCount];
  int missing_[kKindCount] = {};
};

}  // namespace kestrum
