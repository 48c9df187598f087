/*
 * Tests script timers by driving them from a tick clock that only moves forward. Tick adds
 * milliseconds to the shared g_clock and calls AdvanceTimers only when g_tick reports a tick as
 * due. SetUp ticks once to set that clock, then defines the Lua handlers a, b and c, each of which
 * appends its own letter to the global rings. Rings reads those letters back in firing order, and
 * TimerLines keeps the MAIN log's timer start and run lines. The world's timer table is read from
 * index 1, which holds the first timer created.
 */
#include "engine/script/timers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/world/building.h"
#include "tests/script/script_fixture.h"

namespace kestrum {
namespace {

using Lines = std::vector<std::string>;
using test::HasLine;

// The tick clock only moves forward across tests, as the real one does.
std::uint32_t g_clock = 0;
TimerTick g_tick;

class TimersTest : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    Tick();  // a tick of the empty world sets the tick clock
    Run("rings = {} function ring(id) return function() rings[#rings + 1] = id end end "
        "a = ring('a') b = ring('b') c = ring('c')");
  }
  // Only a due tick advances timers, so a call may move the clock without any timer counting a
  // second.
  void Tick(std::uint32_t milliseconds = 1000) {
    g_clock += milliseconds;
    if (g_tick.Due(g_clock)) AdvanceTimers();
  }
  std::string Rings() {
    Run("joined = table.concat(rings)");
    lua_getglobal(L, "joined");
    std::string rings = lua_tostring(L, -1);
    lua_pop(L, 1);
    return rings;
  }
  Lines TimerLines() {
    Lines lines;
    for (const std::string& line : Messages("MAIN"))
      if (line.rfind("Executing", 0) == 0 || line.rfind("Starting", 0) == 0) lines.push_back(line);
    return lines;
  }
};
using TimersDeathTest = TimersTest;

// Intervals 0 and 1 both fire on the first tick, and interval 3 fires on the third; nothing fires
// again in the five ticks after that.
TEST_F(TimersTest, AGlobalTimerFiresOnceOnTheTickItsIntervalEnds) {
  SetState(NODE_VIEW);
  Run("ksTimerCreateGlobal(5, 3, 'a') ksTimerCreateGlobal(6, 0, 'b') ksTimerCreateGlobal(7, 1, 'c')");
  Tick();
  EXPECT_EQ(Rings(), "bc");
  Tick();
  EXPECT_EQ(Rings(), "bc");
  Tick();
  EXPECT_EQ(Rings(), "bca");
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(Rings(), "bca");
  EXPECT_EQ(TimerLines(), (Lines{"Starting timer 5...", "Starting timer 6...", "Starting timer 7...",
                                 "Executing global timer with id 6...", "Executing global timer with id 7...",
                                 "Executing global timer with id 5..."}));
  // Slot 1 is id 5, the first created, and it is switched off once it has fired.
  EXPECT_EQ(World().timers[1].timer_enabled, 0);
}

// 999 ms falls short of a tick and the 1 ms after it completes one; 2500 ms then adds one second,
// not two, and that is enough for interval 2.
TEST_F(TimersTest, OneTickPerSecondAtMostAndNoTimeCarriedOver) {
  SetState(NODE_VIEW);
  Run("ksTimerCreateGlobal(1, 2, 'a')");
  Tick(999);
  EXPECT_EQ(World().timers[1].elapsed, 0);
  Tick(1);
  EXPECT_EQ(World().timers[1].elapsed, 1);
  Tick(2500);  // a slow frame still counts as one second
  EXPECT_EQ(Rings(), "a");
}

// Recreating id 4 reuses its slot with the new handler and interval and restarts its count, so 'c'
// fires two ticks later and the count stays 2.
TEST_F(TimersTest, CreatingAKnownIdRestartsItsSlot) {
  SetState(NODE_VIEW);
  Run("ksTimerCreateGlobal(4, 1, 'a') ksTimerCreateGlobal(8, 9, 'b')");
  Tick();
  Run("ksTimerCreateGlobal(4, 2, 'c')");
  EXPECT_EQ(World().timer_count, 2);
  EXPECT_STREQ(World().timers[1].function, "c");
  Tick();
  Tick();
  EXPECT_EQ(Rings(), "ac");
}

// garden is created last, so its local 'b' is the current room's; the hall's 'a' counts only once
// the hall becomes current.
TEST_F(TimersTest, GlobalTimersRunInTheNodeViewLocalOnesInTheCurrentRoom) {
  Create(ROOM, "hall");
  Run("ksTimerCreate(1, 2, 'a')");
  int garden = Create(ROOM, "garden");
  Run("ksTimerCreate(1, 1, 'b') ksTimerCreateGlobal(1, 1, 'c')");
  SetState(ZOOM_VIEW);
  Tick();
  EXPECT_EQ(Rings(), "b");  // the hall's timer is frozen, the global one waits
  World().current_room = 1;
  SetState(NODE_VIEW);
  Tick();
  EXPECT_EQ(Rings(), "bc");
  SetState(MENU_VIEW);
  Tick();
  // The hall's timer counted in both the node view and the menu view, reaching its interval of 2
  // here.
  EXPECT_EQ(Rings(), "bca");
  EXPECT_EQ(RecordOf<RoomRecord>(garden).local_timer_count, 1);
  EXPECT_TRUE(HasLine(Messages("MAIN"), "Executing local timer with id 1..."));
}

TEST_F(TimersTest, AHandlerMayStartTimersDuringTheTick) {
  SetState(NODE_VIEW);
  Run("function chain() rings[#rings + 1] = 'x' ksTimerCreateGlobal(2, 0, 'b') ksTimerCreateGlobal(1, 2, 'a') end "
      "ksTimerCreateGlobal(1, 1, 'chain')");
  Tick();
  // The interval-0 timer created by the handler fires in the same pass; 'a' (interval 2) needs
  // further ticks.
  EXPECT_EQ(Rings(), "xb");  // the new timer is reached in the same pass
  Tick();
  Tick();
  EXPECT_EQ(Rings(), "xba");
}

TEST_F(TimersTest, AFrameFunctionWithItsOwnTickAdvancesBySeconds) {
  SetState(NODE_VIEW);
  Run("ksTimerCreateGlobal(1, 2, 'a')");
  // Each direct call counts one second, with no clock involved.
  AdvanceTimers();
  EXPECT_EQ(Rings(), "");
  AdvanceTimers();
  EXPECT_EQ(Rings(), "a");
}

// 31 global and 31 local timers fill both tables; a 32nd of either kind ends the process with code
// 1.
TEST_F(TimersDeathTest, ATableHolds31Timers) {
  Create(ROOM, "hall");
  for (int id = 1; id <= 31; ++id) {
    StartGlobalTimer(id, 5, "a");
    StartLocalTimer(id, 5, "a");
  }
  EXPECT_EQ(World().timer_count, 31);
  EXPECT_EXIT(StartGlobalTimer(32, 5, "a"), ::testing::ExitedWithCode(1), "Kestrum: Too many timers!");
  EXPECT_EXIT(StartLocalTimer(32, 5, "a"), ::testing::ExitedWithCode(1), "Kestrum: Too many timers!");
  // With room 0 bound, starting a local timer is expected to halt.
  Bind(ROOM, 0);
  EXPECT_HALTS(StartLocalTimer(1, 1, "a"));
}

}  // namespace
}  // namespace kestrum
