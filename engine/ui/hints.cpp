/*
 * Keeps the script's hint switch, the three hint texts with their once-only flags, and the hint
 * item's name. SetHint fills the texts. HintEvent 0 and 1 flip the switch, and pointer events 2 to
 * 4 each show their text once until code 6 re-arms them.
 */
#include "engine/ui/hints.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/render/feedback_text.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Main thread. Switched by the script (HintEvent 0 and 1, SetHint), spent by
// the pointer's events; the player's own switch is the `hints` setting.
struct Hints {
  bool on = false;
  bool pending[3] = {true, true, true};  // hints 2, 3 and 4
  char texts[3][kMessageSize] = {};
  char item[kNameSize] = "";
} g_hints;

// Shows hint 2, 3 or 4 once.
void Spend(int code) {
  bool& pending = g_hints.pending[code - HINT_INVENTORY_OPENED];
  const char* text = g_hints.texts[code - HINT_INVENTORY_OPENED];
  // The flag is cleared even when the text is empty, so an unset hint is spent without showing
  // anything.
  if (!pending) return;
  pending = false;
  if (text[0] != '\0') ShowFeedback(text);
}

bool HoldingHintItem() {
  const int held = World().held_item;
  return held > 0 && held < kItemCapacity && std::strcmp(RecordOf<ItemRecord>(held).name, g_hints.item) == 0;
}

}  // namespace

void HintEvent(int code) {
  if (code == HINTS_OFF || code == HINTS_ON) {
    g_hints.on = code == HINTS_ON;
    return;
  }
  // Every code past this check, re-arming (6) included, is ignored while either the script's
  // switch or the player's setting is off.
  if (!g_hints.on || GetSettings().hints == 0) return;
  switch (code) {
    case HINT_INVENTORY_OPENED: Spend(code); break;
    case HINT_ITEM_TAKEN:
    case HINT_INVENTORY_LEFT:
      // Hints 3 and 4 stay pending while the held item is not the named one, so a later event with
      // it in hand still shows them.
      if (g_hints.pending[code - HINT_INVENTORY_OPENED] && HoldingHintItem()) Spend(code);
      break;
    case HINTS_AGAIN:
      for (bool& pending : g_hints.pending) pending = true;
      break;
    default: break;
  }
}

void SetHint(int index, const char* text) {
  if (index >= HINT_INVENTORY_OPENED && index <= HINT_INVENTORY_LEFT)
    CopyText(g_hints.texts[index - HINT_INVENTORY_OPENED], text);
  else if (index == HINT_ITEM_NAME)
    CopyText(g_hints.item, text);
  else
    Log(LOG_MAIN, "WARNING | SetHint : invalid index %d", index);
}

}  // namespace kestrum
