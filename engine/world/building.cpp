/*
 * Builds the world records from script calls. A level tracks nesting (WORLD, then ROOM, then NODE
 * or ZOOM), and Begin and End move it only along those pairs. Create takes the next ID of a kind,
 * names it, resets its fields to that kind's defaults and binds it. Attach appends a bound source
 * to a list of the bound target, and the setters write into whichever record of their kind is
 * bound, so binding must come before setting. An observer installed through SetWorldObserver is
 * told when an object's enabled state changes while the node view is shown.
 */
#include "engine/world/building.h"

#include <cstdint>
#include <cstring>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Installed by the composition root at start-up; read by the setters that
// report to it. Main thread.
WorldObserver g_observer;

// A handler counts as empty when its invoker is None and its name is blank.
void ClearHandler(Handler& handler) {
  handler.invoker = Invoker::None;
  handler.name[0] = '\0';
}

// Resets only the listed fields of a newly created record; any field not named here keeps whatever
// its slot already held.
void ApplyDefaults(WorldRecord& w, int kind, int id) {
  switch (kind) {
    case ROOM: {
      RoomRecord& room = w.rooms[id];
      // Creating a room makes it current, so room music and GetCurrRoom during building refer to
      // the room created last.
      w.current_room = id;
      ClearHandler(room.on_enter);
      ClearHandler(room.on_exit);
      room.music_set = 0;
      room.local_timer_count = 0;
      room.current_node = 0;
      room.node_count = 0;
      room.entry_node = 0;
      room.zoom_count = 0;
      room.zoom_depth = 0;
      break;
    }
    case NODE:
      w.nodes[id].object_count = 0;
      w.nodes[id].footstep[0] = '\0';
      break;
    case ZOOM:
      w.zooms[id].object_count = 0;
      w.zooms[id].enter_sound[0] = '\0';
      w.zooms[id].exit_sound[0] = '\0';
      break;
    case OBJECT: {
      ObjectRecord& object = w.objects[id];
      object.enabled = 0;
      object.hover = 0;
      object.action = 0;
      object.reaction_count = 0;
      object.target[0] = '\0';
      object.voice[0] = '\0';
      object.on_click = Invoker::None;
      break;
    }
    case OVERLAY:
      w.overlays[id].image[0] = '\0';
      w.overlays[id].enter_sound[0] = '\0';
      w.overlays[id].exit_sound[0] = '\0';
      break;
    case ITEM: {
      ItemRecord& item = w.items[id];
      item.icon[0] = '\0';
      item.description[0] = '\0';
      item.refusal_text[0] = '\0';
      item.refusal_voice[0] = '\0';
      item.reaction_count = 0;
      break;
    }
    case SCRIPT: w.scripts[id].line_count = 0; break;
    case CHOICE: w.choices[id].entry_count = 0; break;
    case TRACK: {
      TrackRecord& track = w.tracks[id];
      for (auto& file : track.files) file[0] = '\0';
      track.surround = 0;
      // New tracks start at volume 10 with fade in and fade out on and looping off.
      track.volume = 10;
      track.fade_in = 1;
      track.fade_out = 1;
      track.looping = 0;
      break;
    }
    default: break;
  }
}

// Appends an ID at index count + 1; the lists hold as many entries as the
// source table has identifiers, and a full one is never written past.
void Append(std::int32_t* list, std::int32_t& count, int capacity, int id) {
  // Lists are 1-based and index 0 is never written. With a capacity of 8, entries go to indices 1
  // through 7, and a count of 7 halts.
  if (count < 0 || count >= capacity - 1) {
    HaltWith("ERROR | Attach : list full (%d entries)", count);
    return;
  }
  list[++count] = id;
}

}  // namespace

void Begin(int kind) {
  if (!Check(BIND, kind, "Begin")) return;
  WorldRecord& w = World();
  // The level takes the kind's own value for nodes and zooms, so End can compare the two directly.
  if (kind == ROOM && w.level == WORLD)
    w.level = ROOM;
  else if ((kind == NODE || kind == ZOOM) && w.level == ROOM)
    w.level = kind;
  else
    Log(LOG_CORE, "ERROR | Begin : invalid begin");
}

void End(int kind) {
  if (!Check(BIND, kind, "End")) return;
  WorldRecord& w = World();
  if (kind == ROOM && w.level == ROOM)
    w.level = WORLD;
  else if ((kind == NODE || kind == ZOOM) && w.level == kind)
    w.level = ROOM;
  else
    Log(LOG_CORE, "ERROR | End : invalid end");
}

int GetLevel() { return World().level; }

void OpenLevel(int kind) {
  int level = GetLevel();
  switch (kind) {
    case ROOM:
      if (level == WORLD)
        Begin(ROOM);
      else
        Log(LOG_CORE, "ksBegin: rooms can only be created at world level!");
      break;
    case NODE:
      if (level == ROOM) {
        // The node must already be bound, usually by its Create, because it is attached through
        // BoundID before the level changes.
        Attach(ROOM, NODE, BoundID(NODE));
        Begin(NODE);
      } else {
        Log(LOG_CORE, "ksBegin: nodes can only be created inside rooms!");
      }
      break;
    case ZOOM:
      if (level == ROOM)
        Begin(ZOOM);
      else
        Log(LOG_CORE, "ksBegin: zooms can only be created inside rooms!");
      break;
    default: break;
  }
}

void CloseLevel(int kind) {
  if (GetLevel() == kind)
    End(kind);
  else
    Log(LOG_CORE, "ksEnd: invalid call");
}

int Create(int kind, const char* name) {
  if (name == nullptr) name = "";
  // The name's length is measured up to 1 MiB at most, and the FILENAME check decides whether that
  // length is accepted.
  if (!Check(FILENAME, static_cast<int>(strnlen(name, 1 << 20)), "Create")) return 0;
  if (!Check(BIND, kind, "Create")) return 0;
  const KindInfo& info = *FindKind(kind);
  WorldRecord& w = World();
  std::int32_t& counter = info.Counter(w);
  // The next ID is counter + 1. Once the counter reaches capacity the ID stays at capacity, and
  // Check(kind, id) decides whether it passes; for example, capacity 100 and counter 100 give id
  // 100.
  int id = counter < info.capacity ? counter + 1 : info.capacity;
  if (!Check(kind, id, "Create")) return 0;
  counter = id;
  CopyText(info.Name(w, id), kNameSize, name);
  info.Id(w, id) = id;
  ApplyDefaults(w, kind, id);
  // Binding last makes the new entity the target of the setters and Attach calls that follow.
  Bind(kind, id);
  return id;
}

void Attach(int target_kind, int source_kind, int source_id) {
  if (!Check(BIND, target_kind, "Attach") || !Check(BIND, source_kind, "Attach") ||
      !CheckID(source_kind, source_id, "Attach"))
    return;
  // The target is found through its bound ID, not an argument, so both ends must be bound before
  // the call.
  if (BoundID(target_kind) == 0) {
    HaltWith("ERROR | Attach : target not bound");
    return;
  }
  if (BoundID(source_kind) == 0) {
    HaltWith("ERROR | Attach : source not bound");
    return;
  }
  WorldRecord& w = World();
  int target = BoundID(target_kind);
  bool valid = true;
  switch (target_kind) {
    case ROOM: {
      RoomRecord& room = w.rooms[target];
      if (source_kind == NODE) {
        Append(room.room_nodes, room.node_count, kNodeCapacity, source_id);
        // The first node attached becomes the room's entry node until SetLastVisited sets another.
        if (room.node_count == 1) room.entry_node = source_id;
      } else if (source_kind == ZOOM) {
        Append(room.room_zooms, room.zoom_count, kZoomCapacity, source_id);
      } else {
        valid = false;
      }
      break;
    }
    case NODE:
      if (source_kind == OBJECT)
        Append(w.nodes[target].node_objects, w.nodes[target].object_count, kObjectCapacity, source_id);
      else
        valid = false;
      break;
    case ZOOM:
      if (source_kind == OBJECT)
        Append(w.zooms[target].zoom_objects, w.zooms[target].object_count, kObjectCapacity, source_id);
      else
        valid = false;
      break;
    // Other target kinds leave valid true and do nothing, without halting.
    default: break;
  }
  if (!valid) {
    HaltWith("ERROR | Attach : invalid source");
  }
}

void BindByName(int kind, const char* name) { Bind(kind, RetrieveID(kind, name)); }

void Place(int x, int y, int width, int height, int face) {
  ObjectRecord& object = GetBind<ObjectRecord>();
  bool in_zoom = GetLevel() == ZOOM;
  // Zoom pictures are drawn 64 pixels below the top of the screen.
  if (in_zoom) y = y > INT32_MAX - 64 ? INT32_MAX : y + 64;
  object.enabled = 1;
  object.x = x;
  object.y = y;
  object.width = width;
  object.height = height;
  object.face = face;
  // Nothing checks for duplicates, so each call appends again; placing one object twice lists it
  // twice.
  Attach(in_zoom ? ZOOM : NODE, OBJECT, object.id);
}

void SetAudio(int code, const char* file) {
  switch (code) {
    case 40: {
      // The current room, which while building is the room created last.
      // Before the first room there is none: record 0 stays blank.
      if (World().current_room == 0) {
        Log(LOG_CORE, "ksAudio: room music set outside any room!");
        break;
      }
      RoomRecord& room = GetCurrRoom();
      room.music_set = 1;
      CopyText(room.music_file, file);
      break;
    }
    case ZOOM_OUT:
    case ZOOM_BACK: CopyText(GetBind<ZoomRecord>().exit_sound, file); break;
    case ZOOM: CopyText(GetBind<ZoomRecord>().enter_sound, file); break;
    default: break;
  }
}

void SetFootstep(const char* file) { CopyText(GetBind<NodeRecord>().footstep, file); }

void SetOverlay(const char* image, const char* enter_sound, const char* exit_sound) {
  OverlayRecord& overlay = GetBind<OverlayRecord>();
  CopyText(overlay.image, image);
  CopyText(overlay.enter_sound, enter_sound);
  CopyText(overlay.exit_sound, exit_sound);
}

void SetLastVisited(const char* node_name) {
  RoomRecord& room = GetBind<RoomRecord>();
  // Stores whatever RetrieveID returns for that name.
  room.entry_node = RetrieveID(NODE, node_name);
}

void SetObjectEnabled(bool enabled) {
  GetBind<ObjectRecord>().enabled = enabled ? 1 : 0;
  // The observer is called only in the node view and only when its hook has been set.
  if (GetState() == NODE_VIEW && g_observer.rebuild_hot_spots != nullptr) g_observer.rebuild_hot_spots();
}

void RebindCurrent() {
  // The node comes from the current room, so the room is bound first; the zoom is bound by the
  // current zoom record's own ID.
  Bind(ROOM, World().current_room);
  Bind(NODE, GetCurrRoom().current_node);
  Bind(ZOOM, GetCurrZoom().id);
}

int CreateBuiltInZoom() {
  // Create returns 0 on a halt, and the image and mask are written only when it succeeds.
  int id = Create(ZOOM, "black");
  if (id != 0) {
    CopyText(World().zooms[id].image, "black.jpg");
    // The mask name every picture gets from its image name.
    CopyText(World().zooms[id].mask, "black_msk.tga");
  }
  return id;
}

// Copies the whole struct, replacing every hook; a member left null is skipped by callers that
// test it, as SetObjectEnabled does.
void SetWorldObserver(const WorldObserver& observer) { g_observer = observer; }
const WorldObserver& GetWorldObserver() { return g_observer; }

}  // namespace kestrum
