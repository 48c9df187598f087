#include "engine/ui/choice_view.h"

#include "engine/render/cursors.h"
#include "engine/render/feedback_text.h"
#include "engine/script/lines.h"
#include "engine/ui/choice_list.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// The choice whose entries the list shows, so that the click answers it
// even when the script has bound another choice meanwhile; and the state
// below the view the list opened over, which that view gets back when the
// list closes (an inventory or an overlay still knows where it leads back
// to). Main thread.
int g_shown = 0;
int g_opened_over = 0;
int g_below = 0;

// The answer's way out: the list goes and the cursor is the arrow again
// before the answer's function runs (which may show the list anew).
void CloseChoiceList() {
  ClearList();
  g_shown = 0;
  if (g_opened_over != 0) RestoreStates(g_opened_over, g_below);
  SetCursor(CURSOR_DEFAULT);
}

}  // namespace

void ShowChoice(const char* name) {
  const int id = RetrieveID(CHOICE, name);
  if (id == 0) return;
  Bind(CHOICE, id);
  const ChoiceRecord& choice = RecordOf<ChoiceRecord>(id);
  const int count = choice.entry_count < kChoiceEntryCapacity ? choice.entry_count : kChoiceEntryCapacity;
  if (count <= 0) return;
  ClearFeedback();
  ClearList();
  // The list counts its lines from the bottom: the last entry lowest, entry
  // 0 on top.
  for (int entry = count - 1; entry >= 0; --entry) AddListLine(choice.entry_texts[entry]);
  g_shown = id;
  // Shown again over itself (from a timer, say), the list keeps the state it
  // opened on, so an answer still returns there.
  if (GetState() != CHOICE_VIEW) {
    g_opened_over = GetState();
    g_below = GetPreviousState();
    SetState(CHOICE_VIEW);
  }
  SetCursor(CURSOR_LIST);
  ChoiceInput(CursorX(), CursorY(), 0);
}

int ChoiceLineAt(int y) { return ListLineCount() - ListLineAt(y); }

void ChoiceInput(int /*x*/, int y, int click) {
  const int line = ChoiceLineAt(y);
  const int count = ListLineCount();
  SetListHighlight(line >= 1 && line <= count ? count - line : -1);
  if (!click || g_shown == 0) return;
  Bind(CHOICE, g_shown);
  ChoiceClicked(line, CloseChoiceList);
}

void DrawChoicePass(const FrameView& /*view*/) {
  Begin2D();
  DrawList();
  End2D();
}

}  // namespace kestrum
