// Saved games inside one process: what is saved loads back exactly, and no
// damaged, foreign or hostile file changes anything or runs anything.
#include "engine/persist/saved_game.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/endian.h"
#include "engine/render/ambience.h"
#include "engine/render/camera.h"
#include "engine/ui/journal_state.h"
#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "tests/script/script_fixture.h"

namespace kestrum::test {
namespace {

using Bytes = std::vector<unsigned char>;

// The world every saved-game test starts from. It builds two rooms with their nodes, zooms,
// objects and room timers, two items put into the inventory (the key twice) and two global timers.
// Its globals cover the cases a saved value must survive: plain numbers, numeric strings,
// infinities, NaN, a fraction, keys that are a keyword, contain a space or are an integer, and a
// boolean. For example, `spaced = " 0x10 "` comes back from a load as the number 16.
const char kWorld[] = R"(
ksCreate(ROOM, "hall")
ksBegin(ROOM)
  ksCreate(NODE, "door")
  ksBegin(NODE)
    ksTexture(FRONT, "door_front.jpg")
    ksCreate(OBJECT, "lamp")
    ksPlace(10, 20, 30, 40, FRONT)
    ksCreate(OBJECT, "exit")
    ksPlace(1, 2, 3, 4, BACK)
  ksEnd(NODE)
  ksCreate(ZOOM, "desk")
  ksBegin(ZOOM)
    ksTexture(2002, "desk.jpg")
    ksCreate(OBJECT, "drawer")
    ksPlace(1, 2, 3, 4, 0)
  ksEnd(ZOOM)
  ksCreate(ZOOM, "letter")
  ksBegin(ZOOM)
  ksEnd(ZOOM)
  ksTimerCreate(1, 5, "hall_tick")
ksEnd(ROOM)
ksCreate(ROOM, "garden")
ksBegin(ROOM)
  ksCreate(NODE, "pond")
  ksBegin(NODE)
    ksCreate(OBJECT, "exit")
    ksPlace(1, 2, 3, 4, LEFT)
  ksEnd(NODE)
  ksTimerCreate(2, 7, "garden_tick")
  ksTimerCreate(3, 1, "garden_once")
ksEnd(ROOM)
ksCreate(ITEM, "coin")
ksInventorySet("coin.tga", "A coin.", "It won't fit.", "nope.ogg")
ksInventoryAdd()
ksCreate(ITEM, "key")
ksInventorySet("key.tga", "A key.", "No.")
ksInventoryAdd()
ksInventoryAdd()
ksTimerCreateGlobal(10, 3, "ring")
ksTimerCreateGlobal(11, 9, "ring_later")
score = 12
title = "a title"
answer = "42"
spaced = " 0x10 "
huge = 1/0
tiny = -1/0
odd = 0/0
third = 1/3
_G["end"] = 5
_G["two words"] = 6
_G[7] = 8
flag = true
)";

// Where each section of a saved file starts, read with the widths the file
// format gives (independently of the engine's own reader).
struct Layout {
  // Index 0 is the description, 1 the variables, 2 the settings, 3 the journal size, 5 the journal
  // lines, 7 the camera, 8 the view, 9 the timers, 10 the rooms, 11 to 13 the nodes, zooms and
  // objects, 14 the items, 15 the inventory, 16 and 17 the channels and playlist, and 18 the
  // trailer.
  std::vector<std::size_t> sections;  // starts of sections 1 to 18, then the trailer
  // This is the offset of the first variable record's length word, just past the count word.
  std::size_t first_variable = 0;
  // This is the offset of room record 0, just past the room count word.
  std::size_t first_room = 0;
  // This is the offset of the first named entry: the trailer opens with three words, which the
  // patches below treat as magic, version and count.
  std::size_t first_trailer_entity = 0;
};

// Walks a complete file the engine wrote, using fixed widths and the counts stored in it. It reads
// offsets without checking them against the file size, so it must only be given such a file. Each
// table stores count + 1 records, so its entry 0 is written too: a timer count of 2 is followed by
// 3 records of 68 bytes, which is 204 bytes.
Layout LayoutOf(const Bytes& file) {
  Layout layout;
  std::size_t at = 0;
  // Reads a 32-bit integer at a byte offset through the engine's LoadI32, the same way the engine
  // reads the format.
  auto word = [&](std::size_t offset) { return LoadI32(file.data() + offset); };
  auto section = [&] { layout.sections.push_back(at); };
  section();  // description
  at += 80;
  section();  // variables
  layout.first_variable = at + 4;
  const int variables = word(at);
  at += 4;
  // Each variable record is a length word followed by that many bytes.
  for (int i = 0; i < variables; ++i) at += 4 + static_cast<std::size_t>(word(at));
  // These seven sections have fixed sizes, so only their starts are recorded.
  for (std::size_t size : {700u, 8u, 4000u, 40000u, 48u, 8u, 16u}) {
    section();  // settings, journal size, flags, lines, font, camera, view
    at += size;
  }
  section();  // timers
  at += 4 + static_cast<std::size_t>(word(at) + 1) * 68;
  section();  // rooms
  const int rooms = word(at);
  at += 4;
  layout.first_room = at;
  for (int i = 0; i <= rooms; ++i) {
    // A room record opens with a fixed part: a 16-byte header, whose word at 12 the tests below
    // patch as the zoom depth, and then 377 words of zoom stack.
    at += 16 + 377 * 4;
    // Each room ends with its own local timer table, counted in the same way as the global timers.
    at += 4 + static_cast<std::size_t>(word(at) + 1) * 68;
  }
  for (std::size_t record : {580u, 100u, 8u}) {
    section();  // nodes, zooms, objects
    at += 4 + static_cast<std::size_t>(word(at) + 1) * record;
  }
  section();  // items
  const int items = word(at);
  // The inventory section is sized by the item count, not by a count of its own.
  at += 4 + static_cast<std::size_t>(items + 1) * 900;
  section();  // inventory
  at += 4 + static_cast<std::size_t>(items + 1) * 4;
  section();  // channels
  at += 17 * 60;
  section();  // playlist
  at += 196;
  section();  // trailer
  // Twelve bytes in, past the magic, version and count words, the named entries begin.
  layout.first_trailer_entity = at + 12;
  return layout;
}

// Equal files, or where they first differ.
::testing::AssertionResult SameBytes(const Bytes& a, const Bytes& b) {
  // Compares only the common prefix. If one file is a prefix of the other, the reported offset is
  // the shorter file's length.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t at = 0;
  while (at < n && a[at] == b[at]) ++at;
  if (at == n && a.size() == b.size()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size() << ", first difference at "
                                       << at;
}

// A file from its settings section on: what follows the script variables
// (whose numeric strings come back as numbers, and so are saved anew in
// their number form).
Bytes FromSettings(const Bytes& file) {
  // The settings section starts after the variable records, whose total length varies, so the cut
  // point is found anew for each file.
  return Bytes(file.begin() + static_cast<long>(LayoutOf(file).sections[2]), file.end());
}

class SavedGameTest : public ScriptTest {
 protected:
  // The built-in zoom is made before the script runs, as the engine's own start makes it, so the
  // zoom ids match a real game. The view state is then set directly, and the journal is copied,
  // edited and put back whole.
  void SetUp() override {
    ScriptTest::SetUp();
    ResetJournal();
    CreateBuiltInZoom();  // as ksInit makes it: zoom 1
    Run(kWorld);
    // The player in the hall's door node with two zooms open, one item held.
    Switch(ROOM, "hall");
    Bind(ROOM, 1);
    Switch(NODE, "door");
    ZoomIn(2);
    ZoomIn(3);
    World().state = ZOOM_VIEW;
    World().previous_state = NODE_VIEW;
    HoldItem(2);
    SetCamera(1.25f, -0.5f);
    ApplyAmbience(AMBIENCE_LIGHT, 6);
    JournalState journal = Journal();
    journal.line_count = 2;
    journal.first_visible = 1;
    journal.added[7] = 1;
    std::strcpy(journal.lines[0], "Found a coin.");
    std::strcpy(journal.lines[1], "The desk is locked.");
    ReplaceJournal(journal);
  }

  // Reads the slot's whole file out of the test's game folder.
  Bytes File(int slot) const {
    std::string bytes = folder_.Read(SlotFileName(slot));
    return Bytes(bytes.begin(), bytes.end());
  }
  void WriteSlot(int slot, const Bytes& bytes) const {
    folder_.Write(SlotFileName(slot), std::string(bytes.begin(), bytes.end()));
  }
  // Everything a load could change, as a save records it.
  Bytes State() {
    EXPECT_TRUE(SaveGame(99, "state"));
    return File(99);
  }
  // Gives the type word followed by the value as Lua converts it to text. A global that is neither
  // a number nor a string shows as "string ?".
  std::string Global(const char* name) {
    lua_getglobal(L, name);
    std::string text = lua_type(L, -1) == LUA_TNUMBER ? "number " : "string ";
    text += lua_tostring(L, -1) != nullptr ? lua_tostring(L, -1) : "?";
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(SavedGameTest, WhatIsSavedLoadsBackExactly) {
  // Slot numbers are padded to three digits.
  EXPECT_EQ(SlotFileName(7), "kestrum.007");
  EXPECT_EQ(SlotFileName(23), "kestrum.023");
  // The description is longer than the 80-byte field, which keeps 79 characters and a terminating
  // NUL.
  const char* description = "a description longer than the field holds: .........................................";
  ASSERT_TRUE(SaveGame(7, description));
  const Bytes saved = File(7);
  ASSERT_GT(saved.size(), 45000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data()), 80),
            std::string("a description longer than the field holds: ....................................", 79) +
                std::string(1, '\0'));
  // A successful save leaves no temporary file behind.
  EXPECT_FALSE(folder_.Exists("kestrum.007.tmp"));

  // Play goes on and changes everything a game stores.
  Run("score = 99 answer = 1 spaced = 2 huge = 3 tiny = 4 odd = 5 third = 6 title = 'changed' _G['end'] = 50");
  SetSwitch(SET_HINTS, false);
  SetIntegerSetting(SET_TEXT_SPEED, 75);
  ResetJournal();
  SetCamera(3.14f, 0);
  ResetAmbience();
  WorldRecord& w = World();
  ZoomOut();
  ZoomOut();
  w.state = NODE_VIEW;
  // These change the garden's timers, a global timer, an object, a node face, a zoom image and an
  // item text. A load must restore every one of them.
  w.rooms[2].local_timers[2].elapsed = 4;
  w.rooms[2].local_timers[3].timer_enabled = 0;
  w.timers[1].elapsed = 2;
  w.objects[2].enabled = 0;
  std::strcpy(w.nodes[1].faces[0], "door_night.jpg");
  std::strcpy(w.zooms[2].image, "desk_open.jpg");
  std::strcpy(w.items[1].description, "A shiny coin.");
  Bind(ITEM, 1);
  RemoveItem();
  DropItem();

  // Once loaded, the game is saved again below, and the file from the settings on must match the
  // first file byte for byte.
  ASSERT_TRUE(LoadGame(7));
  // Saved again, the game gives the very same file.
  ASSERT_TRUE(SaveGame(8, description));
  EXPECT_TRUE(SameBytes(FromSettings(File(8)), FromSettings(saved)));

  EXPECT_EQ(Global("score"), "number 12");
  EXPECT_EQ(Global("answer"), "number 42");  // a numeric string comes back a number
  EXPECT_EQ(Global("spaced"), "number 16");
  EXPECT_EQ(Global("huge"), "number inf");
  EXPECT_EQ(Global("tiny"), "number -inf");
  EXPECT_TRUE(std::isnan(Number("odd")));
  EXPECT_EQ(Global("third"), "number 0.33333333333333");
  EXPECT_EQ(Global("title"), "string changed");  // not saved: as the running game has it
  EXPECT_EQ(Global("end"), "number 50");         // a keyword is never a record's name
  // Three inventory additions in the script (one coin, two keys) give a taken count of 3, and slot
  // 1 holds item 1, the coin.
  EXPECT_EQ(w.taken, 3);
  EXPECT_EQ(w.slots[1], 1);
  EXPECT_EQ(w.held_item, 2);
  // The restored zoom stack is two deep, and its top, zoom 3, is the current zoom.
  EXPECT_EQ(GetCurrRoom().zoom_depth, 2);
  EXPECT_EQ(GetCurr(ZOOM), 3);
  EXPECT_EQ(Journal().line_count, 2);
  EXPECT_STREQ(Journal().lines[1], "The desk is locked.");
  float yaw, pitch;
  GetCamera(yaw, pitch);
  EXPECT_FLOAT_EQ(yaw, 1.25f);
  // The text speed set after saving is replaced by the value that was saved.
  EXPECT_EQ(GetSettings().text_speed, 50);
  // The night light is back over the view once its colour has moved there.
  for (int frame = 0; frame < 600; ++frame) StepAmbience();
  EXPECT_GT(LightTint().a, 0.1f);

  // A file without the trailer loads by identifier, as the sections say.
  const Layout layout = LayoutOf(saved);
  WriteSlot(9, Bytes(saved.begin(), saved.begin() + static_cast<long>(layout.sections.back())));
  Run("score = 99");
  ASSERT_TRUE(LoadGame(9));
  EXPECT_EQ(Global("score"), "number 12");
  ASSERT_TRUE(SaveGame(10, description));
  EXPECT_TRUE(SameBytes(FromSettings(File(10)), FromSettings(saved)));
}

// The good file is saved once, and every case below is a copy of it that has been damaged or
// replaced.
TEST_F(SavedGameTest, DamagedForeignAndHostileFilesChangeNothingAndRunNothing) {
  ASSERT_TRUE(SaveGame(1, "good"));
  const Bytes good = File(1);
  const Layout layout = LayoutOf(good);
  // That is 18 section starts plus the trailer.
  ASSERT_EQ(layout.sections.size(), 19u);
  // This is a whole-file snapshot, variables included, that every rejected load must leave
  // unchanged.
  const Bytes before = State();

  struct Case {
    std::string name;
    Bytes file;
  };
  std::vector<Case> cases;
  // Copies the good file and overwrites one 32-bit word at the given offset.
  auto patched = [&](const std::string& name, std::size_t offset, std::int32_t value) {
    Bytes file = good;
    StoreI32(file.data() + offset, value);
    cases.push_back({name, file});
  };
  cases.push_back({"empty", {}});
  std::string foreign = "\xff\xd8\xff\xe0 JFIF not a saved game at all, just some picture bytes";
  cases.push_back({"foreign", Bytes(foreign.begin(), foreign.end())});
  // This file has the good file's size, so the size alone cannot reject it.
  cases.push_back({"foreign of the right size", Bytes(good.size(), 0xa5)});
  // For every section from the variables to the playlist, the file is cut at the section's start,
  // inside its first word, and a little further in.
  for (std::size_t i = 1; i < layout.sections.size() - 1; ++i) {
    const std::size_t start = layout.sections[i];
    for (std::size_t cut : {start, start + 2, start + 7})
      cases.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  }
  const std::size_t trailer = layout.sections.back();
  // These cuts land inside the magic word, inside the version word, inside the first named entry,
  // and one byte short of the end.
  for (std::size_t cut : {trailer + 2, trailer + 6, layout.first_trailer_entity + 30, good.size() - 1})
    cases.push_back({"cut at " + std::to_string(cut), Bytes(good.begin(), good.begin() + static_cast<long>(cut))});
  // The file must end exactly where the format ends: one trailing byte is enough to reject it.
  Bytes longer = good;
  longer.push_back(0);
  cases.push_back({"a byte too many", longer});

  const std::size_t* s = layout.sections.data();
  patched("variable count past the file", s[1], 0x7fffffff);
  patched("variable count negative", s[1], -1);
  // The first variable record's length is set to the whole file size, so the record would run past
  // the end of the file.
  patched("variable record past the file", layout.first_variable, static_cast<std::int32_t>(good.size()));
  patched("journal lines past the table", s[3], 1001);
  // Read as a float, this bit pattern is a NaN, which is what the case name expects.
  patched("camera not a number", s[7], 0x7fc00000);
  patched("view state", s[8], 12345);
  patched("current room past the table", s[8] + 12, 59);
  // The script made only two rooms, so room 3 fits within the table but names nothing in the game.
  patched("current room not in the game", s[8] + 12, 3);
  // A timer count that does not fit the table must fail, and so must a negative one.
  for (std::int32_t count : {31, 32, -1}) patched("timer count " + std::to_string(count), s[9], count);
  // Skips room 0, whose local timer table holds one record (a count of 0): 16 + 1508 + 4 + 68 =
  // 1596 bytes past the first room.
  const std::size_t room_one = layout.first_room + (16 + 377 * 4 + 4 + 68);
  patched("room id past the table", room_one, 59);
  // A depth of 377 is one past the 377-word stack; the deep case below loads with 376.
  patched("zoom depth past the stack", room_one + 12, 377);
  // This is the second word of room 1's zoom stack.
  patched("stacked zoom past the table", room_one + 16 + 4, 377);
  for (std::int32_t count : {31, 32}) patched("local timer count " + std::to_string(count), room_one + 16 + 377 * 4, count);
  // These are table sizes for sections 11 to 15, numbered from 1, which are indexes 10 to 14. A
  // count equal to a size does not fit its table. Either count asks for far more records than the
  // good file holds where they are read.
  const int capacity[] = {59, 215, 377, 2299, 60};
  for (int k = 0; k < 5; ++k)
    for (std::int32_t count : {capacity[k] - 1, capacity[k]})
      patched("count of section " + std::to_string(11 + k) + ": " + std::to_string(count), s[10 + k], count);
  // Each of these patches the first word of record 1, which comes after the count word and record
  // 0.
  patched("node id past the table", s[11] + 4 + 580, 215);
  patched("object id past the table", s[13] + 4 + 8, 2299);
  patched("item id past the table", s[14] + 4 + 900, 60);
  patched("taken past the slots", s[15], 60);
  // This is inventory slot 1, after the count word and slot 0.
  patched("inventory item past the table", s[15] + 8, 60);
  patched("trailer magic", trailer, 0x12345678);
  patched("trailer version", trailer + 4, 2);
  patched("trailer count", trailer + 8, 3);
  patched("named kind", layout.first_trailer_entity, 2006);
  patched("named id past the section", layout.first_trailer_entity + 4, 3);
  // Patches the word 12 bytes into the entry that starts 192 bytes after the first named entry.
  patched("named parent", layout.first_trailer_entity + 64 * 3 + 12, 9);

  // Every case must fail in the same way: the two usual lines and then a warning naming the file.
  // The game state must also be exactly as before, so nothing from a half-read file is kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSlot(2, c.file);
    ClearLog();
    EXPECT_FALSE(LoadGame(2));
    const std::vector<std::string> log = Messages("MAIN");
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[0], "Loading game...");
    EXPECT_EQ(log[1], "Could not load game!");
    EXPECT_EQ(log[2].rfind("WARNING | LoadGame : kestrum.002: ", 0), 0u) << log[2];
    EXPECT_TRUE(SameBytes(State(), before));
  }

  // Structurally sound values at the edge of their tables load.
  Bytes deep = good;
  // The deepest stack that fits is accepted.
  StoreI32(deep.data() + room_one + 12, 376);
  WriteSlot(3, deep);
  EXPECT_TRUE(LoadGame(3));
  // Reloading the good file undoes the deep load. The comparison starts at the settings because
  // the variables come back in their number form.
  ASSERT_TRUE(LoadGame(1));
  EXPECT_TRUE(SameBytes(FromSettings(State()), FromSettings(before)));

  // Records that are code are skipped, whatever they would do; the records
  // beside them load.
  Bytes hostile(good.begin(), good.begin() + static_cast<long>(layout.first_variable));
  const std::string records[] = {"os.exit(3)", "x=os.execute(\"touch pwned\")", "y=1;os.execute('touch pwned')",
                                 "z=(function() os.execute('touch pwned') return 1 end)()", "score=77",
                                 "w=12 os.exit(3)"};
  StoreI32(hostile.data() + s[1], static_cast<std::int32_t>(std::size(records)));
  for (const std::string& record : records) {
    unsigned char length[4];
    // The stored length counts the terminating NUL, so "score=77" is stored as 9 bytes.
    StoreI32(length, static_cast<std::int32_t>(record.size() + 1));
    hostile.insert(hostile.end(), length, length + 4);
    hostile.insert(hostile.end(), record.begin(), record.end());
    hostile.push_back(0);
  }
  hostile.insert(hostile.end(), good.begin() + static_cast<long>(s[2]), good.end());
  WriteSlot(4, hostile);
  // Gives x, y, z and w known values, so any record that assigned them would show.
  Run("x = 'x' y = 'y' z = 'z' w = 'w'");
  EXPECT_TRUE(LoadGame(4));
  EXPECT_FALSE(folder_.Exists("pwned"));
  // A record that only assigns a value loads.
  EXPECT_EQ(Global("score"), "number 77");
  // A record that calls anything is skipped whole, even "w=12 os.exit(3)", which begins with a
  // plain assignment.
  EXPECT_EQ(Global("x") + Global("y") + Global("z") + Global("w"), "string xstring ystring zstring w");

  // A missing slot: the one line, and nothing else.
  ClearLog();
  // A missing slot writes no warning line at all.
  EXPECT_FALSE(LoadGame(50));
  EXPECT_EQ(Messages("MAIN"), (std::vector<std::string>{"Loading game...", "Could not load game!"}));
}

TEST_F(SavedGameTest, AFailedSaveKeepsTheSlotItReplaces) {
  ASSERT_TRUE(SaveGame(5, "kept"));
  const Bytes kept = File(5);
  // The temporary file cannot be made: a folder stands in its way.
  ASSERT_EQ(mkdir(folder_.File("kestrum.005.tmp").c_str(), 0700), 0);
  ClearLog();
  EXPECT_FALSE(SaveGame(5, "lost"));
  // The save writes to the temporary file first, so the old slot file is left untouched.
  EXPECT_EQ(File(5), kept);
  const std::vector<std::string> log = Messages("MAIN");
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "Could not save game!");
  EXPECT_EQ(log[2].rfind("WARNING | SaveGame : cannot create kestrum.005.tmp", 0), 0u) << log[2];
  // Slot 100 is refused as well.
  EXPECT_FALSE(SaveGame(100, "no slot"));
}

}  // namespace
}  // namespace kestrum::test
