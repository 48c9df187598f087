// Script functions that move the player and turn the view.
#include "engine/render/view_switch.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"

namespace kestrum {

namespace {

// ksSwitch (code, name): room 2000, node 2001, zoom 2002 or overlay 2004 of
// that name; 32 closes the top zoom, 33 every zoom (name not used).
int ksSwitch(lua_State* L) {
  SwitchView(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksSwitch", ksSwitch},
};

}  // namespace

extern const ApiFamily kNavigationApi = kFunctions;

}  // namespace kestrum
