/*
 * Copies the parts of the world that play can change into a SavedGame, and writes them back on
 * load. SnapshotWorld stores every table from record 0 up to its count, with the count clamped to
 * capacity minus one so that count plus one records fit. ApplyWorld walks each saved section and
 * takes each saved id through the IdMap to the current entity. A record whose entity is gone is
 * skipped, and a reference to one keeps the world's value. The inventory is restored last, along
 * one of two paths chosen by whether the file has a trailer.
 */
#include "engine/persist/world_image.h"

#include <algorithm>
#include <cstring>

#include "engine/base/text.h"

namespace kestrum {

namespace {

// Limits a count to 0..highest; callers pass capacity minus one, so count plus one records always
// fit the array.
int Clamp(int value, int highest) { return std::clamp(value, 0, highest); }

template <std::size_t N>
void CopyField(char (&to)[N], const char (&from)[N]) {
  // strnlen stops at N, so a field that fills its array without a NUL is not read past its end.
  CopyText(to, std::string(from, strnlen(from, N)).c_str());
}

void CopyTimers(SavedTimers& saved, std::int32_t count, const TimerRecord* timers) {
  // Records 0 to count are copied: a count of 3 copies 4 records, and a negative count stores 0
  // and copies one.
  saved.count = Clamp(count, kTimerCapacity - 1);
  std::copy(timers, timers + saved.count + 1, saved.records);
}

void RestoreTimers(const SavedTimers& saved, std::int32_t& count, TimerRecord* timers) {
  // Copies saved.count + 1 records, so it needs a count in 0..capacity-1, as CopyTimers stores it.
  count = saved.count;
  std::copy(saved.records, saved.records + saved.count + 1, timers);
}

// The record a saved record goes into: record 0 into the blank record 0, as
// stored; another into its mapped entity, or nowhere (-1) when that entity
// no longer exists.
int Target(const IdMap& map, int kind, int saved_id) {
  // Id 0 goes to record 0 without asking the map.
  if (saved_id == 0) return 0;
  const int id = map.To(kind, saved_id);
  return id != 0 ? id : -1;
}

// A saved reference: none stays none, one to an entity that no longer
// exists keeps the current value.
std::int32_t Reference(const IdMap& map, int kind, int saved_id, std::int32_t current) {
  if (saved_id == 0) return 0;
  // Example: a saved node 5 that the map turns into 0 leaves the room's current node as it was.
  const int id = map.To(kind, saved_id);
  return id != 0 ? id : current;
}

void ApplyRoom(const SavedRoom& saved, const IdMap& map, RoomRecord& room) {
  room.current_node = Reference(map, NODE, saved.current_node, room.current_node);
  room.entry_node = Reference(map, NODE, saved.entry_node, room.entry_node);
  // The stack keeps the zooms that still exist, in their order.
  int depth = 0;
  // Example: a saved stack of 4, 7, 9 at levels 1 to 3 where zoom 7 no longer exists becomes the
  // mapped 4 and 9 at levels 1 and 2, with depth 2.
  for (int level = 1; level <= saved.zoom_depth; ++level) {
    const int zoom = map.To(ZOOM, saved.zoom_stack[level]);
    if (zoom != 0) room.zoom_stack[++depth] = zoom;
  }
  room.zoom_depth = depth;
  room.zoom_stack[0] = 0;
  // Levels above the saved depth are still mapped and copied, so they become 0 where their zoom is
  // gone.
  for (int level = saved.zoom_depth + 1; level < kZoomCapacity; ++level)
    room.zoom_stack[level] = map.To(ZOOM, saved.zoom_stack[level]);
  // Clears the levels freed by compaction; in the example above, level 3 becomes 0.
  for (int level = depth + 1; level <= saved.zoom_depth; ++level) room.zoom_stack[level] = 0;
  RestoreTimers(saved.local_timers, room.local_timer_count, room.local_timers);
}

void ApplyInventory(const SavedGame& game, const IdMap& map, WorldRecord& world) {
  // Slot 0 is never filled; the list starts at slot 1 and `taken` counts its entries.
  std::int32_t slots[kSlotCount] = {};
  int taken = 0;
  if (game.has_trailer) {
    // The trailer holds the whole list; the section only its first slots.
    for (std::int32_t id : game.names.slots)
      if (const int item = map.To(ITEM, id)) slots[++taken] = item;
    // The held item becomes whatever the map gives, 0 when it no longer exists.
    world.held_item = map.To(ITEM, game.names.held_item);
  } else {
    // The section's slots 0 to N; slots after N keep what the world holds.
    std::copy(std::begin(world.slots), std::end(world.slots), slots);
    const int stored = std::min<int>(static_cast<int>(game.inventory.slots.size()), kSlotCount);
    for (int slot = 0; slot < stored; ++slot) slots[slot] = game.inventory.slots[slot];
    // Only slots 1 to the saved `taken` are compacted; a slot whose item is gone is dropped and
    // the ones after it move up.
    for (int slot = 1; slot <= game.inventory.taken; ++slot)
      if (const int item = map.To(ITEM, slots[slot])) slots[++taken] = item;
  }
  // Every world slot is cleared before the list is written back, so nothing from the old inventory
  // stays past `taken`.
  std::fill(std::begin(world.slots), std::end(world.slots), 0);
  std::copy(slots + 1, slots + 1 + taken, world.slots + 1);
  world.taken = taken;
}

}  // namespace

void SnapshotWorld(WorldRecord& world, SavedGame& game) {
  game.view = {world.state, world.previous_state, world.level, world.current_room};
  CopyTimers(game.timers, world.timer_count, world.timers);

  // Example: a room_count of 5 stores rooms 0 to 5, six records.
  game.rooms.resize(Clamp(world.room_count, kRoomCapacity - 1) + 1);
  for (std::size_t i = 0; i < game.rooms.size(); ++i) {
    const RoomRecord& room = world.rooms[i];
    SavedRoom& saved = game.rooms[i];
    saved.id = room.id;
    saved.current_node = room.current_node;
    saved.entry_node = room.entry_node;
    saved.zoom_depth = Clamp(room.zoom_depth, kZoomCapacity - 1);
    std::copy(std::begin(room.zoom_stack), std::end(room.zoom_stack), saved.zoom_stack);
    CopyTimers(saved.local_timers, room.local_timer_count, room.local_timers);
  }
  game.nodes.resize(Clamp(world.node_count, kNodeCapacity - 1) + 1);
  for (std::size_t i = 0; i < game.nodes.size(); ++i) {
    const NodeRecord& node = world.nodes[i];
    game.nodes[i].id = node.id;
    for (int face = 0; face < 6; ++face) {
      CopyField(game.nodes[i].faces[face], node.faces[face]);
      CopyField(game.nodes[i].masks[face], node.masks[face]);
    }
  }
  game.zooms.resize(Clamp(world.zoom_count, kZoomCapacity - 1) + 1);
  for (std::size_t i = 0; i < game.zooms.size(); ++i) {
    game.zooms[i].id = world.zooms[i].id;
    CopyField(game.zooms[i].image, world.zooms[i].image);
    CopyField(game.zooms[i].mask, world.zooms[i].mask);
  }
  game.objects.resize(Clamp(world.object_count, kObjectCapacity - 1) + 1);
  for (std::size_t i = 0; i < game.objects.size(); ++i)
    game.objects[i] = {world.objects[i].id, world.objects[i].enabled};
  game.items.resize(Clamp(world.item_count, kItemCapacity - 1) + 1);
  for (std::size_t i = 0; i < game.items.size(); ++i) {
    const ItemRecord& item = world.items[i];
    SavedItem& saved = game.items[i];
    saved.id = item.id;
    CopyField(saved.icon, item.icon);
    CopyField(saved.description, item.description);
    CopyField(saved.refusal_text, item.refusal_text);
    CopyField(saved.refusal_voice, item.refusal_voice);
  }
  game.inventory.taken = Clamp(world.taken, kSlotCount - 1);
  // The section holds only as many slots as there are item records; the whole list goes into the
  // trailer below.
  game.inventory.slots.assign(world.slots, world.slots + game.items.size());

  // Snapshots always carry the trailer, so loading one always takes the trailer path of
  // ApplyInventory.
  game.has_trailer = true;
  game.names = NamesOf(world);
}

void ApplyWorld(const SavedGame& game, const IdMap& map, WorldRecord& world) {
  world.state = game.view.state;
  world.previous_state = game.view.previous_state;
  world.level = game.view.level;
  // Mapped directly rather than through Target, so a saved room that is gone gives 0.
  world.current_room = map.To(ROOM, game.view.current_room);
  RestoreTimers(game.timers, world.timer_count, world.timers);

  for (const SavedRoom& saved : game.rooms)
    if (const int id = Target(map, ROOM, saved.id); id >= 0) ApplyRoom(saved, map, world.rooms[id]);
  for (const SavedNode& saved : game.nodes) {
    const int id = Target(map, NODE, saved.id);
    if (id < 0) continue;
    for (int face = 0; face < 6; ++face) {
      CopyField(world.nodes[id].faces[face], saved.faces[face]);
      CopyField(world.nodes[id].masks[face], saved.masks[face]);
    }
  }
  for (const SavedZoom& saved : game.zooms) {
    const int id = Target(map, ZOOM, saved.id);
    if (id < 0) continue;
    CopyField(world.zooms[id].image, saved.image);
    CopyField(world.zooms[id].mask, saved.mask);
  }
  for (const SavedObject& saved : game.objects)
    if (const int id = Target(map, OBJECT, saved.id); id >= 0) world.objects[id].enabled = saved.enabled;
  for (std::size_t position = 0; position < game.items.size(); ++position) {
    // A file without trailer fills the item records in file order.
    const SavedItem& saved = game.items[position];
    // Without a trailer, position 0 goes to record 0 through Target, and position n is looked up
    // as saved id n.
    const int id = Target(map, ITEM, game.has_trailer ? saved.id : static_cast<int>(position));
    if (id < 0) continue;
    ItemRecord& item = world.items[id];
    CopyField(item.icon, saved.icon);
    CopyField(item.description, saved.description);
    CopyField(item.refusal_text, saved.refusal_text);
    CopyField(item.refusal_voice, saved.refusal_voice);
  }
  ApplyInventory(game, map, world);
}

}  // namespace kestrum
