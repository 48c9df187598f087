// Fuzz target: the saved-game reader over any bytes, and the world part of a
// load into a small built world. Whatever the bytes, a file is either refused
// or read into records within every table; what is read writes back into a
// file that reads the same; and applying it leaves every position, stack,
// inventory slot and timer count of the world within its table.
#include <algorithm>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/persist/saved_image.h"
#include "engine/persist/saved_names.h"
#include "engine/persist/script_variables.h"
#include "engine/persist/world_image.h"
#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "engine/world/world.h"
#include "fuzz/fuzz_support.h"

namespace {

using kestrum::fuzz::Broken;
using namespace kestrum;

// Two rooms with nodes, zooms and objects, three items, two carried.
bool BuildWorld() {
  ResetWorld();
  CreateBuiltInZoom();
  for (const char* room : {"hall", "garden"}) {
    Create(ROOM, room);
    OpenLevel(ROOM);
    for (const char* node : {"door", "window"}) {
      Create(NODE, node);
      OpenLevel(NODE);
      Create(OBJECT, "lamp");
      Place(1, 2, 3, 4, 1);
      CloseLevel(NODE);
    }
    Create(ZOOM, "desk");
    OpenLevel(ZOOM);
    Create(OBJECT, "drawer");
    CloseLevel(ZOOM);
    CloseLevel(ROOM);
  }
  for (const char* item : {"coin", "key", "map"}) Create(ITEM, item);
  AttachItem();
  Bind(ITEM, 1);
  AttachItem();
  return true;
}

void CheckWorld(const WorldRecord& w) {
  if (w.current_room < 0 || w.current_room > w.room_count) Broken("current room %d", w.current_room);
  if (w.timer_count < 0 || w.timer_count >= kTimerCapacity) Broken("timer count %d", w.timer_count);
  if (w.taken < 0 || w.taken >= kSlotCount) Broken("taken %d", w.taken);
  for (int slot = 1; slot <= w.taken; ++slot)
    if (w.slots[slot] < 1 || w.slots[slot] > w.item_count) Broken("slot %d holds %d", slot, w.slots[slot]);
  if (w.held_item < 0 || w.held_item > w.item_count) Broken("held item %d", w.held_item);
  for (int r = 0; r <= w.room_count; ++r) {
    const RoomRecord& room = w.rooms[r];
    if (room.local_timer_count < 0 || room.local_timer_count >= kTimerCapacity)
      Broken("room %d has %d local timers", r, room.local_timer_count);
    if (room.zoom_depth < 0 || room.zoom_depth >= kZoomCapacity) Broken("room %d zoom depth %d", r, room.zoom_depth);
    for (int level = 1; level <= room.zoom_depth; ++level)
      if (room.zoom_stack[level] < 1 || room.zoom_stack[level] > w.zoom_count)
        Broken("room %d stacks zoom %d", r, room.zoom_stack[level]);
    if (room.current_node < 0 || room.current_node > w.node_count) Broken("room %d node %d", r, room.current_node);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool built = BuildWorld();
  (void)built;
  auto game = std::make_unique<SavedGame>();
  if (!ReadSavedGame(std::span<const unsigned char>(data, size), *game).empty()) return 0;
  if (game->rooms.empty() || game->rooms.size() > kRoomCapacity || game->items.size() > kItemCapacity ||
      game->inventory.slots.size() != game->items.size())
    Broken("the tables read hold %zu rooms and %zu items", game->rooms.size(), game->items.size());
  for (const std::string& record : game->variables) {
    std::string name;
    double value;
    ParseScriptVariable(record, name, value);
  }

  // What is read writes back into a file that reads back the same.
  const std::vector<unsigned char> written = WriteSavedGame(*game);
  auto again = std::make_unique<SavedGame>();
  const std::string problem = ReadSavedGame(written, *again);
  if (!problem.empty()) Broken("the written file is refused: %s", problem.c_str());
  if (WriteSavedGame(*again) != written) Broken("the written file reads back differently");

  // Applied as a load applies it, unless the saved room is gone.
  WorldRecord& world = World();
  const IdMap map = game->has_trailer ? IdMap::ByName(game->names, world) : IdMap::ById(CountsOf(*game), world);
  if (game->view.current_room != 0 && map.To(ROOM, game->view.current_room) == 0) return 0;
  ApplyWorld(*game, map, world);
  CheckWorld(world);
  return 0;
}
