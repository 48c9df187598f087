/*
 * Runs what a click does and hands every visible or audible result to the installed ActionEffects
 * callbacks, each skipped while it is null. Texts and names are copied into local buffers before
 * anything runs, because a handler, reaction or view switch may change the record they came from.
 * A handler call through Fire is always followed by RebindCurrent.
 */
#include "engine/script/actions.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/script/handlers.h"
#include "engine/script/reactions.h"
#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Installed by the composition root at start-up; read by every click action.
// Main thread.
ActionEffects g_effects;

void ShowText(const char* text) {
  if (g_effects.show_text != nullptr) g_effects.show_text(text);
}

void PlayVoice(const char* file) {
  if (g_effects.play_voice != nullptr) g_effects.play_voice(file);
}

// A handler may add reactions or change the action it came from, so the
// texts are copied before anything runs.
void RunReaction(const ReactionRecord& found) {
  ReactionRecord reaction;
  reaction.reaction = found.reaction;
  reaction.invoker = found.invoker;
  CopyText(reaction.text, found.text);
  CopyText(reaction.voice, found.voice);
  switch (reaction.reaction) {
    case SHOW_TEXT: ShowText(reaction.text); break;
    case SHOW_TEXT_VOICE:
      ShowText(reaction.text);
      PlayVoice(reaction.voice);
      break;
    case CALL_FUNCTION:
      Fire(reaction.invoker, reaction.text);
      RebindCurrent();
      break;
    default: break;
  }
}

// Shows and voices the held item's refusal, used when the target has no reaction to that item.
void Refuse(int held_id) {
  char text[kMessageSize];
  char voice[kNameSize];
  const ItemRecord& held = RecordOf<ItemRecord>(held_id);
  CopyText(text, held.refusal_text);
  CopyText(voice, held.refusal_voice);
  ShowText(text);
  PlayVoice(voice);
}

}  // namespace

void SetActionEffects(const ActionEffects& effects) { g_effects = effects; }
const ActionEffects& GetActionEffects() { return g_effects; }

void FireObjectClick(int object_id) {
  // An object that cannot be bound does nothing and is not logged.
  if (!Bind(OBJECT, object_id)) return;
  const ObjectRecord& object = RecordOf<ObjectRecord>(object_id);
  Log(LOG_MAIN, "Clicked on %s", object.name);
  char target[kMessageSize];
  char voice[kNameSize];
  CopyText(target, object.target);
  CopyText(voice, object.voice);
  switch (object.action) {
    case SHOW_TEXT: ShowText(target); break;
    case SHOW_TEXT_VOICE:
      ShowText(target);
      PlayVoice(voice);
      break;
    // The object's own handler runs with the target text as its argument.
    case CALL_FUNCTION:
      Fire(object.on_click, target);
      RebindCurrent();
      break;
    case ZOOM_OUT:
    case ZOOM_BACK:
    case ROOM:
    case NODE:
    case ZOOM:
    case OVERLAY:
      // The action code passes through as the switch kind, with the target text as the name.
      if (g_effects.switch_view != nullptr) g_effects.switch_view(object.action, target);
      break;
    default: break;
  }
}

void UseItemOnObject(int object_id) {
  const ObjectRecord& object = RecordOf<ObjectRecord>(object_id);
  // Read before DropItem, so the reaction lookup and the refusal still know which item was held.
  int held_id = GetCurr(ITEM);
  // The cursor returns to normal before the reaction runs.
  DropItem();
  if (!IsReactionCode(object.action)) return;
  if (const ReactionRecord* found = FindReaction(object.reactions, object.reaction_count, held_id))
    RunReaction(*found);
  else
    Refuse(held_id);
}

void UseItemOnItem(int item_id) {
  int held_id = GetCurr(ITEM);
  // Clicking the held item's own slot skips both reaction and refusal; only DropItem runs.
  if (item_id != held_id) {
    const ItemRecord& item = RecordOf<ItemRecord>(item_id);
    if (const ReactionRecord* found = FindReaction(item.reactions, item.reaction_count, held_id))
      RunReaction(*found);
    else
      Refuse(held_id);
  }
  DropItem();
}

void ClickInventorySlot(int slot) {
  // Slot 0 and slots from kSlotCount up are ignored.
  if (slot < 1 || slot >= kSlotCount) return;
  int item_id = GetSlot(slot);
  if (IsHoldingItem()) {
    if (item_id == 0) {
      DropItem();
      return;
    }
    // The clicked item is bound before it becomes the target of the held item.
    Bind(ITEM, item_id);
    UseItemOnItem(item_id);
    return;
  }
  if (item_id == 0) return;
  Bind(ITEM, item_id);
  // Only an exact name match opens the journal; the journal item is never held.
  if (std::strcmp(RecordOf<ItemRecord>(item_id).name, "journal") == 0) {
    if (g_effects.show_journal != nullptr) g_effects.show_journal();
  } else {
    HoldItem(slot);
  }
}

void FireRoomEnter(int room_id) { Fire(RecordOf<RoomRecord>(room_id).on_enter); }

}  // namespace kestrum
