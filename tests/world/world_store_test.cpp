/*
 * Tests the world store. Every table holds one record fewer than its capacity, because record 0 is
 * listed too. Names are limited to 47 characters, and code and id checks halt with messages that
 * begin with the caller's name. Node names are looked up within the bound room, and object names
 * only in the view shown. The tests also cover state history, the zoom stack each room keeps,
 * Switch, ResetWorld, dumps and a halt that dumps once.
 */
#include "engine/world/world.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_exit.h"
#include "engine/world/building.h"
#include "tests/world/world_fixture.h"

namespace kestrum {
namespace {

using test::HasLine;

class WorldStoreTest : public test::WorldTest {};
using WorldStoreDeathTest = WorldStoreTest;

struct Capacity {
  int kind;
  const char* message;
};

// Each kind is tried from a cleared world and log. Ids 1 to capacity - 2 come out in order, and
// the last record, capacity - 1, is still created and bound.
TEST_F(WorldStoreDeathTest, EachTableTakesOneLessThanItsCapacity) {
  const Capacity capacities[] = {
      {ROOM, "ERROR | Create : too many rooms"},     {NODE, "ERROR | Create : too many nodes"},
      {ZOOM, "ERROR | Create : too many zooms"},     {OBJECT, "ERROR | Create : too many objects"},
      {OVERLAY, "ERROR | Create : too many overlays"}, {ITEM, "ERROR | Create : too many items"},
      {SCRIPT, "ERROR | Create : too many scripts"}, {CHOICE, "ERROR | Create : too many choices"},
      {TRACK, "ERROR | Create : too many tracks"},
  };
  for (const Capacity& capacity : capacities) {
    SCOPED_TRACE(capacity.kind);
    test::ClearWorld();
    ClearLog();
    int last = CapacityOf(capacity.kind) - 1;
    for (int id = 1; id < last; ++id) ASSERT_EQ(Create(capacity.kind, "e"), id);
    EXPECT_EQ(Create(capacity.kind, "last"), last);
    EXPECT_EQ(BoundID(capacity.kind), last);
    EXPECT_HALTS(Create(capacity.kind, "one too many"));
    EXPECT_TRUE(HasLine(Messages(), capacity.message));
    // The failed Create ran in the child, so the parent's count still ends at the last record.
    EXPECT_EQ(CountOf(capacity.kind), last);
  }
}

// 47 characters are stored whole and found again by name; 48 characters halt.
TEST_F(WorldStoreDeathTest, NamesUpTo47Characters) {
  std::string longest(47, 'n');
  int id = Create(ROOM, longest.c_str());
  EXPECT_STREQ(RetrieveName(ROOM, id), longest.c_str());
  EXPECT_EQ(RetrieveID(ROOM, longest.c_str()), id);
  EXPECT_HALTS(Create(ROOM, std::string(48, 'n').c_str()));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | Create : filename too long (48)"));
}

// The third argument names the caller and begins the error line, so "SetState" leads to "ERROR |
// SetState : ...". Record 0 of a room passes CheckID, but 1 does not in an empty world. ClearWorld
// bound everything to 0, so GetBindID(ROOM) halts.
TEST_F(WorldStoreDeathTest, ChecksOfCodesAndIdentifiers) {
  EXPECT_TRUE(Check(STATE, NODE_VIEW, "T"));
  EXPECT_TRUE(Check(STATE, JOURNAL_VIEW, "T"));
  EXPECT_TRUE(Check(SLOT, 59, "T"));
  EXPECT_TRUE(Check(TAG, 3012, "T"));
  EXPECT_TRUE(CheckID(ROOM, 0, "T"));
  EXPECT_HALTS(Check(STATE, 4009, "SetState"));
  EXPECT_HALTS(Check(SLOT, 60, "GetSlot"));
  EXPECT_HALTS(Check(TAG, 2999, "T"));
  EXPECT_HALTS(Check(3006, 1, "T"));
  EXPECT_HALTS(CheckID(ROOM, 1, "Bind"));
  EXPECT_HALTS(CheckID(WORLD, 0, "T"));
  EXPECT_HALTS(Bind(1999, 0));
  EXPECT_HALTS(GetBindID(ROOM));
  std::vector<std::string> lines = Messages();
  for (const char* line :
       {"ERROR | SetState : invalid state 4009", "ERROR | GetSlot : invalid slot 60", "ERROR | T : invalid tag 2999",
        "ERROR | T : invalid target 3006 passed to Check function!", "ERROR | Bind : invalid room 1",
        "ERROR | T : invalid target 3000 passed to CheckID function!", "ERROR | Bind : invalid bind 1999",
        "ERROR | GetBind : target not bound"})
    EXPECT_TRUE(HasLine(lines, line)) << line;
}

// Creating attic binds it, so "stairs" resolves to attic's node. After binding cellar by name it
// resolves to id 1. The lookup is case-sensitive: "Stairs" is not found.
TEST_F(WorldStoreDeathTest, NodeNamesAreFoundWithinTheBoundRoom) {
  Create(ROOM, "cellar");
  OpenLevel(ROOM);
  Create(NODE, "stairs");
  OpenLevel(NODE);
  CloseLevel(NODE);
  CloseLevel(ROOM);
  int attic = Create(ROOM, "attic");
  OpenLevel(ROOM);
  int attic_stairs = Create(NODE, "stairs");
  OpenLevel(NODE);
  CloseLevel(NODE);
  CloseLevel(ROOM);

  EXPECT_EQ(RetrieveID(NODE, "stairs"), attic_stairs);
  BindByName(ROOM, "cellar");
  EXPECT_EQ(RetrieveID(NODE, "stairs"), 1);
  Bind(ROOM, attic);
  EXPECT_HALTS(RetrieveID(NODE, "Stairs"));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | RetrieveID : ID not found for 'Stairs'!"));
}

// At state 0, while the world is built, no object can be named. NODE_VIEW finds the objects of the
// bound node, and ZOOM_VIEW those of the bound zoom.
TEST_F(WorldStoreDeathTest, ObjectsAreFoundOnlyInTheViewShown) {
  Create(ROOM, "hall");
  OpenLevel(ROOM);
  Create(NODE, "door");
  OpenLevel(NODE);
  int lamp = Create(OBJECT, "lamp");
  Place(0, 0, 10, 10, 1);
  CloseLevel(NODE);
  int desk = Create(ZOOM, "desk");
  OpenLevel(ZOOM);
  int key = Create(OBJECT, "key");
  Place(0, 0, 10, 10, 0);
  CloseLevel(ZOOM);
  CloseLevel(ROOM);

  // While the world is built no object can be named.
  EXPECT_HALTS(RetrieveID(OBJECT, "lamp"));
  SetState(NODE_VIEW);
  EXPECT_EQ(RetrieveID(OBJECT, "lamp"), lamp);
  EXPECT_HALTS(RetrieveID(OBJECT, "key"));
  SetState(ZOOM_VIEW);
  Bind(ZOOM, desk);
  EXPECT_EQ(RetrieveID(OBJECT, "key"), key);
  EXPECT_HALTS(RetrieveID(OBJECT, "lamp"));
}

// PREVIOUS swaps the state with the previous one: from ZOOM_VIEW over NODE_VIEW it returns to
// NODE_VIEW, and ZOOM_VIEW becomes the previous state.
TEST_F(WorldStoreTest, PreviousAndOverlayStates) {
  SetState(NODE_VIEW);
  SetState(ZOOM_VIEW);
  SetState(PREVIOUS);
  EXPECT_EQ(GetState(), NODE_VIEW);
  EXPECT_EQ(GetPreviousState(), ZOOM_VIEW);
  SetState(PREVIOUS);
  EXPECT_EQ(GetState(), ZOOM_VIEW);

  // An overlay returns to the view it opened over, even when opened twice.
  SetState(MENU_VIEW);  // previous: ZOOM_VIEW
  SetState(NODE_VIEW);  // previous: MENU_VIEW
  SetState(OVERLAY_VIEW);
  EXPECT_EQ(GetPreviousState(), NODE_VIEW);
  SetState(OVERLAY_VIEW);
  EXPECT_EQ(GetPreviousState(), NODE_VIEW);
  SetState(PREVIOUS);
  EXPECT_EQ(GetState(), NODE_VIEW);
  EXPECT_EQ(GetPreviousState(), OVERLAY_VIEW);

  // Opened from the inventory, it lies over the view beneath the inventory
  // and closes back to that view.
  SetState(ZOOM_VIEW);
  SetState(INVENTORY_VIEW);
  SetState(OVERLAY_VIEW);
  EXPECT_EQ(GetPreviousState(), ZOOM_VIEW);
  SetState(PREVIOUS);
  EXPECT_EQ(GetState(), ZOOM_VIEW);
}

// Setting current_room directly picks whose stack ZoomIn and ZoomOut use. ZoomOut returns the
// depth that is left and stays at 0 on an empty stack. Pond + 1 is no zoom, so ZoomIn halts.
TEST_F(WorldStoreDeathTest, EachRoomKeepsItsZoomStack) {
  int hall = Create(ROOM, "hall");
  int garden = Create(ROOM, "garden");
  int desk = Create(ZOOM, "desk");
  int drawer = Create(ZOOM, "drawer");
  int pond = Create(ZOOM, "pond");
  World().current_room = hall;
  ZoomIn(desk);
  ZoomIn(drawer);
  World().current_room = garden;
  ZoomIn(pond);
  EXPECT_EQ(GetCurr(ZOOM), pond);
  EXPECT_EQ(ZoomOut(), 0);
  EXPECT_EQ(ZoomOut(), 0);
  EXPECT_EQ(GetCurr(ZOOM), 0);
  World().current_room = hall;
  EXPECT_EQ(ZoomDepth(), 2);
  EXPECT_EQ(GetCurr(ZOOM), drawer);
  EXPECT_EQ(ZoomOut(), 1);
  EXPECT_EQ(GetCurr(ZOOM), desk);
  EXPECT_HALTS(ZoomIn(pond + 1));

  // The stack holds as many zooms as the table; one more is refused.
  for (int depth = 2; depth < kZoomCapacity; ++depth) ZoomIn(desk);
  // The stack takes kZoomCapacity - 1 entries, and the error names room 1, hall.
  EXPECT_EQ(ZoomDepth(), kZoomCapacity - 1);
  EXPECT_HALTS(ZoomIn(desk));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | ZoomIn : zoom stack of room 1 is full"));
}

// Before any room exists, switching to a room halts. Loose is created at room level but never
// opened, so it belongs to no room.
TEST_F(WorldStoreDeathTest, SwitchMovesThePlayerByName) {
  EXPECT_HALTS(Switch(ROOM, "hall"));
  Create(ROOM, "hall");
  OpenLevel(ROOM);
  Create(NODE, "door");
  OpenLevel(NODE);
  CloseLevel(NODE);
  int window = Create(NODE, "window");
  OpenLevel(NODE);
  CloseLevel(NODE);
  Create(NODE, "loose");  // never opened, so in no room
  CloseLevel(ROOM);
  Create(ROOM, "garden");

  Switch(ROOM, "hall");
  EXPECT_EQ(GetCurr(ROOM), 1);
  // Garden was bound by its Create; node names are searched in the bound room, so hall must be
  // bound again.
  Bind(ROOM, 1);
  Switch(NODE, "window");
  EXPECT_EQ(GetCurr(NODE), window);
  EXPECT_HALTS(Switch(NODE, "loose"));
  EXPECT_HALTS(Switch(ROOM, "cellar"));
  std::vector<std::string> lines = Messages();
  EXPECT_TRUE(HasLine(lines, "ERROR | Switch : target not bound"));
  EXPECT_TRUE(HasLine(lines, "ERROR | RetrieveID : ID not found for 'cellar'!"));
}

// ResetWorld empties rooms, items, slots and the level, and clears the current room. It keeps the
// overlay table and the room binding, which is why ClearWorld clears those as well.
TEST_F(WorldStoreTest, ResetEmptiesWhatANewGameBuildsAgain) {
  Create(ROOM, "hall");
  Create(OVERLAY, "map");
  Create(ITEM, "coin");
  World().taken = 1;
  World().slots[1] = 1;
  World().level = ROOM;
  ResetWorld();
  EXPECT_EQ(CountOf(ROOM), 0);
  EXPECT_EQ(CountOf(ITEM), 0);
  EXPECT_EQ(CountOf(OVERLAY), 1);
  EXPECT_EQ(World().slots[1], 0);
  EXPECT_EQ(GetLevel(), WORLD);
  EXPECT_EQ(GetCurr(ROOM), 0);
  EXPECT_EQ(BoundID(ROOM), 1);
}

// Each dump lists record 0 first. A timer is listed by its timer_id, 7, and not by its index. An
// unknown target logs an error line without halting, and nothing goes to the MAIN log.
TEST_F(WorldStoreTest, DumpListsRecordZeroAndEveryRecord) {
  Create(ROOM, "hall");
  Create(ITEM, "coin");
  World().timers[1] = TimerRecord{7, 3, 1, 1, "ring", Invoker::CallHandler};
  World().timer_count = 1;
  ClearLog();
  DumpWorld(ROOM);
  DumpWorld(TIMERS);
  DumpWorld(3008);
  std::vector<std::string> expected = {
      "-------- Room content --------", "Current room: 1",   "Room 0 | ''",     "Attached nodes: 0",
      "Attached zooms: 0",              "Room 1 | 'hall'",   "Attached nodes: 0", "Attached zooms: 0",
      "------- Timer content -------",  "Timer 0 | ''",      "Enabled: 0",      "Elapsed: 0",
      "Timer 7 | 'ring'",               "Enabled: 1",        "Elapsed: 1",      "ERROR: invalid target 3008"};
  EXPECT_EQ(Messages(), expected);
  EXPECT_TRUE(Messages("MAIN").empty());
}

// Registered as an exit handler, it halts again while the first halt is already ending the
// program.
void HaltAgain() { Halt(); }

// Logging is switched off, yet the halt still writes its dump to the log: it appears only once,
// runs up to inventory slot 59, and closes with the rule. The fatal line goes to the MAIN
// category.
TEST_F(WorldStoreDeathTest, HaltDumpsOnceEvenWhenHaltedAgainOnTheWayOut) {
  Create(ROOM, "hall");
  SetSwitch(SET_LOG, false);
  EXPECT_HALTS({
    OnEngineExit(HaltAgain);
    Halt();
  });
  std::vector<std::string> lines = Messages();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "==============================");
  EXPECT_EQ(lines[1], "Dumping...");
  EXPECT_EQ(lines[2], "------- World content -------");
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Dumping..."), 1);
  EXPECT_TRUE(HasLine(lines, "Room 1 | 'hall'"));
  EXPECT_TRUE(HasLine(lines, "----- Inventory content ------"));
  EXPECT_TRUE(HasLine(lines, "Slot 59: 0"));
  EXPECT_EQ(lines.back(), "==============================");
  EXPECT_TRUE(HasLine(Messages("MAIN"), "Kestrum: Critical error found in core module. Halting program."));
}

}  // namespace
}  // namespace kestrum
