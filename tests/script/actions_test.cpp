/*
 * Drives the engine's responses to object clicks, items used on objects, inventory slot clicks and
 * room entry. Every outward effect goes through the ActionEffects callbacks installed in SetUp,
 * which record text lines in g_effects so a test can compare the whole sequence. SetUp builds one
 * room, "hall", with node "door", three objects (lamp, chest, exit, ids 1 to 3) and three items
 * (key, coin, journal, ids 1 to 3), then enters node view. Lua handlers report by appending to the
 * global "calls", which Calls reads back.
 */
#include "engine/script/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world/building.h"
#include "engine/world/inventory.h"
#include "tests/script/script_fixture.h"

namespace kestrum {
namespace {

using Effects = std::vector<std::string>;
// The effect callbacks are captureless lambdas, so they record here. SetUp clears the list before
// every test.
Effects g_effects;

class ActionsTest : public test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    g_effects.clear();
    ActionEffects effects;
    effects.show_text = [](const char* text) { g_effects.push_back(std::string("text ") + text); };
    effects.play_voice = [](const char* file) { g_effects.push_back(std::string("voice ") + file); };
    effects.switch_view = [](int code, const char* name) {
      g_effects.push_back("switch " + std::to_string(code) + " " + name);
    };
    effects.show_journal = [] { g_effects.push_back("journal"); };
    SetActionEffects(effects);
    // Objects and items get ids in creation order. The key has refusal text and voice, the coin
    // has text but no voice, and the journal has neither. The coin reaction is attached to the
    // bound key.
    Run(R"(
      calls = ""
      ksCreate(ROOM, "hall")
      ksBegin(ROOM)
      ksCreate(NODE, "door")
      ksBegin(NODE)
      ksCreate(OBJECT, "lamp")
      ksPlace(0, 0, 10, 10, FRONT)
      ksOnClick(CALL_FUNCTION, "light")
      ksCreate(OBJECT, "chest")
      ksPlace(0, 0, 10, 10, FRONT)
      ksOnClick(SHOW_TEXT_VOICE, "Locked.", "locked.ogg")
      ksCreate(OBJECT, "exit")
      ksPlace(0, 0, 10, 10, FRONT)
      ksOnClick(ZOOM_OUT, "")
      ksEnd(NODE)
      ksEnd(ROOM)
      ksCreate(ITEM, "key")
      ksInventorySet("key.tga", "", "That won't open.", "no.ogg")
      ksInventoryAdd()
      ksCreate(ITEM, "coin")
      ksInventorySet("coin.tga", "", "Not with a coin.")
      ksInventoryAdd()
      ksCreate(ITEM, "journal")
      ksInventoryAdd()
      ksBind(ITEM, "key")
      ksInventoryReaction("coin", SHOW_TEXT, "Clink.")
    )");
    Switch(ROOM, "hall");
    Switch(NODE, "door");
    SetState(NODE_VIEW);
  }
  void TearDown() override {
    // An empty ActionEffects is installed so that nothing recorded into g_effects runs after the
    // test.
    SetActionEffects(ActionEffects{});
    ScriptTest::TearDown();
  }
  std::string Calls() {
    lua_getglobal(L, "calls");
    // The text is copied into a std::string before the pop, because the pointer belongs to the Lua
    // stack value.
    std::string calls = lua_tostring(L, -1);
    lua_pop(L, 1);
    return calls;
  }
};

TEST_F(ActionsTest, ObjectClicks) {
  // light() binds a node and a zoom of its own. This is what the binding checks below rely on.
  Run("function light() calls = calls .. 'light;' ksCreate(NODE, 'elsewhere') ksCreate(ZOOM, 'close-up') end");
  FireObjectClick(2);
  EXPECT_EQ(g_effects, (Effects{"text Locked.", "voice locked.ogg"}));
  FireObjectClick(3);
  // Clicking exit, a ZOOM_OUT object with an empty target, produces one switch effect with an
  // empty name.
  EXPECT_EQ(g_effects.back(), "switch 32 ");
  FireObjectClick(1);
  EXPECT_EQ(Calls(), "light;");
  // The handler bound a node and a zoom of its own; the engine's bindings come back.
  EXPECT_EQ(BoundID(ROOM), 1);
  EXPECT_EQ(BoundID(NODE), 1);
  EXPECT_EQ(BoundID(ZOOM), 0);
  std::vector<std::string> clicks;
  for (const std::string& line : Messages("MAIN"))
    if (line.rfind("Clicked", 0) == 0) clicks.push_back(line);
  // Each click logs "Clicked on <name>" in the order the clicks happened.
  EXPECT_EQ(clicks, (std::vector<std::string>{"Clicked on chest", "Clicked on exit", "Clicked on lamp"}));
}

TEST_F(ActionsTest, ItemsUsedOnObjects) {
  // The chest has two coin reactions and a key reaction. The exit has a key reaction, but as a
  // zoom-out object it never uses it.
  Run("ksBind(OBJECT, 'chest') ksReaction('coin', SHOW_TEXT, 'first') ksReaction('coin', SHOW_TEXT, 'second') "
      "ksReaction('key', CALL_FUNCTION, 'unlock') function unlock() calls = calls .. 'unlock;' end "
      "ksBind(OBJECT, 'exit') ksReaction('key', SHOW_TEXT, 'never')");
  HoldItem(2);
  // The coin on the chest shows only the first coin reaction and drops the item.
  UseItemOnObject(2);
  EXPECT_FALSE(IsHoldingItem());
  HoldItem(1);
  UseItemOnObject(2);
  EXPECT_EQ(Calls(), "unlock;");
  HoldItem(1);
  UseItemOnObject(3);  // a zoom-out object only takes the item back
  HoldItem(1);
  UseItemOnObject(1);  // no reaction to the key: the key's refusal
  EXPECT_EQ(g_effects, (Effects{"text first", "text That won't open.", "voice no.ogg"}));
  EXPECT_FALSE(IsHoldingItem());
}

// Slot n is item n (key, coin, journal), and slot 4 is empty.
TEST_F(ActionsTest, InventoryClicks) {
  ClickInventorySlot(3);  // the journal opens and is not picked up
  EXPECT_FALSE(IsHoldingItem());
  ClickInventorySlot(1);
  EXPECT_EQ(GetCurr(ITEM), 1);
  ClickInventorySlot(1);  // the key on itself: put back
  EXPECT_FALSE(IsHoldingItem());
  ClickInventorySlot(1);
  // The clink reaction was stored from the key's side but runs either way.
  ClickInventorySlot(2);  // the key on the coin
  EXPECT_FALSE(IsHoldingItem());
  ClickInventorySlot(2);
  ClickInventorySlot(1);  // the coin on the key: the same reaction
  ClickInventorySlot(2);
  ClickInventorySlot(3);  // the coin on the journal: the coin's refusal
  ClickInventorySlot(2);
  ClickInventorySlot(4);  // an empty slot drops the item
  // With nothing held, a slot past the items changes nothing.
  ClickInventorySlot(60);
  EXPECT_FALSE(IsHoldingItem());
  EXPECT_EQ(g_effects,
            (Effects{"journal", "text Clink.", "text Clink.", "text Not with a coin.", "voice "}));
}

TEST_F(ActionsTest, RoomEnterHandler) {
  Run("ksBind(ROOM, 'hall') ksOnEnter('arrive') function arrive() calls = calls .. 'arrive;' end");
  // Id 0 names no room, so only the first call runs arrive().
  FireRoomEnter(1);
  FireRoomEnter(0);
  EXPECT_EQ(Calls(), "arrive;");
}

}  // namespace
}  // namespace kestrum
