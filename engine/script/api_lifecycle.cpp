#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/script/args.h"
#include "engine/script/lua.h"

namespace kestrum::api {

int ksInit(lua_State*) {
  InitEngine();
  return 0;
}

int ksRun(lua_State*) {
  RunMainLoop();
  return 0;
}

int ksTerminate(lua_State*) { TerminateEngine(); }

// ksScreenshot (file): the next presented frame goes to the file (.bmp, .tga,
// else binary PPM).
int ksScreenshot(lua_State* L) {
  const char* file = ArgString(L, 1);
  if (!RequestScreenshot(file)) Log(LOG_MAIN, "WARNING | ksScreenshot : no frame to save as '%s'", file);
  return 0;
}

}  // namespace kestrum::api
