// The journal screen (JOURNAL_VIEW): its pictures and sounds, showing and
// closing it, the pointer on it, and its pass. The lines it shows are the
// journal's stored state (engine/ui/journal_state.h).
//
// The page is the game's background picture (ksJournalSet) stretched over
// the window, or the engine's parchment (journal_def.tga from kestrum.res)
// when the game sets none or its picture does not load, or else a plain
// cream sheet; the cloud layer shows around it. The lines are drawn in
// black, 76 to a page in two columns of 38: from x 32, y 100 (y from the
// top), 16 units apart, the second column 480 units to the right. The font
// is the game's journal font picture, else font slot 24 (ksFont's).
//
// The journal opens and closes at once, without a cross-fade: the inventory
// it opens over keeps the cross-fade's picture as its background.
//
// A left click below y 604 closes the journal; above it a click on the
// left half of the window turns back a page and on the right half forward.
// The sounds for opening, turning a page and closing play on the voice
// channel (13), as the engine's other click sounds do. Main thread.
#pragma once

namespace kestrum {

struct FrameView;

// ksJournalSet: the background picture, the font picture and the sounds of
// opening, turning a page and closing; empty names mean none. The pictures
// load at once (or, before the renderer has started, when the journal is
// first shown); one that does not load logs a WARNING and the page falls
// back as above. "font_def.tga" names the engine's own font.
void SetJournalLook(const char* background, const char* font, const char* open_sound,
                    const char* page_sound, const char* close_sound);

// ksJournalShow and the inventory item named "journal": the state becomes
// JOURNAL_VIEW over the view shown, with the open sound. Nothing happens
// when the journal is shown already; during a cutscene or before any view
// it is refused with a WARNING.
void ShowJournal();
// Closes the journal with its sound and returns to the states it was opened
// over (both the view and that view's own previous state, so the inventory
// leaves to where it came from); under alternate control the pointer goes
// to the window centre. Used by a click below y 604, the right button and
// Escape. Does nothing unless the journal is shown.
void CloseJournal();

// The pointer on the journal: hover (click 0) sets the cursor (the close
// cursor 23 below y 604; over a half that has a page that way the turn
// arrow, when the game loaded one; else the default); a left click (1)
// closes or turns as above.
void JournalInput(int x, int y, int click);

// The JOURNAL_VIEW pass, in 2D over the cloud layer.
void DrawJournalPass(const FrameView& view);

}  // namespace kestrum
