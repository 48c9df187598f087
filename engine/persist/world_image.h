// The world's part of a saved game: the view words, the global timers, each
// room's position, zoom stack and local timers, node and zoom pictures,
// objects' enabled flags, item texts, the inventory and the held item. Only
// what play can change is stored; the script builds everything else again
// before a game is loaded.
#pragma once

#include "engine/persist/saved_image.h"
#include "engine/persist/saved_names.h"
#include "engine/world/world.h"

namespace kestrum {

// Fills the world sections and the trailer of `game` from the world.
void SnapshotWorld(WorldRecord& world, SavedGame& game);

// Writes the world sections of `game` back, each saved identifier taken
// through `map`. What belonged to an entity that no longer exists is
// skipped; a saved reference to one (a room's node, a stacked zoom, an
// inventory slot) keeps the value the world has, or leaves the stack or
// the inventory without it.
void ApplyWorld(const SavedGame& game, const IdMap& map, WorldRecord& world);

}  // namespace kestrum
