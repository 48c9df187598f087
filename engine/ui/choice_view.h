// The CHOICE_VIEW state: the list of lines (engine/ui/choice_list.h) over
// the picture of the state it opened on. A choice's answers are shown by
// ShowChoice (ksChoiceGo), which returns at once; a click on an answer takes
// the list away and calls that answer's function. The menu's yes/no
// dialogs use the same state and list: they fill the list themselves, and
// the pointer hands the state's input to the dialog (ScreenInputs::dialog,
// engine/ui/pointer.h) whenever the state below is the menu. Main thread.
#pragma once

#include "engine/render/frame.h"

namespace kestrum {

// Shows the named choice's entries, entry 0 on the top line, with the list
// cursor: the state becomes CHOICE_VIEW (remembering the one below) and the
// feedback text is cleared. A choice without entries changes nothing; a
// name that matches no choice halts.
void ShowChoice(const char* name);

// Pointer input over a choice's list: hovering highlights the entry under
// the pointer, a click on one answers (ChoiceClicked with its line number
// counted from the top, 1 the top line); rows without an entry do nothing.
void ChoiceInput(int x, int y, int click);

// The line number from the top (1 = the top line) under window row y, or a
// number outside 1..ListLineCount() for rows without a line.
int ChoiceLineAt(int y);

// The state's pass: the list at the left (centred for a dialog over the
// menu). The state below it is drawn by the frame first.
void DrawChoicePass(const FrameView& view);

}  // namespace kestrum
