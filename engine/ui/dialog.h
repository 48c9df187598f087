// The yes/no dialog over the menu: a question with two answers, asked in
// two phases. The first call opens it (state CHOICE_VIEW over MENU_VIEW)
// and returns at once; the player's click records the answer and runs the
// menu item that asked again, whose second call closes the dialog and
// returns the answer. Lines are kept bottom up: line 0 is the lower answer,
// line 1 the upper, line 2 the question. Main thread.
#pragma once

#include <cstddef>

namespace kestrum {

constexpr int kDialogLines = 4;
constexpr std::size_t kDialogLineSize = 96;

struct DialogRecord {
  char lines[kDialogLines][kDialogLineSize];
  int line_count;
  int highlight;  // the line shown highlighted, -1 for none
  bool open;
  bool answer1;   // the upper row (line 1) was clicked
  bool answer2;   // the lower row (line 0)
  int item;       // the menu item that asked
};
const DialogRecord& Dialog();
bool DialogOpen();

// Kind 1: "Start a new game?" with a game in progress, else the edition
// question; 5: "Quit the game?"; others: "Load a saved game?" on the load
// page, "Replace saved game?" elsewhere. Returns 0 when it opened the
// dialog; when one is open, closes it and returns 1 for the upper answer,
// else 0.
int YesNoDialog(int kind);
// Hover (click 0) or click (1) while the dialog shows over the menu.
void DialogInput(int x, int y, int click);
// The dialog row under (x, y): 1 upper, 2 lower, -1 none.
int DialogHitTest(int x, int y);

// The dialog's drawing, over the menu: a band across the bottom with the
// lines centred, the question white, the answers teal, the highlighted
// answer bright.
void DrawDialogLines();

}  // namespace kestrum
