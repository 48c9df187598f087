// Building the world: the bind model, levels, creation with per-kind
// defaults, attach lists, and the setters of the world records.
#pragma once

namespace kestrum {

// Low-level level transitions: room from WORLD, node or zoom from ROOM, and
// back; anything else logs "invalid begin"/"invalid end" and changes nothing.
void Begin(int kind);
void End(int kind);
int GetLevel();

// The script's ksBegin and ksEnd: the nesting rules with their messages;
// opening a node attaches the bound node to the bound room.
void OpenLevel(int kind);
void CloseLevel(int kind);

// Creates an entity with its kind's defaults and binds it; returns its ID
// (0 after a halt).
int Create(int kind, const char* name);
// Appends the source to a list of the bound target (room nodes and zooms,
// node and zoom objects). A full list halts instead of being written past.
void Attach(int target_kind, int source_kind, int source_id);
// Binds the entity of that name (halts when it is not found).
void BindByName(int kind, const char* name);

// Places and enables the bound object on the bound node, or on the bound
// zoom at zoom level (where y is moved down by 64).
void Place(int x, int y, int width, int height, int face);
// Room music (40), zoom exit sound (32, 33) or zoom enter sound (ZOOM).
void SetAudio(int code, const char* file);
void SetFootstep(const char* file);
void SetOverlay(const char* image, const char* enter_sound, const char* exit_sound);
void SetLastVisited(const char* node_name);
// Enables or disables the bound object, then tells the world observer.
void SetObjectEnabled(bool enabled);

// Binds room, node and zoom to the player's current ones.
void RebindCurrent();

// The zoom "black" that the engine creates at start, with its image.
int CreateBuiltInZoom();

// What the presentation needs to hear about world changes made by the
// script; installed once by the engine, each member may be left empty.
struct WorldObserver {
  // An object was enabled or disabled while the node view is shown: the
  // current node's hot spots are to be rebuilt.
  void (*rebuild_hot_spots)() = nullptr;
  // An item got its icon (to be loaded for the inventory panel).
  void (*item_icon_set)(int item_id, const char* file) = nullptr;
};
void SetWorldObserver(const WorldObserver& observer);
const WorldObserver& GetWorldObserver();

}  // namespace kestrum
