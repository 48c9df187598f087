// Script functions that start timers.
#include "engine/script/args.h"
#include "engine/script/timers.h"

namespace kestrum::api {

int ksTimerCreate(lua_State* L) {
  StartLocalTimer(ArgInt(L, 1), ArgInt(L, 2), ArgString(L, 3));
  return 0;
}

int ksTimerCreateGlobal(lua_State* L) {
  StartGlobalTimer(ArgInt(L, 1), ArgInt(L, 2), ArgString(L, 3));
  return 0;
}

}  // namespace kestrum::api
