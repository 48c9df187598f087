#include "engine/world/world.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/engine_exit.h"
#include "engine/base/log.h"

namespace kestrum {

namespace {

// The bind model's bound ID of each kind. Main thread, like the whole world
// store.
int g_bound[kKindCount];

WorldRecord* NewWorld() {
  // calloc hands out fresh zero pages for a block this size, so the tables
  // cost memory only where the game writes them.
  auto* world = static_cast<WorldRecord*>(std::calloc(1, sizeof(WorldRecord)));
  if (world == nullptr) {
    std::fprintf(stderr, "kestrum: cannot allocate the world store (%zu bytes)\n", sizeof(WorldRecord));
    ExitEngine(1);
  }
  world->level = WORLD;
  return world;
}

bool Listed(const std::int32_t* list, int count, int capacity, int id) {
  if (count >= capacity) count = capacity - 1;
  for (int i = 1; i <= count; ++i)
    if (list[i] == id) return true;
  return false;
}

}  // namespace

std::int32_t* CounterOf(WorldRecord& w, int kind) {
  const KindInfo* info = FindKind(kind);
  return info != nullptr ? &info->Counter(w) : nullptr;
}

WorldRecord& World() {
  // Main thread only: the script, the frame and the saved games reach it
  // there, never a worker thread.
  static WorldRecord* world = NewWorld();
  return *world;
}

int CapacityOf(int kind) {
  const KindInfo* info = FindKind(kind);
  return info != nullptr ? info->capacity : 0;
}

int CountOf(int kind) {
  std::int32_t* counter = CounterOf(World(), kind);
  return counter != nullptr ? *counter : 0;
}

int BoundID(int kind) { return IsKind(kind) ? g_bound[kind - kFirstKind] : 0; }

bool Check(int check_kind, int value, const char* caller) {
  if (IsKind(check_kind)) {
    if (value >= 0 && value < CapacityOf(check_kind)) return true;
    HaltWith("ERROR | %s : too many %ss", caller, FindKind(check_kind)->word);
    return false;
  }
  switch (check_kind) {
    case STATE:
      if (value >= NODE_VIEW && value <= JOURNAL_VIEW) return true;
      HaltWith("ERROR | %s : invalid state %d", caller, value);
      return false;
    case BIND:
      if (IsKind(value)) return true;
      HaltWith("ERROR | %s : invalid bind %d", caller, value);
      return false;
    case FILENAME:
      if (value >= 0 && value < static_cast<int>(kNameSize)) return true;
      HaltWith("ERROR | %s : filename too long (%d)", caller, value);
      return false;
    case SLOT:
      if (value >= 0 && value < kSlotCount) return true;
      HaltWith("ERROR | %s : invalid slot %d", caller, value);
      return false;
    case TAG:
      if (value >= WORLD && value <= 3012) return true;
      HaltWith("ERROR | %s : invalid tag %d", caller, value);
      return false;
    default:
      HaltWith("ERROR | %s : invalid target %d passed to Check function!", caller, check_kind);
      return false;
  }
}

bool CheckID(int kind, int id, const char* caller) {
  if (!IsKind(kind)) {
    HaltWith("ERROR | %s : invalid target %d passed to CheckID function!", caller, kind);
    return false;
  }
  // The counter stays below the capacity, but a restored game may not.
  if (id >= 0 && id <= CountOf(kind) && id < CapacityOf(kind)) return true;
  HaltWith("ERROR | %s : invalid %s %d", caller, FindKind(kind)->word, id);
  return false;
}

bool Bind(int kind, int id) {
  if (!Check(BIND, kind, "Bind") || !CheckID(kind, id, "Bind")) return false;
  g_bound[kind - kFirstKind] = id;
  return true;
}

int GetBindID(int kind) {
  if (!Check(BIND, kind, "GetBind")) return 0;
  int id = BoundID(kind);
  if (id == 0) {
    HaltWith("ERROR | GetBind : target not bound");
  }
  return id;
}

int RetrieveID(int kind, const char* name) {
  if (!Check(BIND, kind, "RetrieveID")) return 0;
  if (name == nullptr) name = "";
  WorldRecord& w = World();
  int count = CountOf(kind);
  if (count >= CapacityOf(kind)) count = CapacityOf(kind) - 1;
  for (int id = 1; id <= count; ++id) {
    if (std::strcmp(FindKind(kind)->Name(w, id), name) != 0) continue;
    if (kind == NODE) {
      const RoomRecord& room = RecordOf<RoomRecord>(BoundID(ROOM));
      if (!Listed(room.room_nodes, room.node_count, kNodeCapacity, id)) continue;
    } else if (kind == OBJECT) {
      // Objects are found only among those of the view being shown; while
      // the world is built (state 0) no object can be named.
      if (w.state == NODE_VIEW) {
        const NodeRecord& node = RecordOf<NodeRecord>(BoundID(NODE));
        if (!Listed(node.node_objects, node.object_count, kObjectCapacity, id)) continue;
      } else if (w.state == ZOOM_VIEW) {
        const ZoomRecord& zoom = RecordOf<ZoomRecord>(BoundID(ZOOM));
        if (!Listed(zoom.zoom_objects, zoom.object_count, kObjectCapacity, id)) continue;
      } else {
        continue;
      }
    }
    return id;
  }
  HaltWith("ERROR | RetrieveID : ID not found for '%s'!", name);
  return 0;
}

const char* RetrieveName(int kind, int id) {
  if (!Check(BIND, kind, "RetrieveName")) return "";
  // Callers pass identifiers from the world; one outside the table is
  // refused rather than read past it.
  if (id < 0 || id >= CapacityOf(kind)) {
    HaltWith("ERROR | RetrieveName : name not found for %d!", id);
    return "";
  }
  return FindKind(kind)->Name(World(), id);
}

RoomRecord& GetCurrRoom() { return RecordOf<RoomRecord>(World().current_room); }
NodeRecord& GetCurrNode() { return RecordOf<NodeRecord>(GetCurrRoom().current_node); }

ZoomRecord& GetCurrZoom() {
  const RoomRecord& room = GetCurrRoom();
  int depth = room.zoom_depth;
  if (depth < 0 || depth >= kZoomCapacity) depth = 0;
  return RecordOf<ZoomRecord>(room.zoom_stack[depth]);
}

ItemRecord& GetCurrItem() { return RecordOf<ItemRecord>(World().held_item); }

int GetCurr(int code) {
  WorldRecord& w = World();
  switch (code) {
    case WORLD:
    case MENU: return 0;
    case TAKEN: return w.taken;
    case SLOT: {
      int item = BoundID(ITEM);
      if (item == 0) {
        HaltWith("ERROR | GetCurr : target not bound");
        return 0;
      }
      int taken = w.taken < kSlotCount ? w.taken : kSlotCount - 1;
      for (int slot = 1; slot <= taken; ++slot)
        if (w.slots[slot] == item) return slot;
      return 0;
    }
    default: break;
  }
  if (!Check(BIND, code, "GetCurr")) return 0;
  switch (code) {
    case ROOM: return GetCurrRoom().id;
    case NODE: return GetCurrNode().id;
    case ZOOM: return GetCurrZoom().id;
    case ITEM: return GetCurrItem().id;
    default: return 0;
  }
}

void SetState(int state) {
  if (!Check(STATE, state, "SetState")) return;
  WorldRecord& w = World();
  if (state == PREVIOUS) {
    std::int32_t old = w.state;
    w.state = w.previous_state;
    w.previous_state = old;
  } else if (state == OVERLAY_VIEW) {
    // The overlay remembers the view it opened over: it is drawn over that
    // view and PREVIOUS returns to it. Opened again over itself, it keeps it.
    // Opened from the inventory (by a reaction between two items) it takes
    // the inventory's place over the view beneath: going back to the
    // inventory would leave PREVIOUS naming the overlay, and leaving the
    // inventory would open the overlay again instead of the world.
    if (w.state != OVERLAY_VIEW && w.state != INVENTORY_VIEW) w.previous_state = w.state;
    w.state = state;
  } else {
    w.previous_state = w.state;
    w.state = state;
  }
}

void RestoreStates(int state, int previous_state) {
  if (!Check(STATE, state, "RestoreStates")) return;
  if (previous_state != 0 && !Check(STATE, previous_state, "RestoreStates")) return;
  World().state = state;
  World().previous_state = previous_state;
}

int GetState() { return World().state; }
int GetPreviousState() { return World().previous_state; }

void ZoomIn(int zoom_id) {
  if (!CheckID(ZOOM, zoom_id, "ZoomIn")) return;
  RoomRecord& room = GetCurrRoom();
  if (room.zoom_depth < 0 || room.zoom_depth >= kZoomCapacity - 1) {
    HaltWith("ERROR | ZoomIn : zoom stack of room %d is full", room.id);
    return;
  }
  room.zoom_stack[++room.zoom_depth] = zoom_id;
}

int ZoomOut() {
  RoomRecord& room = GetCurrRoom();
  if (room.zoom_depth > 0) --room.zoom_depth;
  return room.zoom_depth;
}

int ZoomDepth() { return GetCurrRoom().zoom_depth; }

void Switch(int kind, const char* name) {
  if (!Check(BIND, kind, "Switch")) return;
  if (name == nullptr) name = "";
  if (BoundID(kind) == 0) {
    HaltWith("ERROR | Switch : target not bound");
    return;
  }
  int id = RetrieveID(kind, name);
  if (id == 0) {
    HaltWith("ERROR | Switch : ID for '%s' not found", name);
    return;
  }
  if (!CheckID(kind, id, "Switch")) return;
  WorldRecord& w = World();
  if (kind == ROOM) {
    w.current_room = id;
  } else if (kind == NODE) {
    RoomRecord& room = GetCurrRoom();
    if (!Listed(room.room_nodes, room.node_count, kNodeCapacity, id)) {
      HaltWith("ERROR | Switch : '%s' not in room", name);
      return;
    }
    room.current_node = id;
  }
}

void ResetWorld() {
  WorldRecord& w = World();
  w.level = WORLD;
  w.current_room = 0;
  w.room_count = 0;
  w.node_count = 0;
  w.object_count = 0;
  w.timer_count = 0;
  w.zoom_count = 0;
  w.script_count = 0;
  w.held_item = 0;
  w.item_count = 0;
  w.taken = 0;
  std::memset(w.slots, 0, sizeof w.slots);
}

}  // namespace kestrum
