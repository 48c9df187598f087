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

// Set by the first halt, read by any later one. Main thread (every world
// check runs there).
bool g_halting = false;

// Loops include the blank record 0, and never run past a table even when a
// counter was restored from a damaged saved game.
int LastIndex(int count, int capacity) { return count < capacity ? count : capacity - 1; }

// Each record of a kind, "<Title> <id> | '<name>'" followed by its own lines.
template <class RecordLines>
void DumpRecords(int kind, RecordLines record_lines) {
  const KindInfo& info = *FindKind(kind);
  WorldRecord& w = World();
  for (int i = 0; i <= LastIndex(info.Counter(w), info.capacity); ++i) {
    Log(LOG_CORE, "%s %d | '%s'", info.title, info.Id(w, i), info.Name(w, i));
    record_lines(i);
  }
}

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
      DumpRecords(ROOM, [&w](int i) {
        Log(LOG_CORE, "Attached nodes: %d", w.rooms[i].node_count);
        Log(LOG_CORE, "Attached zooms: %d", w.rooms[i].zoom_count);
      });
      break;
    case NODE:
      Log(LOG_CORE, "-------- Node content --------");
      Log(LOG_CORE, "Current node: %d", GetCurrRoom().current_node);
      DumpRecords(NODE, [&w](int i) { Log(LOG_CORE, "Attached objects: %d", w.nodes[i].object_count); });
      break;
    case ZOOM:
      Log(LOG_CORE, "-------- Zoom content --------");
      Log(LOG_CORE, "Current zoom: %d", GetCurrZoom().id);
      DumpRecords(ZOOM, [&w](int i) { Log(LOG_CORE, "Attached objects: %d", w.zooms[i].object_count); });
      break;
    case OBJECT:
      Log(LOG_CORE, "------- Object content -------");
      Log(LOG_CORE, "Bound object: %d", BoundID(OBJECT));
      DumpRecords(OBJECT, [&w](int i) {
        Log(LOG_CORE, "Action: %d", w.objects[i].action);
        Log(LOG_CORE, "Reactions: %d", w.objects[i].reaction_count);
      });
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
