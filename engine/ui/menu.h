// The menu: one record set up by the script (ksMenuSet, ksMenuSetEx,
// ksMenuSetSaveFunc), the full-screen state MENU_VIEW with its main page and
// the load, save and settings pages, and the way in and out of it (a fade
// through black, the game's sounds faded out and in, the menu music on
// channel 7). Questions are asked through the yes/no dialog
// (engine/ui/dialog.h). Saved games are reached through hooks the
// composition root installs, since they live above this layer. Main thread.
#pragma once

#include <cstddef>

#include "engine/world/world.h"

namespace kestrum {

enum MenuPage { PAGE_MAIN = 0, PAGE_LOAD = 1, PAGE_SAVE = 2, PAGE_NONE = 3, PAGE_SETTINGS = 4 };

// The main page's items, top to bottom; on the other pages item 0 is the
// back button and items 6 to 16 the rows, 6 at the top.
enum MenuItem {
  ITEM_RESUME = 0,
  ITEM_NEW_GAME = 1,
  ITEM_SETTINGS = 2,
  ITEM_LOAD = 3,
  ITEM_SAVE = 4,
  ITEM_QUIT = 5,
  ITEM_FIRST_ROW = 6,
  ITEM_LAST_ROW = 16,
};
constexpr int kMenuPictures = 7;       // texture slots 38 to 44
constexpr int kMenuPictureFirstSlot = 38;
constexpr int kMenuListSlots = 11;     // slots 1 to 10 and the quicksave, 11
constexpr std::size_t kSlotLabelSize = 80;

// The ksMenuSetEx keys: the record's three further names.
enum MenuOption {
  MENU_QUIT_HANDLER = 3006,  // the function called before the program ends
  MENU_BACKGROUND = 3008,    // the picture behind the menu, with clouds over it
  MENU_MUSIC = 3012,         // the music looping on channel 7
};

struct MenuRecord {
  bool available;  // set by ksMenuSet: Escape opens the menu
  char pictures[kMenuPictures][kNameSize];  // "" for the engine's own
  Handler new_game[2];  // the handlers of the dialog's two answers
  Handler quit;
  char background[kNameSize];  // "" for none: the logo, without clouds
  char music[kNameSize];
  Invoker save;  // CallSave once ksMenuSetSaveFunc ran, else None
  int page;
  bool game_in_progress;
  int return_state;  // the view the menu goes back to
  int highlight;     // the item under the pointer, -1 for none
  // The slot list of the load and save pages, index = slot (1 to 11).
  bool slot_exists[kMenuListSlots + 1];
  char slot_labels[kMenuListSlots + 1][kSlotLabelSize];
};
const MenuRecord& Menu();

// ksMenuSet: the seven pictures (slots 38 to 44: the panel behind the
// pages, then the main page's six buttons from the top) and the two
// new-game handlers; marks the menu available.
void SetMenu(const char* const strings[9]);
// ksMenuSetEx; false (with a log line) for a key of no option.
bool SetMenuOption(int key, const char* text);
// ksMenuSetSaveFunc: the save page's labels come from the script's `save`.
void SetMenuSaveFunction();

// The pictures the menu draws: the game's, or the engine's own where the
// game named none or its picture did not load. Loaded as the menu opens.
void LoadMenuPictures();
// Whether slot 38 + index shows the engine's own picture.
bool MenuPictureIsDefault(int index);

void MenuOpen();
void MenuClose();
// Hover (click 0) or left click (1) at (x, y) while the menu shows; also
// run again by the dialog with its answer.
void MenuInput(int x, int y, int click);
// The menu's layout: the item under (x, y) on the current page, or -1; the
// dialog's rows (1 upper, 2 lower) while one is open.
int MenuHitTest(int x, int y);

// Escape's part: whether a menu is set up to open.
bool MenuAvailable();
// ksAbort: the game in progress ends, every sound stops and the menu opens.
void AbortToMenu();
// ksRun with start_with_menu: the menu opens before any game is started.
void OpenStartMenu();
// ksRun without it: the game the script built is in progress from the
// start.
void MarkGameInProgress();

// Saved games, installed by the composition root.
struct SavedGameHooks {
  bool (*save)(int slot, const char* label) = nullptr;
  bool (*load)(int slot) = nullptr;
  // Whether the slot holds a game that loads into this world, checked
  // without changing anything.
  bool (*loadable)(int slot) = nullptr;
  // The label a slot's file begins with; false when it has no file.
  bool (*label)(int slot, char* out, std::size_t size) = nullptr;
};
void SetSavedGameHooks(const SavedGameHooks& hooks);
const SavedGameHooks& GetSavedGameHooks();

// The sounds a load replaces: the playlist stopped, every loaded channel
// stopped and unloaded.
void SilenceForLoad();
// The picture fades to the built-in zoom "black", holds for `milliseconds`
// (the blocking wait; Escape cuts it short) and the zoom closes again.
void FadeThroughBlack(unsigned milliseconds);

}  // namespace kestrum
