// Scripted lines (spoken voice files with optional texts) and choice lists
// (answers that each call a script function): building and bookkeeping.
// Playing lines and showing lists belong to the presentation.
#pragma once

namespace kestrum {

// Appends a line to the bound script; a text of 400 characters or more, or
// a 22nd line, halts. The voice name is cut at its field's size.
void ScriptAdd(const char* voice, const char* text, int optional);

// Appends an entry to the bound choice; a 17th entry is ignored. The text
// is cut at 95 characters, the function name at 47.
void ChoiceAdd(const char* text, const char* function);
// Removes the entry selected last from the bound choice; the entries after
// it move up one place.
void ChoiceRemove();
void ChoiceClear();

// A click on line `line` (1 = top) of the shown list of the bound choice.
// A line without an entry does nothing and gives false. Otherwise the view
// returns to the previous state, `close_list` (when given) takes the list
// off the screen, the entry becomes the selected one and its function is
// called.
bool ChoiceClicked(int line, void (*close_list)() = nullptr);

}  // namespace kestrum
