// The world dump in the log, and the fatal stop that writes it.
#include <cstdarg>
#include <cstdio>

#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

bool g_halting = false;

// Loops include the blank record 0, and never run past a table even when a
// counter was restored from a damaged saved game.
int LastIndex(int count, int capacity) { return count < capacity ? count : capacity - 1; }

}  // namespace

void DumpWorld(int section) {
  WorldRecord& w = World();
  switch (section) {
    case WORLD:
      Log(LOG_CORE, "------- World content -------");
      Log(LOG_CORE, "Rooms: %d", w.room_count);
      Log(LOG_CORE, "Nodes: %d", w.node_count);
      Log(LOG_CORE, "Objects: %d", w.object_count);
      Log(LOG_CORE, "Zooms: %d", w.zoom_count);
      Log(LOG_CORE, "Overlays: %d", w.overlay_count);
      Log(LOG_CORE, "Items: %d", w.item_count);
      Log(LOG_CORE, "Scripts: %d", w.script_count);
      Log(LOG_CORE, "Timers: %d", w.timer_count);
      Log(LOG_CORE, "Choices: %d", w.choice_count);
      Log(LOG_CORE, "Tracks: %d", w.track_count);
      Log(LOG_CORE, "Size of world: %d", static_cast<int>(sizeof(WorldRecord)));
      break;
    case ROOM:
      Log(LOG_CORE, "-------- Room content --------");
      Log(LOG_CORE, "Current room: %d", w.current_room);
      for (int i = 0; i <= LastIndex(w.room_count, kRoomCapacity); ++i) {
        const RoomRecord& room = w.rooms[i];
        Log(LOG_CORE, "Room %d | '%s'", room.id, room.name);
        Log(LOG_CORE, "Attached nodes: %d", room.node_count);
        Log(LOG_CORE, "Attached zooms: %d", room.zoom_count);
      }
      break;
    case NODE:
      Log(LOG_CORE, "-------- Node content --------");
      Log(LOG_CORE, "Current node: %d", GetCurrRoom().current_node);
      for (int i = 0; i <= LastIndex(w.node_count, kNodeCapacity); ++i) {
        Log(LOG_CORE, "Node %d | '%s'", w.nodes[i].id, w.nodes[i].name);
        Log(LOG_CORE, "Attached objects: %d", w.nodes[i].object_count);
      }
      break;
    case ZOOM:
      Log(LOG_CORE, "-------- Zoom content --------");
      Log(LOG_CORE, "Current zoom: %d", GetCurrZoom().id);
      for (int i = 0; i <= LastIndex(w.zoom_count, kZoomCapacity); ++i) {
        Log(LOG_CORE, "Zoom %d | '%s'", w.zooms[i].id, w.zooms[i].name);
        Log(LOG_CORE, "Attached objects: %d", w.zooms[i].object_count);
      }
      break;
    case OBJECT:
      Log(LOG_CORE, "------- Object content -------");
      Log(LOG_CORE, "Bound object: %d", BoundID(OBJECT));
      for (int i = 0; i <= LastIndex(w.object_count, kObjectCapacity); ++i) {
        const ObjectRecord& object = w.objects[i];
        Log(LOG_CORE, "Object %d | '%s'", object.id, object.name);
        Log(LOG_CORE, "Action: %d", object.action);
        Log(LOG_CORE, "Reactions: %d", object.reaction_count);
      }
      break;
    case INVENTORY:
      Log(LOG_CORE, "----- Inventory content ------");
      Log(LOG_CORE, "Taken: %d", w.taken);
      for (int slot = 0; slot < kSlotCount; ++slot) Log(LOG_CORE, "Slot %d: %d", slot, w.slots[slot]);
      break;
    case TIMERS:
      Log(LOG_CORE, "------- Timer content -------");
      for (int i = 0; i <= LastIndex(w.timer_count, kTimerCapacity); ++i) {
        const TimerRecord& timer = w.timers[i];
        Log(LOG_CORE, "Timer %d | '%s'", timer.timer_id, timer.function);
        Log(LOG_CORE, "Enabled: %d", timer.timer_enabled);
        Log(LOG_CORE, "Elapsed: %d", timer.elapsed);
      }
      break;
    default: Log(LOG_CORE, "ERROR: invalid target %d", section); break;
  }
}

void Halt() {
  if (g_halting) return;
  // Marked before anything else, so that whatever the dump, the message box
  // or the exit steps run into cannot start a second halt.
  g_halting = true;
  // The dump is written even when the configuration switched the log off.
  SetSettingField(&Settings::log, 1);
  Log(LOG_CORE, "==============================");
  Log(LOG_CORE, "Dumping...");
  for (int section : {int{WORLD}, int{ROOM}, int{NODE}, int{ZOOM}, int{OBJECT}, int{INVENTORY}}) DumpWorld(section);
  Log(LOG_CORE, "==============================");
  ShowFatalMessage("Critical error found in core module. Halting program.");
  // A halt is a failure; the exit status says so.
  ExitEngine(1);
}

bool HaltInProgress() { return g_halting; }

void HaltWith(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  SetSettingField(&Settings::log, 1);
  Log(LOG_CORE, "%s", message);
  Halt();
}

}  // namespace kestrum
