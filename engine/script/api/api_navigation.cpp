// Script functions that move the player and turn the view.
#include "engine/render/view_switch.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/ui/flow_control.h"

namespace kestrum {

namespace {

// ksSwitch (code, name): room 2000, node 2001, zoom 2002 or overlay 2004 of
// that name; 32 closes the top zoom, 33 every zoom (name not used).
int ksSwitch(lua_State* L) {
  SwitchView(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// ksLookAt (direction, mode): direction 1-6, at once (1) or turning (2).
int ksLookAt(lua_State* L) {
  LookAt(ArgInt(L, 1), ArgInt(L, 2));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksSwitch", ksSwitch},
    {"ksLookAt", ksLookAt},
};

}  // namespace

extern const ApiFamily kNavigationApi = kFunctions;

}  // namespace kestrum
