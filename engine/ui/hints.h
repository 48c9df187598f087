// Tutorial hints: three one-time texts that teach the inventory (opening it,
// taking the item the hints are about in hand, leaving it), shown as
// feedback texts when the game has switched them on (ksHints) and the
// player's hints setting is on too. Main thread.
#pragma once

namespace kestrum {

// Hint codes: what the script sends through ksHints and what the pointer
// raises.
enum HintCode : int {
  HINTS_OFF = 0,
  HINTS_ON = 1,
  HINT_INVENTORY_OPENED = 2,
  HINT_ITEM_TAKEN = 3,
  HINT_INVENTORY_LEFT = 4,
  HINT_ITEM_NAME = 5,  // ksHintsSet only: the item hints 3 and 4 are about
  HINTS_AGAIN = 6,     // hints 2, 3 and 4 become pending again
};

// 0 and 1 switch the hints off and on; 2 to 4 show their hint once, when
// the hints are on (and, for 3 and 4, the held item is the hint item); 6
// makes them pending again. Other codes do nothing.
void HintEvent(int code);
// ksHintsSet: the text of hint 2, 3 or 4, or the hint item's name (5); the
// text is cut at its field's size. Another index is logged and ignored.
void SetHint(int index, const char* text);

}  // namespace kestrum
