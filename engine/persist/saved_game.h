// Saving and loading games: what the menus, the quicksave and quickload keys,
// ksRun's new-game snapshot and the script's tools call. A save gathers every
// section from its owner and replaces the slot's file whole; a load reads
// and checks the whole file first and changes nothing unless it is complete
// and consistent, then puts each section back in the fixed order and enters
// the saved view. Main thread only.
#pragma once

#include <cstddef>

#include "engine/persist/slot_files.h"

namespace kestrum {

// Writes the running game to the slot with the description (at most 79
// characters are kept). Logs "Saving game..." and then "OK!", or "Could not
// save game!" with a WARNING line saying why; false in that case, and the
// slot keeps the game it held.
bool SaveGame(int slot, const char* description);

// Loads the slot's game now. Logs "Loading game..." and then "OK!", or
// "Could not load game!" (with a WARNING line naming what was wrong with a
// file that exists) and changes nothing; false in that case. A load must
// not run inside a script handler (the handler's own engine operation
// would go on in the replaced game); RequestLoadGame serves those callers.
bool LoadGame(int slot);

// Whether LoadGame would load the slot: its file is read and checked
// whole, and mapped to the world built now, without a log line or a change.
bool SavedGameLoadable(int slot);

// Loads the slot's game at the start of the main loop's next frame, outside
// every handler and blocking wait. A later request replaces an earlier one.
void RequestLoadGame(int slot);
// Run by the main loop's own frame (never by a blocking wait's): the load
// requested since the last frame, if any.
void RunPendingLoad();

// ksRun's snapshot of the game as it starts: slot 0 with the description
// "new", loaded again to start a new game.
void SaveNewGame();

}  // namespace kestrum
