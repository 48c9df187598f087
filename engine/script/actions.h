// Running what a click does: an object's action, an item used on an object
// or on another item, a click on an inventory slot, a room's enter handler.
// The input handling finds what is under the mouse and calls these; what
// they show, play or switch to goes through the effects the engine installs.
#pragma once

namespace kestrum {

struct ActionEffects {
  // Shows a feedback text.
  void (*show_text)(const char* text) = nullptr;
  // Shows a spoken line's text, kept until replaced or cleared.
  void (*show_line)(const char* text) = nullptr;
  // Plays a voice file on the effect channel for spoken texts (the name may
  // be empty when none was given).
  void (*play_voice)(const char* file) = nullptr;
  // Switches the view: ROOM, NODE, ZOOM or OVERLAY of that name, or closes
  // the top zoom (ZOOM_OUT) or all zooms (ZOOM_BACK).
  void (*switch_view)(int code, const char* name) = nullptr;
  void (*show_journal)() = nullptr;
};
void SetActionEffects(const ActionEffects& effects);
const ActionEffects& GetActionEffects();

// Binds the object, logs "Clicked on <name>" and runs its action; a handler
// call is followed by RebindCurrent.
void FireObjectClick(int object_id);
// The held item used on an object: the item is dropped, then the object's
// reaction to it runs, or the item's refusal when there is none. An object
// whose action is not a text or a call only drops the item.
void UseItemOnObject(int object_id);
// The held item used on an item of the inventory: the clicked item's
// reaction to it, or the held item's refusal; then the held item is
// dropped. Using an item on itself puts it back.
void UseItemOnItem(int item_id);
// A click on an inventory slot (1 to 59): without a held item the item in it
// is picked up, or the journal shown for the item named "journal"; with one
// an empty slot drops it and an item slot uses it on that item.
void ClickInventorySlot(int slot);
// Fires the room's enter handler.
void FireRoomEnter(int room_id);

}  // namespace kestrum
