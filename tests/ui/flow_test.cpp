// Holding the player back and the script waiting, through the real program
// with real X input: sleeps (with a nested one, one cut short by Escape and
// one before the window, which ends at once), animated turns, the input
// lock, and choice lists answered by clicks, one of them over an overlay.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/player.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::Pause;
using test::Picture;
using test::Player;

const char kScript[] = R"(
ksDisable(1013)
ksSleep(600) -- no window yet: nothing could show it or cut it short
ksInit()
ksCreate(ROOM, 'hall') ksBegin(ROOM)
ksCreate(NODE, 'centre') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do
  ksTexture(face, 'gate_' .. side .. '.jpg')
end
ksCreate(OBJECT, 'bell') ksPlace(0, 0, 1024, 1024, 1) ksOnClick(31, 'bell')
ksEnd(NODE) ksEnd(ROOM)
ksCreate(OVERLAY, 'note') ksOverlay('note.tga', '', '')

ksCreate(CHOICE, 'answers')
ksChoiceAdd('First answer', 'first')
ksChoiceAdd('Second answer', 'second')
ksChoiceAdd('Third answer', 'third')

function mark(name) io.open(name, 'w'):close() end
function first() print('first') end
function second()
  print('second')
  ksChoiceRemove()
  ksChoiceGo('answers')
  mark('again')
end
-- A choice shown over an overlay (by a timer of the room) gives the overlay
-- back when answered, and the overlay still closes to the node.
function third()
  print('third')
  ksSwitch(OVERLAY, 'note')
  ksTimerCreate(4, 1, 'ask')
end
function ask()
  ksChoiceGo('answers')
  mark('asked')
end

function nested()
  ksSleep(1)
  print('nested sleep done')
end

-- With the view held still, nothing but the turn moves the camera (the
-- cursor would wrap a yaw past 6.28 to 0).
function turn(from, direction, yaw_to)
  ksLookAt(from, 1)
  local before = ksFrameClock()
  ksLookAt(direction, 2)
  local after = ksFrameClock()
  local yaw, pitch = ksCameraGet()
  print(string.format('turn from %d to %.2f: %s in %s frames', from, yaw_to,
                      tostring(math.abs(yaw - yaw_to) < 0.1 and math.abs(pitch) < 0.1),
                      after - before > 10 and 'many' or 'few'))
end

function start()
  local f0 = ksFrameClock()
  ksSleep(0)
  local f1, t1 = ksFrameClock()
  print('sleep 0 ran ' .. (f1 - f0) .. ' frame')
  ksSleep(-5)
  local f2, t2 = ksFrameClock()
  print('sleep -5 ran ' .. (f2 - f1) .. ' frame')
  ksTimerCreateGlobal(3, 1, 'nested')
  ksSleep(2)
  local f3, t3 = ksFrameClock()
  print('sleep 2 took ' .. (t3 - t2 >= 2000 and t3 - t2 < 2800 and 'a little over 2 s' or (t3 - t2) .. ' ms'))
  mark('long')
  ksSleep(1000000)
  local f4, t4 = ksFrameClock()
  print('long sleep ended early: ' .. tostring(t4 - t3 < 20000))
  ksStill()
  turn(4, 2, 6.28)
  turn(3, 2, 0)
  turn(5, 1, 3.14)
  local yaw, pitch = ksCameraGet()
  ksLookAt(7, 1) ksLookAt(1, 3) ksLookAt(0, 2)
  local yaw2, pitch2 = ksCameraGet()
  print('other directions and modes change nothing: ' .. tostring(yaw == yaw2 and pitch == pitch2))
  ksMotion()
  ksLock()
  ksTimerCreateGlobal(2, 3, 'unlock')
  mark('locked')
end
function unlock() ksUnlock() print('unlocked') mark('unlocked') end
local rings = 0
function bell()
  print('bell')
  ksChoiceGo('answers')
  rings = rings + 1
  mark('choice' .. rings)
end
ksTimerCreateGlobal(1, 1, 'start')
ksRun()
)";

// Cyan text on the black band below the picture, and its brighter form.
bool ListText(int r, int g, int b) { return r < 100 && g > 120 && b > 120; }
bool BrightText(int r, int g, int b) { return r < 100 && g > 220 && b > 220; }

// The share of list pixels in the glyph band of the list line whose
// baseline is `baseline` (y from the top).
double LineInk(const Picture& picture, int baseline, bool (*test)(int, int, int) = ListText) {
  return picture.empty() ? -1 : picture.Share(16, baseline - 15, 300, baseline - 1, test);
}

// The window is 1024 x 768. A list of three lines stands on the baselines
// 760, 744 and 728 (the top line, entry 0, highest); of two on 760 and 744.
TEST(FlowTest, SleepsTurnsTheInputLockAndAChoiceList) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "sample");
  game.Write("note.tga", test::SolidIcon(240, 220, 160));
  game.Write("main.ks", kScript);

  Picture list, hovered, again;
  test::PlayedRun run = test::RunWhilePlaying(game, 120, [&](Player& player) {
    player.MoveTo(512, 384);
    if (!test::WaitForFile(game, "long")) return false;
    Pause(500);
    player.Key("Escape");  // ends the sleep, and only the sleep
    if (!test::WaitForFile(game, "locked")) return false;
    player.MoveTo(512, 384);
    player.Click(1);  // locked: the bell does not ring
    Pause(200);
    player.Click(1);
    if (!test::WaitForFile(game, "unlocked")) return false;
    Pause(300);
    player.Click(1);  // the bell: the choice list
    if (!test::WaitForFile(game, "choice1")) return false;
    list = player.GrabUntil([](const Picture& p) { return LineInk(p, 760) > 0.02; }, 3000);
    player.MoveTo(200, 737);  // over the second line
    hovered = player.GrabUntil([](const Picture& p) { return LineInk(p, 744, BrightText) > 0.02; }, 3000);
    player.ClickAt(200, 764, 1);  // below the last line: the fourth
    Pause(300);
    player.ClickAt(200, 737, 1);  // the second answer
    if (!test::WaitForFile(game, "again")) return false;
    again = player.GrabUntil([](const Picture& p) { return LineInk(p, 760) > 0.02; }, 3000);
    player.ClickAt(200, 752, 1);  // now the lower of two: the third answer
    if (!test::WaitForFile(game, "asked")) return false;
    Pause(400);
    player.ClickAt(200, 737, 1);  // over the overlay: the first answer
    Pause(500);
    player.ClickAt(512, 384, 1);  // closes the overlay
    Pause(1000);
    player.Click(1);  // the bell again
    if (!test::WaitForFile(game, "choice2")) return false;
    Pause(300);
    player.Close();
    return true;
  });
  ASSERT_TRUE(run.played) << run.out << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;

  EXPECT_EQ(run.out,
            "sleep 0 ran 1 frame\n"
            "sleep -5 ran 1 frame\n"
            "nested sleep done\n"
            "sleep 2 took a little over 2 s\n"
            "long sleep ended early: true\n"
            "turn from 4 to 6.28: true in many frames\n"
            "turn from 3 to 0.00: true in many frames\n"
            "turn from 5 to 3.14: true in many frames\n"
            "other directions and modes change nothing: true\n"
            "unlocked\n"
            "bell\n"
            "second\n"
            "third\n"
            "first\n"
            "bell\n")
      << "sleeps of at least one frame, a nested sleep unwinding first, Escape ending a sleep without "
         "reaching the keys (which would end the game), turns the short way, clicks dropped under the "
         "lock, the fourth line doing nothing";

  EXPECT_GT(LineInk(list, 728), 0.02) << "entry 0 on the top line";
  EXPECT_GT(LineInk(list, 744), 0.02);
  EXPECT_GT(LineInk(list, 760), 0.02);
  EXPECT_LT(LineInk(list, 712), 0.001) << "three lines only";
  EXPECT_LT(LineInk(list, 744, BrightText), 0.005) << "nothing highlighted away from the list";
  EXPECT_GT(LineInk(hovered, 744, BrightText), 0.02) << "the line under the pointer highlighted";
  EXPECT_LT(LineInk(hovered, 728, BrightText), 0.005);
  EXPECT_GT(LineInk(again, 744), 0.02) << "shown again without the answer given";
  EXPECT_GT(LineInk(again, 760), 0.02);
  EXPECT_LT(LineInk(again, 728), 0.001);
}

}  // namespace
}  // namespace kestrum
