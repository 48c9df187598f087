// Script functions of flow control: the ones that hold the script while
// frames run.
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/video/cutscene.h"

namespace kestrum {

namespace {

int ksCutscene(lua_State* L) {
  PlayCutscene(ArgString(L, 1));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksCutscene", ksCutscene},
};

}  // namespace

extern const ApiFamily kFlowApi = kFunctions;

}  // namespace kestrum
