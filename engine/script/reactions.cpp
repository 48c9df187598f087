/*
 * Fills in the click, hover, handler and reaction fields of the bound object, room or item.
 * Reaction tables start at slot 1: Append writes to slot ++count, leaving slot 0 unused, and
 * FindReaction scans slots 1 to count. When a table is full, Append logs, shows the caller's
 * message and exits the engine. AddInventoryReaction writes the pair into both items' tables, so
 * FindReaction finds it from either side.
 */
#include "engine/script/reactions.h"

#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"

namespace kestrum {

namespace {

// Both the invoker and the name are written, so setting a room handler also arms it.
void SetHandler(Handler& handler, const char* function) {
  handler.invoker = Invoker::CallHandler;
  CopyText(handler.name, function);
}

// Appends a reaction; a full table ends the program with the caller's
// message (objects and items were given different texts).
void Append(std::int32_t& count, ReactionRecord* reactions, int item_id, int reaction, const char* text,
            const char* voice, const char* full_message) {
  // Slot 0 is skipped, so the last usable slot is kReactionCapacity - 1. With count at that value,
  // the pre-increment below would step past the array, so this check stops it first.
  if (count < 0 || count >= kReactionCapacity - 1) {
    Log(LOG_CORE, "CRITICAL: too many reacts");
    ShowFatalMessage(full_message);
    ExitEngine(1);
  }
  ReactionRecord& slot = reactions[++count];
  slot.item = item_id;
  slot.reaction = reaction;
  CopyText(slot.text, text);
  CopyText(slot.voice, voice);
  slot.invoker = Invoker::CallHandler;
}

}  // namespace

void SetClickAction(int action, const char* text, const char* voice) {
  switch (action) {
    case SHOW_TEXT:
    case CALL_FUNCTION:
    case ZOOM_OUT:
    case ZOOM_BACK:
    case SHOW_TEXT_VOICE:
    case ROOM:
    case NODE:
    case ZOOM:
    case OVERLAY: break;
    default: return;
  }
  // Accepted codes replace the action and the target. on_click and voice are written only for
  // their own codes and keep any earlier value otherwise.
  ObjectRecord& object = GetBind<ObjectRecord>();
  object.action = action;
  CopyText(object.target, text);
  if (action == CALL_FUNCTION) object.on_click = Invoker::CallHandler;
  if (action == SHOW_TEXT_VOICE) CopyText(object.voice, voice);
}

void SetHover(int cursor) { GetBind<ObjectRecord>().hover = cursor; }
void SetEnterHandler(const char* function) { SetHandler(GetBind<RoomRecord>().on_enter, function); }
void SetExitHandler(const char* function) { SetHandler(GetBind<RoomRecord>().on_exit, function); }

void AddReaction(const char* item_name, int reaction, const char* text, const char* voice) {
  int item_id = RetrieveID(ITEM, item_name);
  ObjectRecord& object = GetBind<ObjectRecord>();
  Append(object.reaction_count, object.reactions, item_id, reaction, text, voice, "Too may reactions!");
}

void AddInventoryReaction(const char* item_name, int reaction, const char* text, const char* voice) {
  int other_id = RetrieveID(ITEM, item_name);
  int own_id = GetBindID(ITEM);
  ItemRecord& own = RecordOf<ItemRecord>(own_id);
  Append(own.reaction_count, own.reactions, other_id, reaction, text, voice, "Too many reactions!");
  // The own item is bound again afterwards, so the caller's binding is the same as on entry.
  Bind(ITEM, other_id);
  ItemRecord& other = RecordOf<ItemRecord>(other_id);
  Append(other.reaction_count, other.reactions, own_id, reaction, text, voice, "Too many reactions!");
  Bind(ITEM, own_id);
}

const ReactionRecord* FindReaction(const ReactionRecord* reactions, int reaction_count, int item_id) {
  // The first match wins, so a later reaction for the same item never runs.
  for (int i = 1; i <= reaction_count && i < kReactionCapacity; ++i)
    if (reactions[i].item == item_id && IsReactionCode(reactions[i].reaction)) return &reactions[i];
  return nullptr;
}

}  // namespace kestrum
