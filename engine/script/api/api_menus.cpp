// Script functions of menus, the journal and subtitles.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/ui/subtitles.h"

namespace kestrum {

namespace {

int ksLoadSubtitle(lua_State* L) {
  LoadSubtitle(ArgString(L, 1));
  return 0;
}

int ksUnloadSubtitle(lua_State*) {
  UnloadSubtitle();
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksLoadSubtitle", ksLoadSubtitle},
    {"ksUnloadSubtitle", ksUnloadSubtitle},
};

}  // namespace

extern const ApiFamily kMenusApi = kFunctions;

}  // namespace kestrum
