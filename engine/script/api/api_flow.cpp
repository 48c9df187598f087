// Script functions of flow control: holding the player back (the input
// lock, free look, the wait cursor) and holding the script while frames
// run (a sleep, a cutscene).
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/script/flow_flags.h"
#include "engine/ui/flow_control.h"
#include "engine/video/cutscene.h"

namespace kestrum {

namespace {

int ksSleep(lua_State* L) {
  Sleep(ArgInt(L, 1));
  return 0;
}

int ksLock(lua_State*) {
  LockInput(true);
  return 0;
}

int ksUnlock(lua_State*) {
  LockInput(false);
  return 0;
}

int ksMotion(lua_State*) {
  SetFreeLook(true);
  return 0;
}

int ksStill(lua_State*) {
  SetFreeLook(false);
  return 0;
}

int ksWait(lua_State*) {
  ShowWaitCursor();
  return 0;
}

int ksGo(lua_State*) {
  EndWaitCursor();
  return 0;
}

int ksCutscene(lua_State* L) {
  PlayCutscene(ArgString(L, 1));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksSleep", ksSleep},   {"ksLock", ksLock}, {"ksUnlock", ksUnlock}, {"ksMotion", ksMotion},
    {"ksStill", ksStill},   {"ksWait", ksWait}, {"ksGo", ksGo},         {"ksCutscene", ksCutscene},
};

}  // namespace

extern const ApiFamily kFlowApi = kFunctions;

}  // namespace kestrum
