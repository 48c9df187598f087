// The engine's life as a game script sees it: ksInit, ksRun, ksTerminate and
// the main loop, run in the real program on a virtual display.
#include "engine/core/frame_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/wiring.h"
#include "engine/render/frame.h"
#include "engine/world/building.h"
#include "engine/world/world.h"
#include "tests/harness/player.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::Pause;
using test::Picture;
using test::Player;
using test::Rgb;
using test::RunKestrum;
using test::RunOptions;
using test::RunResult;

// Turns logging on, so run.log holds the lines the tests parse, and opens a 640 × 480 window, the
// size the pixel coordinates below assume.
const char kWindowed[] = "LOG 1 FULLSCREEN 0 WIDTH 640 HEIGHT 480\n";

// Options for a run on the test process's own virtual display. X only, so
// that a display that cannot be reached fails plainly instead of running on
// some other video back end.
RunOptions OnDisplay() {
  RunOptions options;
  // The 30-second timeout bounds a run that never ends.
  options.display = true;
  options.env = {{"SDL_VIDEODRIVER", "x11"}};
  options.timeout_seconds = 30;
  return options;
}

// The log's MAIN lines without the warnings that depend on the machine.
std::vector<std::string> MainSteps(const std::string& log) {
  std::vector<std::string> steps;
  // rfind at position 0 is a prefix test, so lines starting with WARNING are dropped.
  for (const std::string& line : test::LogMessagesOf(log, "MAIN"))
    if (line.rfind("WARNING", 0) != 0) steps.push_back(line);
  return steps;
}

// Waits for the game to write a picture, and a moment more for the writing
// to end.
bool WaitForPicture(const GameFolder& game, const std::string& name) {
  // A false return means the file never appeared, and callers pass that on by returning false.
  if (!test::WaitForFile(game, name)) return false;
  Pause(200);
  return true;
}

TEST(TimerTickTest, StepsOncePerWholeSecondFromTheLastStep) {
  TimerTick tick;
  // After Reset(5000) the next step falls due at 6000, so 5999 is one millisecond short.
  tick.Reset(5000);
  EXPECT_FALSE(tick.Due(5999));
  EXPECT_TRUE(tick.Due(6000));
  EXPECT_EQ(tick.tick(), 6000u);
  EXPECT_FALSE(tick.Due(6001)) << "the second starts again at the step";
  // A frame that took three seconds gives one step, not three.
  EXPECT_TRUE(tick.Due(9500));
  EXPECT_FALSE(tick.Due(10000));
  EXPECT_TRUE(tick.Due(10500));
}

TEST(TimerTickTest, SurvivesTheClockWrappingAround) {
  TimerTick tick;
  // The unsigned difference wraps. From 0xFFFFFF00 to 0x10 is 0x110 = 272 ms, which is too soon.
  // To 0x300 it is 0x400 = 1024 ms, which is due.
  tick.Reset(0xFFFFFF00u);
  EXPECT_FALSE(tick.Due(0x00000010u)) << "0x110 ms later";
  EXPECT_TRUE(tick.Due(0x00000300u));
  EXPECT_EQ(tick.tick(), 0x300u);
}

TEST(LifecycleTest, InitAndTerminateLogTheirStepsInOrder) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  // The print after ksTerminate never runs, so stdout stays empty.
  game.Write("main.ks", "ksInit()\nksTerminate()\nprint('after terminate')\n");
  RunResult run = RunKestrum(game, OnDisplay());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "") << "ksTerminate never returns to the script";
  // The exact order of MAIN lines from start to exit; adding a MAIN line to init or terminate, or
  // moving one, changes this list.
  EXPECT_EQ(MainSteps(run.log), (std::vector<std::string>{
                                    "Loading script 'main'...",
                                    "*** Log file started ***",
                                    "Initializing Greywell...",
                                    "Initializing media layer...",
                                    "Initializing render...",
                                    "Creating default textures...",
                                    "Loading default textures...",
                                    "Loading resources...",
                                    "Switching screen mode...",
                                    "Creating textures...",
                                    "Initializing audio...",
                                    "Switching to ZOOM black...",
                                    "Zooming out...",
                                    "Terminating...",
                                    "*** Log file finished ***",
                                }));
}

TEST(LifecycleTest, InitEmptiesTheWorldAndRunDumpsIt) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  // 'too_early' is built before ksInit, which empties the world, so only 'hall' counts; the timer
  // that calls bye ends the run without a player.
  game.Write("main.ks",
             "ksCreate(ROOM, 'too_early')\n"
             "ksInit()\n"
             "ksCreate(ROOM, 'hall')\n"
             "function bye() ksTerminate() end\n"
             "ksTimerCreateGlobal(1, 1, 'bye')\n"
             "ksRun()\n");
  RunResult run = RunKestrum(game, OnDisplay());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  std::vector<std::string> core = test::LogMessagesOf(run.log, "CORE");
  // One room: the one built after ksInit. The built-in zoom "black" exists.
  EXPECT_NE(std::find(core.begin(), core.end(), "Rooms: 1"), core.end());
  EXPECT_NE(std::find(core.begin(), core.end(), "Zooms: 1"), core.end());
  std::vector<std::string> main = MainSteps(run.log);
  // Compares positions in the log text, so the dump's heading must come before the loop's first
  // line.
  EXPECT_LT(run.log.find("World content"), run.log.find("Entering main loop..."))
      << "the world is dumped before the loop starts";
  EXPECT_NE(std::find(main.begin(), main.end(), "Terminating..."), main.end())
      << "ksTerminate from a timer handler ends the process";
}

TEST(LifecycleTest, ASecondInitEmptiesTheWorldButOpensNoSecondWindow) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  // The second ksInit discards 'lost', so the dump shows no rooms; the media layer is set up once
  // and the warning is logged once.
  game.Write("main.ks",
             "ksInit()\n"
             "ksCreate(ROOM, 'lost')\n"
             "ksInit()\n"
             "function bye() ksTerminate() end\n"
             "ksTimerCreateGlobal(1, 1, 'bye')\n"
             "ksRun()\n");
  RunResult run = RunKestrum(game, OnDisplay());
  EXPECT_EQ(run.exit_status, 0) << run.err;
  std::vector<std::string> main = test::LogMessagesOf(run.log, "MAIN");
  EXPECT_EQ(std::count(main.begin(), main.end(), "Initializing media layer..."), 1);
  EXPECT_EQ(std::count(main.begin(), main.end(),
                       "WARNING | ksInit : engine already running, world emptied"),
            1);
  std::vector<std::string> core = test::LogMessagesOf(run.log, "CORE");
  EXPECT_NE(std::find(core.begin(), core.end(), "Rooms: 0"), core.end());
  EXPECT_NE(std::find(core.begin(), core.end(), "Zooms: 1"), core.end()) << "zoom \"black\" again";
}

TEST(LifecycleTest, ClosingTheWindowReturnsFromRunToTheScript) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  game.Write("main.ks", "ksInit()\nksRun()\nprint('ksRun returned')\n");
  // Used only in the failure message, to show which display was used.
  const std::string x = test::VirtualDisplay();
  std::string window_class;
  // Runs the game while a Player drives its window: the Player reads WM_CLASS, waits half a second
  // and closes the window.
  RunResult run = test::RunWhilePlaying(game, 30, [&](Player& player) {
    window_class = player.Property("WM_CLASS");
    Pause(500);
    player.Close();
    return true;
  });
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "ksRun returned\n");
  EXPECT_NE(window_class.find("\"Ambrel\""), std::string::npos) << window_class << " on " << x << "\n" << run.log << "\nstderr: " << run.err << "\nstdout: " << run.out;
  std::vector<std::string> main = MainSteps(run.log);
  // Closing ends the main loop, so ksRun returns to the script and nothing logs Terminating.
  EXPECT_NE(std::find(main.begin(), main.end(), "Entering main loop..."), main.end());
  EXPECT_EQ(std::find(main.begin(), main.end(), "Terminating..."), main.end())
      << "closing is not ksTerminate";
}

TEST(LifecycleTest, WithoutADisplayTheFailureIsReportedAndRunReturnsAtOnce) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  game.Write("main.ks", "ksInit()\nksRun()\nprint('ksRun returned')\n");
  RunOptions options;
  // Empty DISPLAY and WAYLAND_DISPLAY with the x11 driver leave no display to open. The error goes
  // to stderr and ksRun returns at once. The script's print still runs, with exit status 0.
  options.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}};
  options.timeout_seconds = 20;
  RunResult run = RunKestrum(game, options);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "ksRun returned\n");
  EXPECT_NE(run.err.find("Error: ChoosePixelFormat failed"), std::string::npos) << run.err;
}

TEST(LifecycleTest, SwapIntervalFallsBackToPacingOnlyWhenVsyncIsOn) {
  GameFolder game;
  game.Write("kestrum.cfg", std::string(kWindowed) + "VSYNC 1\n");
  game.Write("main.ks", "ksInit()\nksTerminate()\n");
  RunResult paced = RunKestrum(game, OnDisplay());
  EXPECT_EQ(paced.exit_status, 0);
  // The pacing fallback shows only when the log says the display lacks swap control; otherwise the
  // test is skipped.
  bool has_swap_control = paced.log.find("no swap control") == std::string::npos;
  if (has_swap_control) GTEST_SKIP() << "this display has swap control";
  EXPECT_NE(paced.log.find("pacing frames to"), std::string::npos);

  GameFolder unpaced;
  unpaced.Write("kestrum.cfg", std::string(kWindowed) + "VSYNC 0\n");
  unpaced.Write("main.ks", "ksInit()\nksTerminate()\n");
  RunResult free = RunKestrum(unpaced, OnDisplay());
  EXPECT_EQ(free.exit_status, 0);
  // With VSYNC 0 no pacing is logged, even on such a display.
  EXPECT_EQ(free.log.find("pacing frames to"), std::string::npos);
}

TEST(LifecycleTest, RealMouseMotionTurnsTheCameraAndClicksAreSafe) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  test::CopyGateFaces(game, "test-faces");
  // The script and the player take turns through files. The script writes before.ppm. The player
  // moves and clicks, then creates 'moved'. The next tick writes after.ppm and stops rescheduling.
  game.Write("main.ks",
             "ksDisable(1013)\n"
             "ksInit()\n"
             "ksCreate(ROOM, 'yard') ksBegin(ROOM)\n"
             "ksCreate(NODE, 'gate') ksBegin(NODE)\n"
             "for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do\n"
             "  ksTexture(face, 'gate_' .. side .. '.jpg')\n"
             "end\n"
             "ksEnd(NODE) ksEnd(ROOM)\n"
             // Once a second: the first picture, then, after the player has
             // moved the pointer and put it back, the second.
             "local step = 0\n"
             "function watch()\n"
             "  step = step + 1\n"
             "  if step == 1 then ksScreenshot('before.ppm') end\n"
             "  local moved = io.open('moved')\n"
             "  if moved then moved:close() ksScreenshot('after.ppm') return end\n"
             "  ksTimerCreateGlobal(1, 1, 'watch')\n"
             "end\n"
             "ksTimerCreateGlobal(1, 1, 'watch')\n"
             "ksRun()\n"
             "print('closed')\n");
  bool found = false;
  RunResult run = test::RunWhilePlaying(game, 90, [&](Player& player) {
    found = true;
    if (!WaitForPicture(game, "before.ppm")) return false;
    // Moving to x 635, at the right edge of the 640-wide window, turns the camera; the clicks at
    // the centre with buttons 1 and 3 must not disturb the run.
    player.MoveTo(635, 240);
    Pause(500);
    player.ClickAt(320, 240, 1);
    player.Click(3);
    game.Write("moved", "");
    if (!WaitForPicture(game, "after.ppm")) return false;
    player.Close();
    return true;
  });
  EXPECT_TRUE(found) << "the window was found";
  EXPECT_FALSE(run.timed_out) << "closing the window ends the game";
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "closed\n");
  // Both shots must exist; then more than a fifth of the picture must differ between them.
  std::string before = game.Read("before.ppm"), after = game.Read("after.ppm");
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  // The pointer stood still before and after; only the camera moved.
  EXPECT_GT(test::ChangedShare(Picture(before), Picture(after)), 0.2) << "the view turned";
}

// Everything the composition root connects, seen by a player: no hook is
// missing, item icons load, disabling an object removes its hot spot, the
// camera faces straight up and down, and the view follows a resized window.
TEST(LifecycleTest, EveryHookIsInstalledAndWorldChangesReachTheScreen) {
  GameFolder game;
  game.Write("kestrum.cfg", kWindowed);
  test::CopyGateFaces(game, "test-faces");
  // The steps run one per tick: hot spots drawn, the door disabled, then camera 5 and camera 6,
  // the up and down views compared below. After the last step the script waits for 'resized',
  // takes the wide shot and schedules finish, which terminates.
  game.Write("main.ks",
             "ksDisable(1013)\n"
             "ksEnable(1025)\n"  // hot spots drawn
             "ksInit()\n"
             "ksCreate(ROOM, 'yard') ksBegin(ROOM)\n"
             "ksCreate(NODE, 'gate') ksBegin(NODE)\n"
             "for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do\n"
             "  ksTexture(face, 'gate_' .. side .. '.jpg')\n"
             "end\n"
             "ksCreate(OBJECT, 'door') ksPlace(384, 256, 256, 512, 1)\n"
             "ksEnd(NODE) ksEnd(ROOM)\n"
             "ksCreate(ITEM, 'lamp') ksInventorySet('no_lamp.jpg', 'A lamp.', 'No.')\n"
             "local steps = {\n"
             "  function() ksScreenshot('spots.ppm') end,\n"
             "  function() ksBind(OBJECT, 'door') ksDisable(OBJECT) ksScreenshot('bare.ppm') end,\n"
             "  function() ksCamera(5) ksScreenshot('up.ppm') end,\n"
             "  function() ksCamera(6) ksScreenshot('down.ppm') end,\n"
             "}\n"
             "local step = 0\n"
             "function tick()\n"
             "  step = step + 1\n"
             "  if steps[step] then steps[step]()\n"
             "  elseif io.open('resized') then ksScreenshot('wide.ppm') ksTimerCreateGlobal(2, 1, 'finish') return end\n"
             "  ksTimerCreateGlobal(1, 1, 'tick')\n"
             "end\n"
             "function finish() ksTerminate() end\n"
             "ksTimerCreateGlobal(1, 1, 'tick')\n"
             "ksRun()\n");
  RunResult run = test::RunWhilePlaying(game, 90, [&](Player& player) {
    // down.ppm is the picture of the last step, so the resize comes after all four shots.
    if (!WaitForPicture(game, "down.ppm")) return false;
    // The pointer (at the screen's centre) stays outside the window.
    player.Resize(900, 500);
    Pause(300);
    game.Write("resized", "");
    return true;
  });
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.log.find("ERROR | InitEngine"), std::string::npos) << run.log;

  std::vector<std::string> render = test::LogMessagesOf(run.log, "RENDER");
  // The missing icon produces a load warning, which shows that ksInventorySet tried to load it.
  EXPECT_TRUE(std::find(render.begin(), render.end(), "WARNING | LoadTexture : texture no_lamp.jpg not loaded") !=
              render.end())
      << "ksInventorySet loads the icon";

  // The door covers the middle of the north face: drawn cyan, then gone.
  auto bright = [](int, int g, int b) { return g > 200 && b > 200; };
  Picture spots(game.Read("spots.ppm")), bare(game.Read("bare.ppm"));
  ASSERT_FALSE(spots.empty());
  ASSERT_FALSE(bare.empty());
  EXPECT_GT(spots.Share(290, 210, 350, 270, bright), 0.9);
  EXPECT_LT(bare.Share(290, 210, 350, 270, bright), 0.1) << "a disabled object has no hot spot";

  // Up and down are mirrors: the whole view shows the ceiling or the floor,
  // down to the edge nearest the horizon.
  Picture up(game.Read("up.ppm")), down(game.Read("down.ppm"));
  ASSERT_FALSE(up.empty());
  ASSERT_FALSE(down.empty());
  // Up must show a sky-blue band near its bottom edge and down a brown band near its top edge,
  // with at least 60 percent of each band matching.
  EXPECT_GT(up.Share(100, 380, 540, 410, Rgb{120, 170, 220}), 0.6);
  EXPECT_GT(down.Share(100, 70, 540, 100, Rgb{90, 60, 40}), 0.6);

  // The letterboxed view fills the resized window; the bands stay black.
  Picture wide(game.Read("wide.ppm"));
  // Screenshots take the window's new size.
  ASSERT_EQ(wide.width, 900);
  ASSERT_EQ(wide.height, 500);
  auto black = [](int r, int g, int b) { return r + g + b < 30; };
  // The right-hand strip is almost never black, so the view reaches the window's side, while the
  // top strip stays black as a band.
  EXPECT_LT(wide.Share(820, 70, 890, 430, black), 0.05);
  EXPECT_GT(wide.Share(0, 5, 899, 55, black), 0.95);
}

TEST(WiringTest, EveryDeclaredHookIsInstalledOrListedAsAwaited) {
  // Each check starts from a full install, so only the one hook taken away is missing; HookError
  // names that hook and is empty when all hooks are present.
  InstallHooks();
  EXPECT_EQ(HookError(), "");
  SetWorldObserver({});
  EXPECT_EQ(HookError(), "hook world observer rebuild_hot_spots not installed");
  InstallHooks();
  // A state's pass left out.
  SetStatePass(MENU_VIEW, nullptr);
  EXPECT_EQ(HookError(), "hook state pass MENU_VIEW not installed");
  InstallHooks();
  EXPECT_EQ(HookError(), "");
}

}  // namespace
}  // namespace kestrum
