/*
 * Tests world building through the fixture. They cover opening and closing nesting levels and the
 * messages logged for refused nestings, creating records with their defaults and bindings, placing
 * objects on nodes and in zooms, audio and overlay settings, rebinding to the player's position,
 * and the halts of attaching. WorldTest gives each test a cleared world in its own folder with
 * logging on. Death tests run the halting call in a child process, and the log that child leaves
 * in the shared folder is read back with Messages().
 */
#include "engine/world/building.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/world/world.h"
#include "tests/world/world_fixture.h"

namespace kestrum {
namespace {

using test::HasLine;

class BuildingTest : public test::WorldTest {};
using BuildingDeathTest = BuildingTest;

// Trace: "early" is refused at world level (message 1) and the second OpenLevel(ROOM) is refused
// (message 2). The second OpenLevel(NODE) is refused (message 3). CloseLevel(ZOOM) while a node is
// open gives message 4. OpenLevel(ZOOM) back at world level gives message 5. TRACK logs nothing.
TEST_F(BuildingTest, NestingRulesAndTheirMessages) {
  Create(NODE, "early");
  OpenLevel(NODE);  // at world level: refused, nothing attached
  EXPECT_EQ(GetLevel(), WORLD);
  int hall = Create(ROOM, "hall");
  OpenLevel(ROOM);
  OpenLevel(ROOM);
  int door = Create(NODE, "door");
  OpenLevel(NODE);
  EXPECT_EQ(GetLevel(), NODE);
  OpenLevel(NODE);  // a second node without closing the first
  CloseLevel(ZOOM);
  CloseLevel(NODE);
  OpenLevel(ZOOM);
  EXPECT_EQ(GetLevel(), ZOOM);
  CloseLevel(ZOOM);
  CloseLevel(ROOM);
  EXPECT_EQ(GetLevel(), WORLD);
  OpenLevel(ZOOM);
  OpenLevel(TRACK);  // not a level: nothing at all

  // Attach lists start at index 1; hall holds only door because neither refused OpenLevel(NODE)
  // attached anything.
  EXPECT_EQ(RecordOf<RoomRecord>(hall).node_count, 1);
  EXPECT_EQ(RecordOf<RoomRecord>(hall).room_nodes[1], door);
  std::vector<std::string> expected = {
      "ksBegin: nodes can only be created inside rooms!", "ksBegin: rooms can only be created at world level!",
      "ksBegin: nodes can only be created inside rooms!", "ksEnd: invalid call",
      "ksBegin: zooms can only be created inside rooms!"};
  EXPECT_EQ(Messages(), expected);

  // Begin and End log their own errors without halting, so the test goes on; clearing the log
  // first keeps the earlier five lines out of the comparison.
  ClearLog();
  Begin(NODE);
  End(ROOM);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"ERROR | Begin : invalid begin", "ERROR | End : invalid end"}));
}

// The kind check reports the world level as 3000 and halts instead of logging and going on.
TEST_F(BuildingDeathTest, EndingTheWorldLevelHaltsOnTheKindCheck) {
  EXPECT_HALTS(CloseLevel(WORLD));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | End : invalid bind 3000"));
}

// Ids count from 1 within each kind. Create binds the new record, and for rooms it also makes that
// room current.
TEST_F(BuildingTest, CreateBindsAndAppliesDefaults) {
  int first = Create(ROOM, "hall");
  int second = Create(ROOM, "garden");
  EXPECT_EQ(GetCurr(ROOM), second);  // each new room becomes the current one
  EXPECT_EQ(BoundID(ROOM), second);
  OpenLevel(ROOM);
  Create(NODE, "gate");
  OpenLevel(NODE);
  CloseLevel(NODE);
  Create(NODE, "pond");
  EXPECT_EQ(GetCurr(NODE), 0);  // creating a node does not move the player
  EXPECT_EQ(RecordOf<RoomRecord>(first).id, first);

  // A new track starts at volume 10, with fades of 1 and no looping.
  int track = Create(TRACK, "theme");
  const TrackRecord& t = RecordOf<TrackRecord>(track);
  EXPECT_EQ(t.volume, 10);
  EXPECT_EQ(t.fade_in, 1);
  EXPECT_EQ(t.fade_out, 1);
  EXPECT_EQ(t.looping, 0);
  const RoomRecord& room = RecordOf<RoomRecord>(second);
  EXPECT_EQ(room.on_enter.invoker, Invoker::None);
  EXPECT_STREQ(room.on_enter.name, "");
  // No zoom was created in this test, so the built-in zoom takes id 1.
  EXPECT_EQ(CreateBuiltInZoom(), 1);
  EXPECT_STREQ(RecordOf<ZoomRecord>(1).name, "black");
  EXPECT_STREQ(RecordOf<ZoomRecord>(1).image, "black.jpg");
  EXPECT_STREQ(RecordOf<ZoomRecord>(1).mask, "black_msk.tga");
}

// Place takes the y position second and the face last; placing also enables the object and
// attaches it to the open node or zoom.
TEST_F(BuildingTest, PlacingOnNodesAndInZooms) {
  Create(ROOM, "hall");
  OpenLevel(ROOM);
  int door = Create(NODE, "door");
  OpenLevel(NODE);
  int lamp = Create(OBJECT, "lamp");
  Place(5, 10, 20, 30, 2);
  CloseLevel(NODE);
  int desk = Create(ZOOM, "desk");
  OpenLevel(ZOOM);
  int key = Create(OBJECT, "key");
  Place(1, 10, 2, 3, 0);
  Create(OBJECT, "far");
  Place(0, 2147483647, 1, 1, 0);
  EXPECT_EQ(RecordOf<ObjectRecord>(BoundID(OBJECT)).y, 2147483647);
  CloseLevel(ZOOM);
  Create(OBJECT, "ghost");  // never placed: in no list, never hot

  const ObjectRecord& l = RecordOf<ObjectRecord>(lamp);
  EXPECT_EQ(l.enabled, 1);
  EXPECT_EQ(l.y, 10);
  EXPECT_EQ(l.face, 2);
  // Placed inside a zoom, y is stored 64 higher: the given 10 becomes 74, while the node object's
  // y of 10 is kept.
  EXPECT_EQ(RecordOf<ObjectRecord>(key).y, 74);
  EXPECT_EQ(RecordOf<NodeRecord>(door).object_count, 1);
  EXPECT_EQ(RecordOf<NodeRecord>(door).node_objects[1], lamp);
  // The zoom holds key and far, so its count is 2 and key sits at index 1.
  EXPECT_EQ(RecordOf<ZoomRecord>(desk).object_count, 2);
  EXPECT_EQ(RecordOf<ZoomRecord>(desk).zoom_objects[1], key);
  // The bound object is now ghost, which was never placed, so it is still disabled.
  EXPECT_EQ(RecordOf<ObjectRecord>(BoundID(OBJECT)).enabled, 0);

  // Disabling ghost changes nothing that is checked; `l` is a reference into lamp's record, so
  // after the rebinding it sees lamp become disabled.
  SetObjectEnabled(false);
  Bind(OBJECT, lamp);
  SetObjectEnabled(false);
  EXPECT_EQ(l.enabled, 0);
}

// Counts calls to the observer's rebuild_hot_spots hook.
int g_rebuilds = 0;
void CountRebuild() { ++g_rebuilds; }

// Outside NODE_VIEW, enabling does not call the hook. In NODE_VIEW, one change calls it once.
TEST_F(BuildingTest, EnablingInTheNodeViewRebuildsHotSpots) {
  WorldObserver observer;
  observer.rebuild_hot_spots = CountRebuild;
  SetWorldObserver(observer);
  g_rebuilds = 0;
  Create(OBJECT, "lamp");
  SetObjectEnabled(true);
  EXPECT_EQ(g_rebuilds, 0);
  SetState(NODE_VIEW);
  SetObjectEnabled(false);
  EXPECT_EQ(g_rebuilds, 1);
  // An empty observer is restored so that later tests never call into this counter.
  SetWorldObserver(WorldObserver{});
}

// The first node opened in a room becomes its entry node, and SetLastVisited moves it to the named
// node. SetFootstep sets the sound of the node that is open.
TEST_F(BuildingTest, EntryNodeMusicAndSounds) {
  int hall = Create(ROOM, "hall");
  OpenLevel(ROOM);
  int door = Create(NODE, "door");
  OpenLevel(NODE);
  SetFootstep("steps.ogg");
  CloseLevel(NODE);
  int window = Create(NODE, "window");
  OpenLevel(NODE);
  CloseLevel(NODE);
  EXPECT_EQ(RecordOf<RoomRecord>(hall).entry_node, door);
  SetLastVisited("window");
  EXPECT_EQ(RecordOf<RoomRecord>(hall).entry_node, window);
  EXPECT_STREQ(RecordOf<NodeRecord>(door).footstep, "steps.ogg");
  CloseLevel(ROOM);

  int garden = Create(ROOM, "garden");
  Bind(ROOM, hall);
  // The 40 code writes the music of the current room: garden, made current by its Create, and not
  // the bound hall.
  SetAudio(40, "rain.ogg");  // the current room, not the bound one
  EXPECT_EQ(RecordOf<RoomRecord>(garden).music_set, 1);
  EXPECT_STREQ(RecordOf<RoomRecord>(garden).music_file, "rain.ogg");
  EXPECT_EQ(RecordOf<RoomRecord>(hall).music_set, 0);

  int desk = Create(ZOOM, "desk");
  SetAudio(ZOOM, "open.ogg");
  SetAudio(ZOOM_OUT, "close.ogg");
  // The 41 code changes neither zoom sound checked below.
  SetAudio(41, "nothing.ogg");
  EXPECT_STREQ(RecordOf<ZoomRecord>(desk).enter_sound, "open.ogg");
  EXPECT_STREQ(RecordOf<ZoomRecord>(desk).exit_sound, "close.ogg");

  int map = Create(OVERLAY, "map");
  // A 60-character image name is cut to 47 characters.
  SetOverlay(std::string(60, 'i').c_str(), "in.ogg", "out.ogg");
  EXPECT_EQ(std::string(RecordOf<OverlayRecord>(map).image), std::string(47, 'i'));
  EXPECT_STREQ(RecordOf<OverlayRecord>(map).exit_sound, "out.ogg");
}

// Creating garden and pond, then binding hall, leaves the bindings different from the player's
// position, which Switch and ZoomIn set. RebindCurrent makes each binding equal to that position.
TEST_F(BuildingTest, RebindCurrentBindsThePlayersPosition) {
  int hall = Create(ROOM, "hall");
  OpenLevel(ROOM);
  int door = Create(NODE, "door");
  OpenLevel(NODE);
  CloseLevel(NODE);
  CloseLevel(ROOM);
  int desk = Create(ZOOM, "desk");
  Create(ROOM, "garden");
  Create(NODE, "pond");
  Bind(ROOM, hall);
  Switch(ROOM, "hall");
  Switch(NODE, "door");
  ZoomIn(desk);
  RebindCurrent();
  EXPECT_EQ(BoundID(ROOM), hall);
  EXPECT_EQ(BoundID(NODE), door);
  EXPECT_EQ(BoundID(ZOOM), desk);
}

// Each call halts in its own child, so the log lines of all four calls are read together. Placing
// with no object bound fails in GetBind. Placing with an object but no open node or zoom fails in
// Attach. A room is not a valid source for objects.
TEST_F(BuildingDeathTest, AttachFailures) {
  EXPECT_HALTS(Place(0, 0, 1, 1, 1));
  Create(OBJECT, "lamp");
  EXPECT_HALTS(Place(0, 0, 1, 1, 1));
  Create(ROOM, "hall");
  EXPECT_HALTS(Attach(ROOM, OBJECT, 1));
  EXPECT_HALTS(SetFootstep("steps.ogg"));
  std::vector<std::string> lines = Messages();
  EXPECT_TRUE(HasLine(lines, "ERROR | GetBind : target not bound"));
  EXPECT_TRUE(HasLine(lines, "ERROR | Attach : target not bound"));
  EXPECT_TRUE(HasLine(lines, "ERROR | Attach : invalid source"));
}

// Door is created at world level, in no room, yet as the bound node it still takes attachments.
// The list keeps every repeat and fills at one less than the object table's capacity. The logged
// count equals that size.
TEST_F(BuildingDeathTest, AnAttachListHoldsOneLessThanTheSourceTable) {
  Create(NODE, "door");
  int lamp = Create(OBJECT, "lamp");
  for (int n = 1; n < kObjectCapacity; ++n) Attach(NODE, OBJECT, lamp);  // twice is listed twice
  EXPECT_EQ(RecordOf<NodeRecord>(1).object_count, kObjectCapacity - 1);
  EXPECT_HALTS(Attach(NODE, OBJECT, lamp));
  EXPECT_TRUE(HasLine(Messages(), "ERROR | Attach : list full (2298 entries)"));
}

}  // namespace
}  // namespace kestrum
