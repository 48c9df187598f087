// What objects, rooms and items do: click actions, hover cursors, room
// handlers, and reactions to items used on objects and on other items.
#pragma once

#include "engine/world/world.h"

namespace kestrum {

// The bound object's click action. SHOW_TEXT_VOICE also takes the voice;
// CALL_FUNCTION installs the handler call; ZOOM_OUT, ZOOM_BACK and the kind
// codes ROOM, NODE, ZOOM, OVERLAY name a view switch. Other codes are
// ignored.
void SetClickAction(int action, const char* text, const char* voice);
void SetHover(int cursor);
void SetEnterHandler(const char* function);
void SetExitHandler(const char* function);

// Adds a reaction of the bound object to the named item. A 64th reaction
// ends the program ("Too may reactions!").
void AddReaction(const char* item_name, int reaction, const char* text, const char* voice);
// Adds the reaction to the bound item and to the named one, each naming the
// other, so that using either on the other runs it. The bound item stays
// bound. A 64th reaction ends the program ("Too many reactions!").
void AddInventoryReaction(const char* item_name, int reaction, const char* text, const char* voice);

// Whether an action code is one a reaction may hold: a text, a spoken text
// or a handler call.
constexpr bool IsReactionCode(int code) {
  return code == SHOW_TEXT || code == CALL_FUNCTION || code == SHOW_TEXT_VOICE;
}

// The reaction that runs when the item is used: the first, from slot 1,
// naming the item with a code of SHOW_TEXT, CALL_FUNCTION or
// SHOW_TEXT_VOICE; null when none does.
const ReactionRecord* FindReaction(const ReactionRecord* reactions, int reaction_count, int item_id);

}  // namespace kestrum
