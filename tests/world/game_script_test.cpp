// The world as a game script builds it, through the real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::LogMessagesOf;
using test::RunKestrum;
using test::RunResult;
using Lines = std::vector<std::string>;

// The exact line the program writes to stderr when a core check halts it.
const char kFatal[] = "Kestrum: Critical error found in core module. Halting program.\n";

// The lines from the first occurrence of `first` on, `count` of them.
Lines From(const Lines& lines, const std::string& first, std::size_t count) {
  // If `first` never occurs, the result is empty, so the comparison fails and shows an empty list.
  auto start = std::find(lines.begin(), lines.end(), first);
  if (start == lines.end()) return {};
  // When fewer than `count` lines remain, only the rest is returned: with 5 lines, a start at
  // index 3 and a count of 4, two lines come back.
  auto end = lines.end() - start > static_cast<long>(count) ? start + static_cast<long>(count) : lines.end();
  return Lines(start, end);
}

// Builds two rooms, three nodes, three objects, one zoom inside hall and two items carried in the
// inventory. The reaction is added to the bound object, drawer. The final print shows "garden" and
// an empty value.
const char kWorld[] = R"(
ksCreate(ROOM, "hall")
ksBegin(ROOM)
  ksCreate(NODE, "door")
  ksBegin(NODE)
    ksCreate(OBJECT, "lamp")
    ksPlace(10, 20, 30, 40, FRONT)
    ksOnClick(CALL_FUNCTION, "light")
    ksCreate(OBJECT, "painting")
    ksPlace(100, 20, 30, 40, LEFT)
    ksOnClick(ZOOM, "desk")
  ksEnd(NODE)
  ksCreate(NODE, "window")
  ksBegin(NODE)
  ksEnd(NODE)
  ksCreate(ZOOM, "desk")
  ksBegin(ZOOM)
    ksCreate(OBJECT, "drawer")
    ksPlace(1, 2, 3, 4, 0)
  ksEnd(ZOOM)
ksEnd(ROOM)
ksCreate(ROOM, "garden")
ksBegin(ROOM)
  ksCreate(NODE, "pond")
  ksBegin(NODE)
  ksEnd(NODE)
ksEnd(ROOM)
ksCreate(ITEM, "coin")
ksInventorySet("coin.tga", "A coin.", "It won't fit.")
ksInventoryAdd()
ksCreate(ITEM, "key")
ksInventoryAdd()
ksReaction("coin", SHOW_TEXT, "Clink.")
print(ksGet(2000), ksGet(2001))
)";

// The appended ksBind names a room that does not exist, so the program halts there, exits with
// status 1, and never runs the last print. Garden is current because it was the last room created.
TEST(GameScriptTest, AWorldIsBuiltAndADeliberateHaltDumpsIt) {
  GameFolder game;
  game.Write("main.lua", std::string(kWorld) + "ksBind(ROOM, 'cellar')\nprint('not reached')\n");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "garden\t\n");
  EXPECT_EQ(run.err, kFatal);

  Lines core = LogMessagesOf(run.log, "CORE");
  ASSERT_FALSE(core.empty());
  EXPECT_EQ(core[0], "ERROR | RetrieveID : ID not found for 'cellar'!");
  // The dump lists each table's count first; the record 0 entries appear in the lists that follow.
  EXPECT_EQ(From(core, "Dumping...", 12),
            (Lines{"Dumping...", "------- World content -------", "Rooms: 2", "Nodes: 3", "Objects: 3", "Zooms: 1",
                   "Overlays: 0", "Items: 2", "Scripts: 0", "Timers: 0", "Choices: 0", "Tracks: 0"}));
  // Record 0 is dumped with an empty name. Hall's zoom list is empty even though desk was opened
  // inside it.
  EXPECT_EQ(From(core, "-------- Room content --------", 8),
            (Lines{"-------- Room content --------", "Current room: 2", "Room 0 | ''", "Attached nodes: 0",
                   "Attached zooms: 0", "Room 1 | 'hall'", "Attached nodes: 2", "Attached zooms: 0"}));
  EXPECT_EQ(From(core, "Node 1 | 'door'", 2), (Lines{"Node 1 | 'door'", "Attached objects: 2"}));
  EXPECT_EQ(From(core, "Zoom 1 | 'desk'", 2), (Lines{"Zoom 1 | 'desk'", "Attached objects: 1"}));
  EXPECT_EQ(From(core, "Object 1 | 'lamp'", 9),
            (Lines{"Object 1 | 'lamp'", "Action: 31", "Reactions: 0", "Object 2 | 'painting'", "Action: 2002",
                   "Reactions: 0", "Object 3 | 'drawer'", "Action: 0", "Reactions: 1"}));
  // Inventory slots are dumped from 0: coin, id 1, is in slot 1 and key, id 2, is in slot 2.
  EXPECT_EQ(From(core, "Taken: 2", 4), (Lines{"Taken: 2", "Slot 0: 0", "Slot 1: 1", "Slot 2: 2"}));
  EXPECT_EQ(core.back(), "==============================");
  EXPECT_EQ(run.log.find("not reached"), std::string::npos);
}

struct Limit {
  const char* script;
  const char* message;
};

// A full reaction or timer table ends the program with its own stderr line and no core dump. The
// config turns logging on, so the missing "Dumping..." shows that no dump was written at all.
TEST(GameScriptTest, FullReactionAndTimerTablesEndTheProgramWithoutADump) {
  const Limit limits[] = {
      {"ksCreate(ITEM, 'coin') ksCreate(OBJECT, 'lamp') "
       "for i = 1, 64 do ksReaction('coin', SHOW_TEXT, 'x') end",
       "Kestrum: Too may reactions!\n"},
      {"ksCreate(ITEM, 'coin') ksCreate(ITEM, 'key') "
       "for i = 1, 64 do ksInventoryReaction('coin', SHOW_TEXT, 'x') end",
       "Kestrum: Too many reactions!\n"},
      {"for i = 1, 32 do ksTimerCreateGlobal(i, 5, 'ring') end", "Kestrum: Too many timers!\n"},
      {"ksCreate(ROOM, 'hall') for i = 1, 32 do ksTimerCreate(i, 5, 'ring') end", "Kestrum: Too many timers!\n"},
  };
  for (const Limit& limit : limits) {
    SCOPED_TRACE(limit.script);
    GameFolder game;
    game.Write("kestrum.cfg", "LOG 1");
    game.Write("main.lua", std::string(limit.script) + " print('not reached')");
    RunResult run = RunKestrum(game);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, limit.message);
    EXPECT_EQ(run.log.find("Dumping..."), std::string::npos);
  }
}

// Each script halts at its first check. The first CORE line is the check's error, and the second
// is the rule that opens the halt's dump. The cases are: a 48-character name, closing the world
// level, a footstep with no node bound, an object name looked up outside any view, 22 script
// lines, and a NaN kind, which is read as 0.
TEST(GameScriptTest, HaltsOfTheBuildingFunctions) {
  const Limit halts[] = {
      {"ksCreate(ROOM, string.rep('r', 48))", "ERROR | Create : filename too long (48)"},
      {"ksEnd(WORLD)", "ERROR | End : invalid bind 3000"},
      {"ksFootstep('steps.ogg')", "ERROR | GetBind : target not bound"},
      {"ksCreate(OBJECT, 'lamp') ksBind(OBJECT, 'lamp')", "ERROR | RetrieveID : ID not found for 'lamp'!"},
      {"ksCreate(SCRIPT, 's') for i = 1, 22 do ksScriptAdd('v.ogg', '', 0) end", "ERROR | ScriptAdd : too many lines"},
      {"ksCreate(0/0, 'nan')", "ERROR | Create : invalid bind 0"},
  };
  for (const Limit& halt : halts) {
    SCOPED_TRACE(halt.script);
    GameFolder game;
    game.Write("main.lua", halt.script);
    RunResult run = RunKestrum(game);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err, kFatal);
    Lines core = LogMessagesOf(run.log, "CORE");
    ASSERT_GE(core.size(), 2u);
    EXPECT_EQ(core[0], halt.message);
    EXPECT_EQ(core[1], "==============================");
  }
}

TEST(GameScriptTest, ArgumentsPositionAndSwitches) {
  GameFolder game;
  game.Write("main.lua", R"(
print(select('#', ksCreate("2000", "hall")))
ksBegin(2000.9)
ksCreate(NODE, "door")
ksBegin(NODE)
ksEnd(NODE)
ksEnd(ROOM)
ksCreate(OBJECT, "lamp")
ksDisable(OBJECT)
ksEnable(LOG)
ksEnd(-0.5)
print(ksGet(2000), ksGet(2001), ksGet(5))
ksCreate(ROOM, nil)
print("[" .. ksGet(ROOM) .. "]")
)");
  RunResult run = RunKestrum(game);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.out, "0\nhall\t\t0\n[]\n");
  // Logging was switched on by the script, not by the object code.
  EXPECT_EQ(LogMessagesOf(run.log, "CORE"), (Lines{"ksEnd: invalid call"}));
}

}  // namespace
}  // namespace kestrum
