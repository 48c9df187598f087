/*
 * Keeps the inventory in the world store: slots 1 to taken hold item IDs in the order they were
 * added, and held_item is the one item on the cursor. SetItem, AttachItem and RemoveItem act on
 * the item bound by the bind model, so an item must be bound first. A failed check halts through
 * HaltWith and then returns without touching the store, because a halt started during another halt
 * returns at once.
 */
#include "engine/world/inventory.h"

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/world/building.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// The bound item, or 0 after logging the operation's own message and halting.
int BoundItemFor(const char* caller) {
  int id = BoundID(ITEM);
  if (id == 0) {
    HaltWith("ERROR | %s : target not bound", caller);
  }
  return id;
}

}  // namespace

void SetItem(const char* icon, const char* description, const char* refusal_text, const char* refusal_voice) {
  int id = BoundItemFor("SetItem");
  if (id == 0) return;
  ItemRecord& item = RecordOf<ItemRecord>(id);
  CopyText(item.icon, icon);
  CopyText(item.description, description);
  CopyText(item.refusal_text, refusal_text);
  CopyText(item.refusal_voice, refusal_voice);
  if (auto item_icon_set = GetWorldObserver().item_icon_set) item_icon_set(id, item.icon);
}

void AttachItem() {
  int id = BoundItemFor("AttachItem");
  if (id == 0) return;
  WorldRecord& w = World();
  // Slot 0 is never filled, so at most 59 items fit: taken 59 is refused.
  if (w.taken < 0 || w.taken >= kSlotCount - 1) {
    HaltWith("ERROR | AttachItem : inventory full (%d items)", w.taken);
    return;
  }
  // Pre-increment: with taken 0, the first item lands in slot 1.
  w.slots[++w.taken] = id;
}

void RemoveItem() {
  int slot = GetCurr(SLOT);
  // Slot 0 means the item is not carried: nothing moves.
  if (slot == 0) return;
  WorldRecord& w = World();
  int last = w.taken < kSlotCount ? w.taken : kSlotCount - 1;
  // Each later item moves down one place; the final slot has no successor and gets 0.
  for (int i = slot; i <= last; ++i) w.slots[i] = i + 1 < kSlotCount ? w.slots[i + 1] : 0;
  --w.taken;
}

void HoldItem(int slot) {
  if (!Check(SLOT, slot, "HoldItem")) return;
  // Slot 0 passes Check and is never written here, so holding it clears the held item.
  World().held_item = World().slots[slot];
}

void DropItem() { World().held_item = 0; }

bool IsHoldingItem() { return World().held_item != 0; }

int GetSlot(int slot) {
  if (!Check(SLOT, slot, "GetSlot")) return 0;
  return World().slots[slot];
}

}  // namespace kestrum
