// The inventory: an ordered list of item IDs in slots 1 to taken, and the
// one item that may be held on the cursor.
#pragma once

namespace kestrum {

// Copies the four texts into the bound item, each cut at its field's size,
// then tells the world observer of the icon.
void SetItem(const char* icon, const char* description, const char* refusal_text, const char* refusal_voice);
// Appends the bound item to the inventory; a full inventory halts.
void AttachItem();
// Takes the bound item out of its (first) slot; the items after it move down
// one place. An item that is not in the inventory changes nothing.
void RemoveItem();
// The item in the slot becomes the held one (0 for an empty slot).
void HoldItem(int slot);
void DropItem();
bool IsHoldingItem();
// The item ID in a slot.
int GetSlot(int slot);

}  // namespace kestrum
