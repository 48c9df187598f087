// Script functions that build scripted lines and choice lists.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/lines.h"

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

const ApiFunction kFunctions[] = {
    {"ksScriptAdd", ksScriptAdd},
    {"ksChoiceAdd", ksChoiceAdd},
    {"ksChoiceRemove", ksChoiceRemove},
    {"ksChoiceClear", ksChoiceClear},
};

}  // namespace

extern const ApiFamily kLinesApi = kFunctions;

}  // namespace kestrum
