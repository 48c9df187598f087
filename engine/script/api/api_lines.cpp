// Script functions of scripted lines and choice lists: building them,
// playing a script's lines, showing a choice.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/lines.h"
#include "engine/ui/choice_view.h"

namespace kestrum {

namespace {

int ksScriptAdd(lua_State* L) {
  ScriptAdd(ArgString(L, 1), ArgString(L, 2), ArgInt(L, 3));
  return 0;
}

int ksChoiceAdd(lua_State* L) {
  ChoiceAdd(ArgString(L, 1), ArgString(L, 2));
  return 0;
}

int ksChoiceRemove(lua_State*) {
  ChoiceRemove();
  return 0;
}

int ksChoiceClear(lua_State*) {
  ChoiceClear();
  return 0;
}

int ksScriptGo(lua_State* L) {
  PlayScript(ArgString(L, 1));
  return 0;
}

int ksChoiceGo(lua_State* L) {
  ShowChoice(ArgString(L, 1));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksScriptAdd", ksScriptAdd},
    {"ksChoiceAdd", ksChoiceAdd},
    {"ksChoiceRemove", ksChoiceRemove},
    {"ksChoiceClear", ksChoiceClear},
    {"ksScriptGo", ksScriptGo},
    {"ksChoiceGo", ksChoiceGo},
};

}  // namespace

extern const ApiFamily kLinesApi = kFunctions;

}  // namespace kestrum
