// Script functions that start timers.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/timers.h"

namespace kestrum {

namespace {

int ksTimerCreate(lua_State* L) {
  // The first two arguments truncate toward zero to 32 bits and saturate at the range ends. The
  // third is a string that reads as "" when missing.
  StartLocalTimer(ArgInt(L, 1), ArgInt(L, 2), ArgString(L, 3));
  return 0;
}

int ksTimerCreateGlobal(lua_State* L) {
  // Takes the same three arguments in the same order as ksTimerCreate, so a script switches kinds
  // by name alone.
  StartGlobalTimer(ArgInt(L, 1), ArgInt(L, 2), ArgString(L, 3));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksTimerCreate", ksTimerCreate},
    {"ksTimerCreateGlobal", ksTimerCreateGlobal},
};

}  // namespace

extern const ApiFamily kTimersApi = kFunctions;

}  // namespace kestrum
