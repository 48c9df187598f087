/*
 * Starts the program. It parses the command line, enters the game folder, reads kestrum.cfg and
 * finds the game script. It then creates the Lua state, installs the hooks, and either registers
 * the script API or begins a check. The engine script kestrum.ks runs first, then the game script,
 * under the check when --check was given. The exit steps run, and the script state is cleared
 * before the Lua state is closed and the status returned.
 */
#include "engine/core/startup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/engine_exit.h"
#include "engine/base/engine_files.h"
#include "engine/base/log.h"
#include "engine/check/game_check.h"
#include "engine/base/settings.h"
#include "engine/core/wiring.h"
#include "engine/script/api/api.h"
#include "engine/script/script_state.h"

namespace kestrum {

namespace {

// Stack slots demanded up front with lua_checkstack; a state that cannot grow this far is treated
// like a failed allocation.
constexpr int kLuaStackSlots = 1024;
// Holds the script name, the longer of the two suffixes (".lua") and the terminator.
constexpr std::size_t kScriptNameSize = 80;

const char kUsage[] =
    "Usage: kestrum [GAME_FOLDER]\n"
    "       kestrum --check [GAME_FOLDER]\n"
    "       kestrum --help | --version\n"
    "\n"
    "Runs the game in GAME_FOLDER (default: the current directory): reads\n"
    "kestrum.cfg, runs kestrum.ks and then the game script named by SCRIPT.\n"
    "Set KESTRUM_NONINTERACTIVE=1 to print message boxes to standard error\n"
    "instead of waiting for a click.\n"
    "\n"
    "--check runs the game script without a window, sound or main loop and\n"
    "checks the world it builds: media files that are missing or do not\n"
    "decode, switches and handlers that name nothing, rooms without an entry\n"
    "node, places and items the player can never reach, reactions that never\n"
    "run. Each problem is printed as FILE:LINE: MESSAGE at the script line\n"
    "that set the faulty value. Exit status 0 when none is found, 1 when some\n"
    "are, 2 for a bad command line.\n";

// Run goes on to start the game; Exit means help or version was printed (status 0); Fail means a
// bad command line (status 2).
enum class CommandLine { Run, Exit, Fail };

// Options may come before or after the folder. The first --help, -h or --version met ends the
// parse at once, so arguments after it are never checked. A lone "-" counts as a folder name,
// because only a dash followed by more characters is an option.
CommandLine ParseCommandLine(int argc, char** argv, const char*& folder, bool& check) {
  folder = nullptr;
  check = false;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (std::strcmp(arg, "--check") == 0) {
      check = true;
      continue;
    }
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
  // Measured against ".lua", the longer suffix. For example, a 75-character base plus 4 is 79,
  // which leaves room for the terminator in 80 bytes; a 76-character base is refused.
  if (std::strlen(base) + std::strlen(".lua") >= kScriptNameSize) {
    std::fprintf(stderr, "kestrum: script name '%s' is too long\n", base);
    return false;
  }
  // The length was checked above; the results are used so that the compiler
  // sees the truncation handled.
  const int ks_length = std::snprintf(name, sizeof name, "%s.ks", base);
  // The .ks file wins when both exist; when it does not open, the .lua attempt overwrites the
  // name.
  if (ks_length > 0 && CanOpen(name)) return true;
  const int lua_length = std::snprintf(name, sizeof name, "%s.lua", base);
  return lua_length > 0 && CanOpen(name);
}

// Loads and runs one script file; errors go to standard error.
bool RunScriptFile(lua_State* L, const char* file_name) {
  // A file that does not load or compile is reported and never run.
  if (luaL_loadfile(L, file_name) != 0) {
    ReportScriptError(L, "error loading script");
    return false;
  }
  return ProtectedCall(L, 0, 0, "script error") == 0;
}

// What a check prints before the script's file names: the game folder as
// given, so that each line names a file from where the command ran.
std::string FolderPrefix(const char* folder) {
  // The current directory needs no prefix: null, "" or "." give "", and "games/x" becomes
  // "games/x/".
  if (folder == nullptr || folder[0] == '\0' || std::strcmp(folder, ".") == 0) return {};
  std::string prefix = folder;
  if (prefix.back() != '/') prefix += '/';
  return prefix;
}

}  // namespace

int RunEngine(int argc, char** argv) {
  const char* folder;
  bool check;
  switch (ParseCommandLine(argc, argv, folder, check)) {
    case CommandLine::Exit: return 0;
    case CommandLine::Fail: return 2;
    case CommandLine::Run: break;
  }
  // The folder is entered before any file is opened, so kestrum.cfg and both scripts are found
  // relative to it.
  if (folder != nullptr && chdir(folder) != 0) {
    std::fprintf(stderr, "kestrum: cannot enter game folder '%s': %s\n", folder, std::strerror(errno));
    return 1;
  }

  // Defaults come first, so the file changes only the settings it names.
  ApplySettingsDefaults();
  ReadSettingsFile("kestrum.cfg");
  Log(LOG_MAIN, "Loading script '%s'...", GetSettings().script);

  char script_name[kScriptNameSize];
  if (!FindGameScript(script_name)) {
    Log(LOG_MAIN, "Script file not found");
    // Only a check explains the missing script on standard error; a normal run leaves it to the
    // log and exits with 1.
    if (check)
      std::fprintf(stderr, "kestrum: no game script %s.ks or %s.lua in %s\n", GetSettings().script,
                   GetSettings().script, folder != nullptr ? folder : "the current directory");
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
  // Installed before any script runs, because ksInit verifies them with HookError.
  InstallHooks();
  // A check sets up its own script functions instead of the normal API; the folder prefix makes
  // reported file names relative to where the command ran.
  if (check)
    BeginGameCheck(L, FolderPrefix(folder));
  else
    RegisterApi(L);

  // The engine script only defines names for scripts; a missing one is no
  // error, and a failing one does not stop the game.
  std::string engine_script = FindEngineFile("kestrum.ks");
  if (CanOpen(engine_script.c_str())) RunScriptFile(L, engine_script.c_str());

  int status;
  if (check) {
    // FinishGameCheck turns the script's run result and the problems found into the exit status.
    status = FinishGameCheck(L, script_name, RunCheckedScript(L, script_name));
  } else {
    // A script that calls ksTerminate ends the process inside this call; otherwise the status is 1
    // only when the game script failed to load or run.
    status = RunScriptFile(L, script_name) ? 0 : 1;
  }

  RunExitSteps();
  SetScriptState(nullptr);
  lua_close(L);
  return status;
}

}  // namespace kestrum
