// Scripted lines (spoken voice files with optional texts) and choice lists
// (answers that each call a script function): building them, playing a
// script's lines, and answering a choice. Showing a choice's list belongs to
// the interface (engine/ui/choice_view.h).
#pragma once

namespace kestrum {

// Appends a line to the bound script; a text of 400 characters or more, or
// a 22nd line, halts. The voice name is cut at its field's size.
void ScriptAdd(const char* voice, const char* text, int optional);

// Plays the named script's lines one after the other on the voice channel
// (13), each text shown as the feedback text while its voice plays, and
// returns when the last has ended. Frames run meanwhile (engine/script/
// wait.h). Optional lines play only with the hints switch (1029) on; Escape
// ends the current line only; a voice that cannot play ends its line at
// once; a closed window ends them all. Music (channels 1 to 7 and new
// playlist entries) is ducked for the whole script and restored after it,
// and the feedback text is cleared at the end. A script started from a
// handler while another plays (a timer's, say) plays inside it, and the
// music comes back once the outer one ends. A name that matches no script
// halts.
void PlayScript(const char* name);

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
