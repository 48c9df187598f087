#include "engine/core/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/engine_exit.h"
#include "engine/base/engine_files.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/wiring.h"
#include "engine/script/api/api.h"
#include "engine/script/script_state.h"

namespace kestrum {

namespace {

constexpr int kLuaStackSlots = 1024;
constexpr std::size_t kScriptNameSize = 80;

const char kUsage[] =
    "Usage: kestrum [GAME_FOLDER]\n"
    "       kestrum --help | --version\n"
    "\n"
    "Runs the game in GAME_FOLDER (default: the current directory): reads\n"
    "kestrum.cfg, runs kestrum.ks and then the game script named by SCRIPT.\n"
    "Set KESTRUM_NONINTERACTIVE=1 to print message boxes to standard error\n"
    "instead of waiting for a click.\n";

enum class CommandLine { Run, Exit, Fail };

CommandLine ParseCommandLine(int argc, char** argv, const char*& folder) {
  folder = nullptr;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return CommandLine::Exit;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("kestrum %s\n", KESTRUM_VERSION);
      return CommandLine::Exit;
    }
    if (arg[0] == '-' && arg[1] != '\0') {
      std::fprintf(stderr, "kestrum: unknown option '%s'\n%s", arg, kUsage);
      return CommandLine::Fail;
    }
    if (folder != nullptr) {
      std::fprintf(stderr, "kestrum: only one game folder may be given\n%s", kUsage);
      return CommandLine::Fail;
    }
    folder = arg;
  }
  return CommandLine::Run;
}

bool CanOpen(const char* name) {
  std::FILE* file = std::fopen(name, "r");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// Forms script + ".ks", then script + ".lua"; the name must fit its buffer.
bool FindGameScript(char (&name)[kScriptNameSize]) {
  const char* base = GetSettings().script;
  if (std::strlen(base) + std::strlen(".lua") >= kScriptNameSize) {
    std::fprintf(stderr, "kestrum: script name '%s' is too long\n", base);
    return false;
  }
  // The length was checked above; the results are used so that the compiler
  // sees the truncation handled.
  const int ks_length = std::snprintf(name, sizeof name, "%s.ks", base);
  if (ks_length > 0 && CanOpen(name)) return true;
  const int lua_length = std::snprintf(name, sizeof name, "%s.lua", base);
  return lua_length > 0 && CanOpen(name);
}

// Loads and runs one script file; errors go to standard error.
bool RunScriptFile(lua_State* L, const char* file_name) {
  if (luaL_loadfile(L, file_name) != 0) {
    ReportScriptError(L, "error loading script");
    return false;
  }
  return ProtectedCall(L, 0, 0, "script error") == 0;
}

}  // namespace

int RunEngine(int argc, char** argv) {
  const char* folder;
  switch (ParseCommandLine(argc, argv, folder)) {
    case CommandLine::Exit: return 0;
    case CommandLine::Fail: return 2;
    case CommandLine::Run: break;
  }
  if (folder != nullptr && chdir(folder) != 0) {
    std::fprintf(stderr, "kestrum: cannot enter game folder '%s': %s\n", folder, std::strerror(errno));
    return 1;
  }

  ApplySettingsDefaults();
  ReadSettingsFile("kestrum.cfg");
  Log(LOG_MAIN, "Loading script '%s'...", GetSettings().script);

  char script_name[kScriptNameSize];
  if (!FindGameScript(script_name)) {
    Log(LOG_MAIN, "Script file not found");
    return 1;
  }

  lua_State* L = luaL_newstate();
  if (L == nullptr || !lua_checkstack(L, kLuaStackSlots)) {
    Log(LOG_MAIN, "Couldn't allocate Lua stack!");
    std::fprintf(stderr, "kestrum: couldn't allocate the Lua stack\n");
    if (L != nullptr) lua_close(L);
    return 1;
  }
  SetScriptState(L);
  luaL_openlibs(L);
  InstallHooks();
  RegisterApi(L);

  // The engine script only defines names for scripts; a missing one is no
  // error, and a failing one does not stop the game.
  std::string engine_script = FindEngineFile("kestrum.ks");
  if (CanOpen(engine_script.c_str())) RunScriptFile(L, engine_script.c_str());

  bool ok = RunScriptFile(L, script_name);

  RunExitSteps();
  SetScriptState(nullptr);
  lua_close(L);
  return ok ? 0 : 1;
}

}  // namespace kestrum
