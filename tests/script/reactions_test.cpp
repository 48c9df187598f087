/*
 * Checks how the script functions fill the records of the bound object, room or item: click
 * actions, hover, enter and exit handlers, and per-item reactions. It also checks FindReaction's
 * choice among them. Reaction tables are read from index 1, with room for 63 entries, and
 * overflowing either side of an inventory reaction ends the process.
 */
#include "engine/script/reactions.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/world/building.h"
#include "tests/script/script_fixture.h"

namespace kestrum {
namespace {

using test::HasLine;

class ReactionsTest : public test::ScriptTest {};
using ReactionsDeathTest = ReactionsTest;

TEST_F(ReactionsTest, ClickActions) {
  // Create leaves lamp bound, so the script calls below write into it.
  int lamp = Create(OBJECT, "lamp");
  const ObjectRecord& object = RecordOf<ObjectRecord>(lamp);
  Run("ksOnClick(SHOW_TEXT_VOICE, 'It glows.', 'glow.ogg')");
  EXPECT_EQ(object.action, SHOW_TEXT_VOICE);
  EXPECT_STREQ(object.target, "It glows.");
  EXPECT_STREQ(object.voice, "glow.ogg");
  EXPECT_EQ(object.on_click, Invoker::None);

  // Unknown action codes are ignored and keep the previous action and target.
  Run("ksOnClick(35, 'ignored') ksOnClick(2005, 'ignored')");
  EXPECT_EQ(object.action, SHOW_TEXT_VOICE);
  EXPECT_STREQ(object.target, "It glows.");

  // CALL_FUNCTION ignores a third argument, so the voice from before stays.
  Run("ksOnClick(CALL_FUNCTION, 'light', 'not a voice')");
  EXPECT_EQ(object.action, CALL_FUNCTION);
  EXPECT_EQ(object.on_click, Invoker::CallHandler);
  EXPECT_STREQ(object.voice, "glow.ogg");

  Run("ksOnClick(OVERLAY, 'map') ksOnHover(22)");
  EXPECT_EQ(object.action, OVERLAY);
  EXPECT_STREQ(object.target, "map");
  EXPECT_EQ(object.hover, 22);

  // The 450 characters are cut to 399.
  Run("ksOnClick(SHOW_TEXT, string.rep('t', 450))");
  EXPECT_EQ(std::string(object.target), std::string(399, 't'));
}

TEST_F(ReactionsTest, RoomHandlers) {
  int hall = Create(ROOM, "hall");
  Run("ksOnEnter('arrive') ksOnExit('leave')");
  const RoomRecord& room = RecordOf<RoomRecord>(hall);
  EXPECT_EQ(room.on_enter.invoker, Invoker::CallHandler);
  EXPECT_STREQ(room.on_enter.name, "arrive");
  EXPECT_STREQ(room.on_exit.name, "leave");
}

TEST_F(ReactionsTest, ObjectReactionsAndWhichOneRuns) {
  int coin = Create(ITEM, "coin");
  int key = Create(ITEM, "key");
  // The reactions below go to lamp, the object created last.
  int lamp = Create(OBJECT, "lamp");
  Run("ksReaction('coin', ZOOM_OUT, 'not a reaction code') ksReaction('coin', SHOW_TEXT, 'first') "
      "ksReaction('coin', CALL_FUNCTION, 'second', 'voice.ogg')");
  const ObjectRecord& object = RecordOf<ObjectRecord>(lamp);
  // All three reactions are stored, the ZOOM_OUT one included, at indices 1 to 3.
  EXPECT_EQ(object.reaction_count, 3);
  EXPECT_STREQ(object.reactions[2].voice, "");
  EXPECT_STREQ(object.reactions[3].voice, "voice.ogg");
  EXPECT_EQ(object.reactions[3].invoker, Invoker::CallHandler);
  // FindReaction passes over the ZOOM_OUT entry at index 1 and returns "first". A name with no
  // reaction gives nullptr.
  const ReactionRecord* found = FindReaction(object.reactions, object.reaction_count, coin);
  ASSERT_NE(found, nullptr);
  EXPECT_STREQ(found->text, "first");
  EXPECT_EQ(FindReaction(object.reactions, object.reaction_count, key), nullptr);
}

TEST_F(ReactionsTest, InventoryReactionsWorkBothWays) {
  int coin = Create(ITEM, "coin");
  int key = Create(ITEM, "key");
  // An inventory reaction is written into both items, and the ITEM binding stays on coin.
  Bind(ITEM, coin);
  Run("ksInventoryReaction('key', SHOW_TEXT, 'They clink.')");
  EXPECT_EQ(BoundID(ITEM), coin);
  const ItemRecord& a = RecordOf<ItemRecord>(coin);
  const ItemRecord& b = RecordOf<ItemRecord>(key);
  EXPECT_EQ(a.reaction_count, 1);
  EXPECT_EQ(b.reaction_count, 1);
  EXPECT_EQ(a.reactions[1].item, key);
  EXPECT_EQ(b.reactions[1].item, coin);
  EXPECT_STREQ(b.reactions[1].text, "They clink.");
}

TEST_F(ReactionsDeathTest, SixtyThreeReactionsFit) {
  Create(ITEM, "coin");
  int key = Create(ITEM, "key");
  int lamp = Create(OBJECT, "lamp");
  // Each call adds a coin reaction to lamp; the 64th exits with code 1.
  for (int n = 1; n <= 63; ++n) AddReaction("coin", SHOW_TEXT, "t", "");
  EXPECT_EQ(RecordOf<ObjectRecord>(lamp).reaction_count, 63);
  EXPECT_EXIT(AddReaction("coin", SHOW_TEXT, "t", ""), ::testing::ExitedWithCode(1), "Kestrum: Too may reactions!");
  EXPECT_TRUE(HasLine(Messages(), "CRITICAL: too many reacts"));

  // The partner's table is full: the named item's side ends the program.
  for (int n = 1; n <= 63; ++n) AddInventoryReaction("coin", SHOW_TEXT, "t", "");
  EXPECT_EQ(RecordOf<ItemRecord>(key).reaction_count, 63);
  Create(ITEM, "feather");
  // feather still has room, but key's table is full.
  EXPECT_EXIT(AddInventoryReaction("key", SHOW_TEXT, "t", ""), ::testing::ExitedWithCode(1),
              "Kestrum: Too many reactions!");
  // A reaction for an item that does not exist halts.
  EXPECT_HALTS(AddReaction("pebble", SHOW_TEXT, "t", ""));
}

}  // namespace
}  // namespace kestrum
