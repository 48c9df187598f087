// Start-up as a game author sees it: the real program in a game folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::RunKestrum;
using test::RunOptions;
using test::RunResult;

TEST(StartupTest, GameScriptPrefersKsOverLua) {
  GameFolder game;
  game.Write("kestrum.cfg", "SCRIPT game");
  game.Write("game.ks", "print('ran game.ks')");
  game.Write("game.lua", "print('ran game.lua')");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "ran game.ks\n");

  // A second folder holding only game.lua checks the fallback on its own, with no .ks file
  // present.
  GameFolder lua_only;
  lua_only.Write("kestrum.cfg", "SCRIPT game");
  lua_only.Write("game.lua", "print('ran game.lua')");
  run = RunKestrum(lua_only);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "ran game.lua\n");
}

TEST(StartupTest, MissingScriptEndsWithStatusOneAndALogLine) {
  GameFolder game;
  // LOG 1 makes the run write kestrum.log, so its lines can be compared.
  game.Write("kestrum.cfg", "LOG 1 SCRIPT nothing");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(test::LogMessages(run.log),
            (std::vector<std::string>{"MAIN Loading script 'nothing'...", "MAIN Script file not found"}));

  // This folder has no kestrum.cfg and no script. The run still fails, and no log file is created.
  GameFolder silent;
  run = RunKestrum(silent);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_FALSE(silent.Exists("kestrum.log"));
}

TEST(StartupTest, OverlongScriptNameIsRefused) {
  GameFolder game;
  // 76 characters is refused even though the file exists, so nothing is printed.
  std::string name(76, 's');
  game.Write("kestrum.cfg", "SCRIPT " + name);
  game.Write(name + ".ks", "print('should not run')");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("too long"), std::string::npos);
}

TEST(StartupTest, EngineScriptNamesTheCodesAndAGameFolderCopyWins) {
  GameFolder game;
  // There is no kestrum.cfg, so the script main runs, and these globals come from the engine's own
  // kestrum.ks.
  game.Write("main.lua", "print(ROOM, NODE_VIEW, CALL_FUNCTION, FADE_SPEED)");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.out, "2000\t4000\t31\t1018\n");

  // The folder's kestrum.ks replaces the engine's one entirely. ROOM becomes 'own' and the other
  // three names are left nil.
  game.Write("kestrum.ks", "ROOM = 'own'");
  run = RunKestrum(game);
  EXPECT_EQ(run.out, "own\tnil\tnil\tnil\n");
}

TEST(StartupTest, FailingEngineScriptIsReportedAndTheGameStillRuns) {
  GameFolder game;
  game.Write("kestrum.ks", "error('engine script broke')");
  game.Write("main.lua", "print('game ran')");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "game ran\n");
  // The message carries the chunk name and line, kestrum.ks:1, while the game still exits with 0.
  EXPECT_NE(run.err.find("kestrum.ks:1: engine script broke"), std::string::npos) << run.err;
}

TEST(StartupTest, TopLevelErrorsGoToStandardErrorWithATraceback) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1");
  game.Write("main.lua",
             "local function inner() error('the key is missing') end\n"
             "local function outer() inner() end\n"
             "outer()\n");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("main.lua:1: the key is missing"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("stack traceback:"), std::string::npos) << run.err;
  // main.lua:2 is the frame of outer, which shows the traceback reaches the caller of the failing
  // function.
  EXPECT_NE(run.err.find("main.lua:2"), std::string::npos) << run.err;
  // The log keeps only its own lines.
  EXPECT_EQ(test::LogMessages(run.log), std::vector<std::string>{"MAIN Loading script 'main'..."});
}

TEST(StartupTest, SyntaxErrorEndsWithStatusOne) {
  GameFolder game;
  // The unclosed parenthesis stops loading, so no script output appears.
  game.Write("main.lua", "print('unfinished'\n");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("main.lua"), std::string::npos) << run.err;
}

TEST(StartupTest, StandardLibrariesAndScriptFunctionsAreThere) {
  GameFolder game;
  game.Write("main.lua",
             "for _, lib in ipairs({'package', 'table', 'io', 'os', 'string', 'math', 'debug'}) do\n"
             "  assert(type(_G[lib]) == 'table', lib)\n"
             "end\n"
             "ksSet(1038, 'fr')\n"
             "ksSet('1017', 101)\n"
             "ksEnable(1029)\n"
             "print(ksGet(1038), ksGet(1017), ksGet('1029'), ksGet(5), ksGet(1018.7))\n"
             "print(select('#', ksSet(1000, 5)))\n");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  // Expected output: 1038 reads 'fr'. 1017 reads back 25, not the 101 that was set. The string key
  // '1029' finds the enabled code and reads 1. The untouched code 5 reads 0. The key 1018.7 reads
  // 25. ksSet returns no values, so select counts 0.
  EXPECT_EQ(run.out, "fr\t25\t1\t0\t25\n0\n");
}

TEST(StartupTest, LoadSettingsReadsAScriptNamedFile) {
  GameFolder game;
  game.Write("other.cfg", "LANGUAGE it");
  // The later call with no name must not undo the LANGUAGE value read from other.cfg.
  game.Write("main.lua", "ksLoadSettings('other.cfg') ksLoadSettings() print(ksGet(1038))");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.out, "it\n");
}

TEST(StartupTest, CommandLine) {
  GameFolder game;
  game.Write("main.lua", "print('in folder')");
  GameFolder elsewhere;
  RunOptions options;
  options.args = {game.path()};
  // The working directory is a different folder. The single argument alone makes the program run
  // the game's main.lua.
  RunResult run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "in folder\n");

  options.args = {"--help"};
  run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_NE(run.out.find("Usage: kestrum"), std::string::npos);

  options.args = {"--version"};
  run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 0);
  // rfind at position 0 checks that the output begins with "kestrum ".
  EXPECT_EQ(run.out.rfind("kestrum ", 0), 0u);

  options.args = {"--bogus"};
  run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.err.find("unknown option"), std::string::npos);

  // Usage errors such as two folders end with status 2. A folder that cannot be entered ends with
  // status 1.
  options.args = {game.path(), game.path()};
  run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 2);

  options.args = {game.path() + "/absent"};
  run = test::RunProgram(test::KestrumPath(), elsewhere.path(), options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.err.find("cannot enter game folder"), std::string::npos);
}

}  // namespace
}  // namespace kestrum
