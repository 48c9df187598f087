/*
 * Builds, writes and checks the trailer of entity names, and turns it into a map from saved
 * identifiers to those of the current world. NamesOf takes a snapshot of every named entity with
 * its parent, plus the inventory and the held item. Sync writes that snapshot, or reads it back
 * and checks it against the section counts of the same file. On load, IdMap::ByName pairs saved
 * entities with current ones by kind, name and mapped parent, while IdMap::ById keeps the numbers
 * when a file has no trailer. Parents derives each container from the world's lists, so saving and
 * mapping apply one rule.
 */
#include "engine/persist/saved_names.h"

#include <algorithm>
#include <deque>
#include <map>
#include <string>
#include <tuple>

#include "engine/base/text.h"
#include "engine/persist/save_stream.h"

namespace kestrum {

namespace {

// Turns a kind code into an index into the per-kind arrays, the same offset SectionCounts uses.
constexpr int Index(int kind) { return kind - kFirstKind; }

bool Named(int kind) { return std::find(std::begin(kNamedKinds), std::end(kNamedKinds), kind) != std::end(kNamedKinds); }

// The usable identifiers of a kind in this world: 1 to its counter.
int Highest(WorldRecord& world, int kind) {
  const KindInfo& info = *FindKind(kind);
  // The counter is clamped to the table: a negative counter yields 0 and so an empty range, and
  // one past the capacity yields capacity - 1.
  return std::clamp<int>(info.Counter(world), 0, info.capacity - 1);
}

struct Parent {
  int kind = 0;
  int id = 0;
};

// The container of every node, zoom and object: the first that lists it.
class Parents {
 public:
  // Rooms are scanned in ascending id and nodes before zooms. A node or zoom listed by several
  // rooms therefore belongs to the lowest-numbered room, and an object listed by both a node and a
  // zoom belongs to the node.
  explicit Parents(WorldRecord& w) {
    for (int kind : kNamedKinds) of_[Index(kind)].resize(FindKind(kind)->capacity);
    for (int r = 1; r <= Highest(w, ROOM); ++r) {
      const RoomRecord& room = w.rooms[r];
      Claim(w, NODE, room.room_nodes, room.node_count, {ROOM, r});
      Claim(w, ZOOM, room.room_zooms, room.zoom_count, {ROOM, r});
    }
    for (int n = 1; n <= Highest(w, NODE); ++n)
      Claim(w, OBJECT, w.nodes[n].node_objects, w.nodes[n].object_count, {NODE, n});
    for (int z = 1; z <= Highest(w, ZOOM); ++z)
      Claim(w, OBJECT, w.zooms[z].zoom_objects, w.zooms[z].object_count, {ZOOM, z});
  }
  Parent Of(int kind, int id) const { return of_[Index(kind)][id]; }

 private:
  template <std::size_t N>
  void Claim(WorldRecord& w, int kind, const std::int32_t (&list)[N], int count, Parent parent) {
    // Lists are used from index 1, and the count is capped at the array's last index so a large
    // count cannot read past it.
    const int last = std::min<int>(count, N - 1);
    for (int i = 1; i <= last; ++i) {
      const int id = list[i];
      // Identifiers outside 1 to Highest are skipped, so they never index of_.
      if (id < 1 || id > Highest(w, kind)) continue;
      Parent& slot = of_[Index(kind)][id];
      // A slot whose kind is 0 is unclaimed, and the first claim on it stays.
      if (slot.kind == 0) slot = parent;
    }
  }

  std::vector<Parent> of_[kKindCount];
};

using Key = std::tuple<std::string, int, int>;

}  // namespace

void Sync(SaveStream& stream, SavedNames& names, const SectionCounts& counts) {
  stream.Part("the trailer");
  std::int32_t version = kTrailerVersion;
  stream.Int32(version);
  // Only this version is accepted; any other stops the trailer before its entries.
  if (!stream.Require(version == kTrailerVersion, "trailer version %d is not %d", version, kTrailerVersion)) return;

  std::int32_t total = 0;
  for (int kind : kNamedKinds) total += counts[kind];
  auto count = static_cast<std::int32_t>(names.entities.size());
  stream.Int32(count);
  // The count must equal the sum of the section counts. Each entry's id is then checked to be in
  // range and unseen, so every identifier 1 to N of every named kind is named exactly once. For
  // example, 2 rooms and 3 items require 5 entries covering rooms 1 and 2 and items 1 to 3.
  if (!stream.Require(count == total, "the trailer names %d entities, the sections hold %d", count, total) ||
      !stream.Count(count, total, count, kSavedEntityImage, "named entities"))
    return;
  names.entities.resize(static_cast<std::size_t>(count));
  // Each named kind's identifiers 1 to its count, each exactly once.
  std::vector<char> seen[kKindCount];
  // Identifier 0 is never valid, so each kind gets count + 1 flags with flag 0 unused.
  for (int kind : kNamedKinds) seen[Index(kind)].assign(static_cast<std::size_t>(counts[kind]) + 1, 0);
  for (SavedEntity& entity : names.entities) {
    stream.Int32(entity.kind);
    stream.Int32(entity.id);
    stream.Int32(entity.parent_kind);
    stream.Int32(entity.parent_id);
    stream.Text(entity.name);
    // The checks run in order, so counts and seen are indexed by entity.kind only after it is
    // known to be a named kind. Likewise, counts is indexed by parent_kind only after that is a
    // room, node or zoom.
    if (!stream.Require(Named(entity.kind), "named entity of kind %d", entity.kind) ||
        !stream.Require(entity.id >= 1 && entity.id <= counts[entity.kind] && !seen[Index(entity.kind)][entity.id],
                        "named %s %d is not one of 1 to %d, or named twice", FindKind(entity.kind)->word, entity.id,
                        counts[entity.kind]) ||
        !stream.Require(entity.parent_kind == 0 ? entity.parent_id == 0
                                                : (entity.parent_kind == ROOM || entity.parent_kind == NODE ||
                                                   entity.parent_kind == ZOOM) &&
                                                      entity.parent_id >= 1 &&
                                                      entity.parent_id <= counts[entity.parent_kind],
                        "the parent %d %d of %s %d is not in the sections", entity.parent_kind, entity.parent_id,
                        FindKind(entity.kind)->word, entity.id))
      return;
    // The id is marked only after all its checks pass, so a repeat of it fails the uniqueness
    // test.
    seen[Index(entity.kind)][entity.id] = 1;
  }

  stream.Int32(names.held_item);
  // The held item must be 0 or an item identifier no higher than the item section's count.
  if (!stream.Id(names.held_item, counts[ITEM], "held item")) return;
  auto taken = static_cast<std::int32_t>(names.slots.size());
  stream.Int32(taken);
  // At most kSlotCount - 1 slots are allowed, numbered 1 to taken as in the world's slot array.
  if (!stream.Count(taken, kSlotCount - 1, taken, 4, "inventory slots")) return;
  names.slots.resize(static_cast<std::size_t>(taken));
  for (std::int32_t& slot : names.slots) {
    stream.Int32(slot);
    if (!stream.Id(slot, counts[ITEM], "inventory item")) return;
  }
}

SavedNames NamesOf(WorldRecord& world) {
  SavedNames names;
  const Parents parents(world);
  for (int kind : kNamedKinds) {
    const KindInfo& info = *FindKind(kind);
    for (int id = 1; id <= Highest(world, kind); ++id) {
      SavedEntity entity;
      entity.kind = kind;
      entity.id = id;
      // Rooms and items keep parent kind 0 and parent id 0.
      if (kind == NODE || kind == ZOOM || kind == OBJECT) {
        const Parent parent = parents.Of(kind, id);
        entity.parent_kind = parent.kind;
        entity.parent_id = parent.id;
      }
      CopyText(entity.name, info.Name(world, id));
      names.entities.push_back(entity);
    }
  }
  // The held item is clamped to the range 0 to the highest item, and taken to 0 to kSlotCount - 1,
  // before slots 1 to taken are copied.
  names.held_item = std::clamp<int>(world.held_item, 0, Highest(world, ITEM));
  const int taken = std::clamp<int>(world.taken, 0, kSlotCount - 1);
  names.slots.assign(world.slots + 1, world.slots + 1 + taken);
  return names;
}

int IdMap::To(int kind, int saved_id) const {
  const std::vector<int>& to = to_[Index(kind)];
  // Identifier 0, negative ids and any id beyond the table map to 0.
  return saved_id > 0 && static_cast<std::size_t>(saved_id) < to.size() ? to[saved_id] : 0;
}

IdMap IdMap::ByName(const SavedNames& names, WorldRecord& world) {
  IdMap map;
  for (int kind : kNamedKinds) map.to_[Index(kind)].assign(FindKind(kind)->capacity, 0);
  const Parents parents(world);
  // Parents come before their children in kNamedKinds, so a child's parent
  // is mapped by the time the child is.
  for (int kind : kNamedKinds) {
    const KindInfo& info = *FindKind(kind);
    // Same name and parent: the k-th such entity saved is the k-th now.
    std::map<Key, std::deque<int>> current;
    for (int id = 1; id <= Highest(world, kind); ++id) {
      const Parent parent = (kind == NODE || kind == ZOOM || kind == OBJECT) ? parents.Of(kind, id) : Parent{};
      // Current ids are pushed in ascending order, so each deque hands them out lowest first.
      current[Key(info.Name(world, id), parent.kind, parent.id)].push_back(id);
    }
    std::vector<const SavedEntity*> saved;
    for (const SavedEntity& entity : names.entities)
      if (entity.kind == kind) saved.push_back(&entity);
    // Sorting by saved id pairs the k-th saved entity of a key with the k-th current one. For
    // example, two objects "lamp" under the same node, saved as 7 and 9 and now 8 and 12, map 7 to
    // 8 and 9 to 12.
    std::sort(saved.begin(), saved.end(), [](const SavedEntity* a, const SavedEntity* b) { return a->id < b->id; });
    for (const SavedEntity* entity : saved) {
      // The saved parent is translated to its current id, because the current keys hold current
      // parent ids.
      const int parent = entity->parent_kind == 0 ? 0 : map.To(entity->parent_kind, entity->parent_id);
      auto found = current.find(Key(entity->name, entity->parent_kind, parent));
      // An entity counts as missing when its parent did not map, when no current entity has its
      // key, or when every such entity has already been paired.
      if ((entity->parent_kind != 0 && parent == 0) || found == current.end() || found->second.empty()) {
        ++map.missing_[Index(kind)];
        continue;
      }
      map.to_[Index(kind)][entity->id] = found->second.front();
      found->second.pop_front();
    }
  }
  return map;
}

IdMap IdMap::ById(const SectionCounts& counts, WorldRecord& world) {
  IdMap map;
  for (int kind : kNamedKinds) {
    std::vector<int>& to = map.to_[Index(kind)];
    to.assign(FindKind(kind)->capacity, 0);
    const int highest = Highest(world, kind);
    // Without names, ids 1 to the world's highest keep their number and the rest map to 0.
    for (int id = 1; id < static_cast<int>(to.size()); ++id) to[id] = id <= highest ? id : 0;
    // For example, a file with 12 rooms loaded into a world with 10 gives 2 missing rooms.
    if (counts[kind] > highest) map.missing_[Index(kind)] = counts[kind] - highest;
  }
  return map;
}

}  // namespace kestrum
