// Script functions of menus, the journal and subtitles.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/ui/journal.h"
#include "engine/ui/journal_state.h"
#include "engine/ui/menu.h"
#include "engine/ui/subtitles.h"

namespace kestrum {

namespace {

int ksMenuShow(lua_State*) {
  MenuOpen();
  return 0;
}

int ksMenuSet(lua_State* L) {
  // Always gathers exactly nine strings, from positions 1 to 9, so SetMenu gets nine entries even
  // when the script passes fewer. Missing ones read as "" and extra arguments are ignored.
  const char* strings[9];
  for (int i = 0; i < 9; ++i) strings[i] = ArgString(L, i + 1);
  SetMenu(strings);
  return 0;
}

int ksMenuSetEx(lua_State* L) {
  // The option index is read with ArgInt, so a missing or non-numeric index reaches SetMenuOption
  // as 0.
  SetMenuOption(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// Any arguments the script passes are ignored.
int ksMenuSetSaveFunc(lua_State*) {
  SetMenuSaveFunction();
  return 0;
}

int ksJournalClear(lua_State*) {
  ResetJournal();
  return 0;
}

// Background picture, font picture, open, page-turn and close sounds.
int ksJournalSet(lua_State* L) {
  // All five are read as strings in that order, and a missing one reads as "".
  SetJournalLook(ArgString(L, 1), ArgString(L, 2), ArgString(L, 3), ArgString(L, 4), ArgString(L, 5));
  return 0;
}

int ksJournalAdd(lua_State* L) {
  // The entry number truncates to a 32-bit integer, and the text reads as "" if absent.
  AddJournalEntry(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

int ksJournalShow(lua_State*) {
  ShowJournal();
  return 0;
}

int ksLoadSubtitle(lua_State* L) {
  LoadSubtitle(ArgString(L, 1));
  return 0;
}

int ksUnloadSubtitle(lua_State*) {
  UnloadSubtitle();
  return 0;
}

// Names each adapter as scripts call it; kMenusApi exposes the table.
const ApiFunction kFunctions[] = {
    {"ksMenuShow", ksMenuShow},
    {"ksMenuSet", ksMenuSet},
    {"ksMenuSetEx", ksMenuSetEx},
    {"ksMenuSetSaveFunc", ksMenuSetSaveFunc},
    {"ksJournalClear", ksJournalClear},
    {"ksJournalSet", ksJournalSet},
    {"ksJournalAdd", ksJournalAdd},
    {"ksJournalShow", ksJournalShow},
    {"ksLoadSubtitle", ksLoadSubtitle},
    {"ksUnloadSubtitle", ksUnloadSubtitle},
};

}  // namespace

extern const ApiFamily kMenusApi = kFunctions;

}  // namespace kestrum
