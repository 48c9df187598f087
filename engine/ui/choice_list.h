// The list of text lines shown in the CHOICE_VIEW state: a choice's answers
// (engine/ui/choice_view.h) or a yes/no dialog's question and answers (the
// menu's). Both fill this one list, so the state draws and hit-tests one
// thing whoever asked.
//
// Lines are numbered from the bottom: line 0 is the lowest. Line i stands on
// the baseline 8 + 16 i units above the bottom edge of the window (248 +
// 16 i when the list has exactly four lines), in the replaceable font at
// x 16, or centred on the window in the menu's form, where the last (top)
// line is the question, in white. Every line is cyan; the highlighted one
// is drawn again brighter. At most 16 lines of at most 95 characters.
// Main thread.
#pragma once

namespace kestrum {

constexpr int kListLineCapacity = 16;
constexpr int kListLineSize = 96;

// Empties the list: no lines, no highlight, the left-aligned form.
void ClearList();
// Adds a line above the others (cut at 95 characters); false when the list
// is full.
bool AddListLine(const char* text);
int ListLineCount();
// The text of line `index`; "" outside the list.
const char* ListLine(int index);

// The line drawn brighter; -1 (or any index outside the list) for none.
void SetListHighlight(int index);
int ListHighlight();

// The menu's form: every line centred on the window, the top one white.
void SetListCentred(bool centred);
bool ListCentred();

// The line whose glyph band holds window row y (y from the top): the band
// of line i runs from its baseline 16 units up. Rows below line 0 give
// negative numbers, rows above the top line numbers from ListLineCount()
// on, so callers tell "no line" by the range.
int ListLineAt(int y);
// The baseline of line `index`, y from the top.
int ListBaseline(int index);

// Draws the lines in 2D mode.
void DrawList();

}  // namespace kestrum
