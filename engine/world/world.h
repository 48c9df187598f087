// The world store: every room, node, zoom, overlay, object, item, script,
// choice, track and timer the game script builds, the player's position, the
// view state and the inventory, in one record of fixed-capacity tables.
// Identifiers are table indexes from 1; 0 means no entity, and record 0 of
// every table stays blank. Nothing is ever removed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kestrum {

// One numeric space of codes, shared with the game script.
enum Kind : int {
  ROOM = 2000,
  NODE = 2001,
  ZOOM = 2002,
  OBJECT = 2003,
  OVERLAY = 2004,
  ITEM = 2005,
  SCRIPT = 2006,
  CHOICE = 2007,
  TRACK = 2008,
};
constexpr int kFirstKind = ROOM;
constexpr int kKindCount = 9;

enum Tag : int {
  WORLD = 3000,
  STATE = 3001,
  BIND = 3002,
  FILENAME = 3003,
  SLOT = 3004,
  MENU = 3005,
  TAKEN = 3007,
  INVENTORY = 3009,
  TAG = 3010,
  TIMERS = 3011,
};

enum ViewState : int {
  NODE_VIEW = 4000,
  CUTSCENE = 4001,
  ZOOM_VIEW = 4002,
  INVENTORY_VIEW = 4003,
  OVERLAY_VIEW = 4004,
  MENU_VIEW = 4005,
  PREVIOUS = 4006,
  CHOICE_VIEW = 4007,
  JOURNAL_VIEW = 4008,
};

// What a click or a reaction does; a click may also hold a kind code
// (ROOM, NODE, ZOOM, OVERLAY) meaning "switch to the entity named in target".
enum Action : int {
  SHOW_TEXT = 30,
  CALL_FUNCTION = 31,
  ZOOM_OUT = 32,
  ZOOM_BACK = 33,
  SHOW_TEXT_VOICE = 34,
};

constexpr int kRoomCapacity = 59;
constexpr int kNodeCapacity = 215;
constexpr int kZoomCapacity = 377;
constexpr int kObjectCapacity = 2299;
constexpr int kOverlayCapacity = 2;
constexpr int kItemCapacity = 60;
constexpr int kScriptCapacity = 52;
constexpr int kChoiceCapacity = 16;
constexpr int kTrackCapacity = 39;
constexpr int kTimerCapacity = 32;
constexpr int kReactionCapacity = 64;
constexpr int kSlotCount = 60;
constexpr int kScriptLineCapacity = 21;
constexpr int kChoiceEntryCapacity = 16;

constexpr std::size_t kNameSize = 48;
constexpr std::size_t kMessageSize = 400;
constexpr std::size_t kChoiceTextSize = 96;

// Which engine routine a stored handler runs. Stored as a small code (saved
// games carry timer records whole), never as a pointer.
enum class Invoker : std::int32_t {
  None = 0,         // installed by Create: firing does nothing
  CallHandler = 1,  // calls the Lua global function of that name
  CallSave = 2,     // calls the script's save function into a buffer
};

struct Handler {
  Invoker invoker;
  char name[kNameSize];
};

struct TimerRecord {
  std::int32_t timer_id;
  std::int32_t interval;
  std::int32_t elapsed;
  std::int32_t timer_enabled;
  char function[kNameSize];
  Invoker invoker;
};
// Saved games store timer records as whole 68-byte images.
static_assert(sizeof(TimerRecord) == 68);
static_assert(offsetof(TimerRecord, elapsed) == 8);
static_assert(offsetof(TimerRecord, function) == 16);
static_assert(offsetof(TimerRecord, invoker) == 64);

struct RoomRecord {
  char name[kNameSize];
  std::int32_t id;
  std::int32_t music_set;
  char music_file[kNameSize];
  Handler on_enter;
  Handler on_exit;
  std::int32_t local_timer_count;
  TimerRecord local_timers[kTimerCapacity];
  std::int32_t current_node;
  std::int32_t node_count;
  std::int32_t room_nodes[kNodeCapacity];
  std::int32_t entry_node;
  std::int32_t zoom_count;
  std::int32_t room_zooms[kZoomCapacity];
  std::int32_t zoom_depth;
  std::int32_t zoom_stack[kZoomCapacity];
};

struct NodeRecord {
  char name[kNameSize];
  std::int32_t id;
  char faces[6][kNameSize];
  char masks[6][kNameSize];
  std::int32_t object_count;
  std::int32_t node_objects[kObjectCapacity];
  char footstep[kNameSize];
};

struct ZoomRecord {
  char name[kNameSize];
  std::int32_t id;
  char image[kNameSize];
  char mask[kNameSize];
  std::int32_t object_count;
  std::int32_t zoom_objects[kObjectCapacity];
  char enter_sound[kNameSize];
  char exit_sound[kNameSize];
};

struct OverlayRecord {
  char name[kNameSize];
  std::int32_t id;
  char image[kNameSize];
  char enter_sound[kNameSize];
  char exit_sound[kNameSize];
};

struct ReactionRecord {
  std::int32_t item;
  std::int32_t reaction;
  char text[kMessageSize];
  char voice[kNameSize];
  Invoker invoker;
};

struct ObjectRecord {
  char name[kNameSize];
  std::int32_t id;
  std::int32_t enabled;
  std::int32_t x, y, width, height;
  std::int32_t face;
  std::int32_t hover;
  std::int32_t action;
  char target[kMessageSize];
  char voice[kNameSize];
  Invoker on_click;
  std::int32_t reaction_count;
  ReactionRecord reactions[kReactionCapacity];
};

struct ItemRecord {
  char name[kNameSize];
  std::int32_t id;
  char icon[kNameSize];
  char description[kMessageSize];
  char refusal_text[kMessageSize];
  char refusal_voice[kNameSize];
  std::int32_t reaction_count;
  ReactionRecord reactions[kReactionCapacity];
};

// A spoken line; lives on the heap, owned by its script.
struct ScriptLine {
  char voice[kNameSize];
  char text[kMessageSize];
  std::int32_t optional;
};

struct ScriptRecord {
  char name[kNameSize];
  std::int32_t id;
  std::int32_t line_count;
  ScriptLine* lines[kScriptLineCapacity];
};

struct ChoiceRecord {
  char name[kNameSize];
  std::int32_t id;
  std::int32_t entry_count;
  std::int32_t selected;
  char entry_texts[kChoiceEntryCapacity][kChoiceTextSize];
  char entry_functions[kChoiceEntryCapacity][kNameSize];
  Invoker choice_invoker;
};

struct TrackRecord {
  char name[kNameSize];
  std::int32_t id;
  char files[3][kNameSize];
  std::int32_t surround;
  std::int32_t volume;
  std::int32_t fade_in;
  std::int32_t fade_out;
  std::int32_t looping;
};

struct WorldRecord {
  std::int32_t state;           // 0 until the main loop starts
  std::int32_t previous_state;  // where PREVIOUS returns to
  std::int32_t level;           // building level: WORLD, ROOM, NODE or ZOOM
  std::int32_t room_count;
  RoomRecord rooms[kRoomCapacity];
  std::int32_t node_count;
  NodeRecord nodes[kNodeCapacity];
  std::int32_t zoom_count;
  ZoomRecord zooms[kZoomCapacity];
  std::int32_t overlay_count;
  OverlayRecord overlays[kOverlayCapacity];
  std::int32_t object_count;
  ObjectRecord objects[kObjectCapacity];
  std::int32_t timer_count;
  TimerRecord timers[kTimerCapacity];  // the global timers
  std::int32_t script_count;
  ScriptRecord scripts[kScriptCapacity];
  std::int32_t choice_count;
  ChoiceRecord choices[kChoiceCapacity];
  std::int32_t track_count;
  TrackRecord tracks[kTrackCapacity];
  std::int32_t current_room;
  std::int32_t held_item;
  std::int32_t taken;
  std::int32_t slots[kSlotCount];  // slots 1 to taken hold the inventory
  std::int32_t item_count;
  ItemRecord items[kItemCapacity];
};

// The one store, allocated zero-filled on first use (untouched pages of the
// large tables cost nothing) and starting at world level.
WorldRecord& World();

// Whether the code is one of the nine kind codes.
constexpr bool IsKind(int code) { return code >= kFirstKind && code < kFirstKind + kKindCount; }

// What the store knows of one kind. Every use that goes over the kinds
// (checks and their messages, creation, the dump, saved games, the game
// checker) reads this table rather than switching on the kind code.
struct KindInfo {
  int code;
  const char* word;   // in messages: "too many rooms", "invalid room 3"
  const char* title;  // in the dump: "Room 3 | 'cellar'"
  int capacity;       // records 0 to capacity - 1; record 0 stays blank
  std::int32_t WorldRecord::*counter;  // also the highest identifier
  std::size_t table_offset;  // of record 0 within the WorldRecord
  std::size_t record_size;
  std::size_t name_offset;  // of the kNameSize-byte name within a record
  std::size_t id_offset;    // of the int32 identifier within a record

  // The records of the table; `id` must be below the capacity.
  unsigned char* Record(WorldRecord& world, int id) const {
    return reinterpret_cast<unsigned char*>(&world) + table_offset + record_size * static_cast<std::size_t>(id);
  }
  char* Name(WorldRecord& world, int id) const { return reinterpret_cast<char*>(Record(world, id) + name_offset); }
  std::int32_t& Id(WorldRecord& world, int id) const {
    return *reinterpret_cast<std::int32_t*>(Record(world, id) + id_offset);
  }
  std::int32_t& Counter(WorldRecord& world) const { return world.*counter; }
};

#define KS_KIND(code, word, title, Record, table, counter, capacity)                                \
  {code, word, title, capacity, &WorldRecord::counter, offsetof(WorldRecord, table), sizeof(Record), \
   offsetof(Record, name), offsetof(Record, id)}

// The nine kinds in code order.
inline constexpr KindInfo kKinds[kKindCount] = {
    KS_KIND(ROOM, "room", "Room", RoomRecord, rooms, room_count, kRoomCapacity),
    KS_KIND(NODE, "node", "Node", NodeRecord, nodes, node_count, kNodeCapacity),
    KS_KIND(ZOOM, "zoom", "Zoom", ZoomRecord, zooms, zoom_count, kZoomCapacity),
    KS_KIND(OBJECT, "object", "Object", ObjectRecord, objects, object_count, kObjectCapacity),
    KS_KIND(OVERLAY, "overlay", "Overlay", OverlayRecord, overlays, overlay_count, kOverlayCapacity),
    KS_KIND(ITEM, "item", "Item", ItemRecord, items, item_count, kItemCapacity),
    KS_KIND(SCRIPT, "script", "Script", ScriptRecord, scripts, script_count, kScriptCapacity),
    KS_KIND(CHOICE, "choice", "Choice", ChoiceRecord, choices, choice_count, kChoiceCapacity),
    KS_KIND(TRACK, "track", "Track", TrackRecord, tracks, track_count, kTrackCapacity),
};

#undef KS_KIND

// The entry of a kind code; null for any other code.
constexpr const KindInfo* FindKind(int code) { return IsKind(code) ? &kKinds[code - kFirstKind] : nullptr; }
static_assert([] {
  for (int k = 0; k < kKindCount; ++k)
    if (kKinds[k].code != kFirstKind + k) return false;
  return true;
}());

// Table capacity of a kind; 0 for other codes.
int CapacityOf(int kind);
// The kind's counter (also its highest identifier); 0 for other codes.
int CountOf(int kind);
// The counter field itself; null for other codes.
std::int32_t* CounterOf(WorldRecord& world, int kind);

// The bound identifier of a kind, 0 when none or not a kind.
int BoundID(int kind);

// Failed checks log their message and halt. They return whether the value
// was valid, so a caller never indexes with a bad value even when the halt
// returns (a halt during a halt).
bool Check(int check_kind, int value, const char* caller);
bool CheckID(int kind, int id, const char* caller);

bool Bind(int kind, int id);
// The bound identifier; halts on a kind that is not bound ("target not
// bound") and then gives 0.
int GetBindID(int kind);

// Name to identifier with the lookup scoping of each kind (nodes within the
// bound room, objects in the bound node or zoom by view state); halts and
// gives 0 when nothing is found.
int RetrieveID(int kind, const char* name);
// The name of a record; "" after a halt.
const char* RetrieveName(int kind, int id);

// The current value for a kind or tag code: the identifier of the current
// room, node, zoom (top of the room's stack) or held item; the bound item's
// inventory slot for SLOT; taken for TAKEN; 0 for WORLD, MENU and the other
// kinds.
int GetCurr(int code);

void SetState(int state);
int GetState();
int GetPreviousState();
// Puts back both states as they stood before a screen opened over them;
// PREVIOUS only swaps, which would leave the screen as the previous state
// of the view below it. A previous state of 0 (none yet) is allowed.
void RestoreStates(int state, int previous_state);

// The current room's zoom stack; each room keeps its own.
void ZoomIn(int zoom_id);
int ZoomOut();
int ZoomDepth();

// Moves the player to a room, or to a node of the current room, by name.
void Switch(int kind, const char* name);

// Empties the tables that a new game builds again.
void ResetWorld();
// Writes one section (WORLD, a kind, INVENTORY, TIMERS) to the log.
void DumpWorld(int section);
// The fatal stop: log forced on, dump, message box, exit status 1. Returns
// at once when a halt is already in progress.
void Halt();
bool HaltInProgress();
// Logs the failure (with the log forced on, so the reason is never lost)
// and halts.
void HaltWith(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Typed access to the tables.
template <class Record>
struct Table;
template <>
struct Table<RoomRecord> {
  static constexpr int kind = ROOM;
  static RoomRecord* Of(WorldRecord& w) { return w.rooms; }
};
template <>
struct Table<NodeRecord> {
  static constexpr int kind = NODE;
  static NodeRecord* Of(WorldRecord& w) { return w.nodes; }
};
template <>
struct Table<ZoomRecord> {
  static constexpr int kind = ZOOM;
  static ZoomRecord* Of(WorldRecord& w) { return w.zooms; }
};
template <>
struct Table<ObjectRecord> {
  static constexpr int kind = OBJECT;
  static ObjectRecord* Of(WorldRecord& w) { return w.objects; }
};
template <>
struct Table<OverlayRecord> {
  static constexpr int kind = OVERLAY;
  static OverlayRecord* Of(WorldRecord& w) { return w.overlays; }
};
template <>
struct Table<ItemRecord> {
  static constexpr int kind = ITEM;
  static ItemRecord* Of(WorldRecord& w) { return w.items; }
};
template <>
struct Table<ScriptRecord> {
  static constexpr int kind = SCRIPT;
  static ScriptRecord* Of(WorldRecord& w) { return w.scripts; }
};
template <>
struct Table<ChoiceRecord> {
  static constexpr int kind = CHOICE;
  static ChoiceRecord* Of(WorldRecord& w) { return w.choices; }
};
template <>
struct Table<TrackRecord> {
  static constexpr int kind = TRACK;
  static TrackRecord* Of(WorldRecord& w) { return w.tracks; }
};

// The record of the bound entity of that kind; halts when none is bound and
// then gives the blank record 0.
template <class Record>
Record& GetBind() {
  return Table<Record>::Of(World())[GetBindID(Table<Record>::kind)];
}

// The record of an identifier taken from the world; 0, and anything outside
// the table, gives the blank record 0.
template <class Record>
Record& RecordOf(int id) {
  if (id < 0 || id >= CapacityOf(Table<Record>::kind)) id = 0;
  return Table<Record>::Of(World())[id];
}

// The player's current records.
RoomRecord& GetCurrRoom();
NodeRecord& GetCurrNode();
ZoomRecord& GetCurrZoom();
ItemRecord& GetCurrItem();

}  // namespace kestrum
