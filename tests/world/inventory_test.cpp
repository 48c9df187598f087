/*
 * Tests the inventory: bound items carried in slots counted from 1, removal that moves the later
 * slots down, holding and dropping, the cutting of item texts at their fields, and the halts for
 * unbound targets, bad slots and a full inventory. Carry relies on Create binding the new item, so
 * that AttachItem puts that item into the next free slot.
 */
#include "engine/world/inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/world/building.h"
#include "engine/world/world.h"
#include "tests/world/world_fixture.h"

namespace kestrum {
namespace {

using test::HasLine;

class InventoryTest : public test::WorldTest {
 protected:
  // Creates an item and puts it in the next slot; the new id is returned.
  int Carry(const char* name) {
    int id = Create(ITEM, name);
    AttachItem();
    return id;
  }
  // Reads slots 1 to 4; an empty slot reads 0.
  std::vector<int> Slots() const {
    std::vector<int> slots;
    for (int slot = 1; slot <= 4; ++slot) slots.push_back(GetSlot(slot));
    return slots;
  }
};
using InventoryDeathTest = InventoryTest;

// GetCurr(SLOT) is the slot of the bound item, and TAKEN is the number carried. Removing key from
// slot 2 pulls map from 3 down to 2.
TEST_F(InventoryTest, RemovingMovesTheFollowingItemsDown) {
  int coin = Carry("coin");
  int key = Carry("key");
  int map = Carry("map");
  Bind(ITEM, key);
  EXPECT_EQ(GetCurr(SLOT), 2);
  RemoveItem();
  EXPECT_EQ(Slots(), (std::vector<int>{coin, map, 0, 0}));
  EXPECT_EQ(GetCurr(TAKEN), 2);

  Bind(ITEM, map);
  RemoveItem();
  EXPECT_EQ(Slots(), (std::vector<int>{coin, 0, 0, 0}));
  EXPECT_EQ(GetCurr(TAKEN), 1);
}

// Coin is carried in slots 1 and 3. Removal takes its first slot, so key moves to 1 and the second
// coin moves to 2.
TEST_F(InventoryTest, AnItemCarriedTwiceLeavesItsFirstSlot) {
  int coin = Carry("coin");
  int key = Carry("key");
  Bind(ITEM, coin);
  AttachItem();
  RemoveItem();
  EXPECT_EQ(Slots(), (std::vector<int>{key, coin, 0, 0}));
}

// The bound feather is in no slot (SLOT reads 0), so removing it changes neither the slots nor the
// count.
TEST_F(InventoryTest, RemovingAnItemNotCarriedDropsNothing) {
  int coin = Carry("coin");
  int key = Carry("key");
  Create(ITEM, "feather");
  EXPECT_EQ(GetCurr(SLOT), 0);
  RemoveItem();
  EXPECT_EQ(Slots(), (std::vector<int>{coin, key, 0, 0}));
  EXPECT_EQ(GetCurr(TAKEN), 2);
}

// HoldItem(n) holds the item in slot n and makes it the current item, and HoldItem(0) lets it go.
// DropItem also clears the current item.
TEST_F(InventoryTest, HoldingAndDropping) {
  int coin = Carry("coin");
  HoldItem(1);
  EXPECT_TRUE(IsHoldingItem());
  EXPECT_EQ(GetCurr(ITEM), coin);
  HoldItem(0);
  EXPECT_FALSE(IsHoldingItem());
  HoldItem(1);
  DropItem();
  EXPECT_EQ(GetCurr(ITEM), 0);
}

// Each text is cut to one less than its field: 47 icon characters and 399 description characters.
TEST_F(InventoryTest, ItemTextsAreCutAtTheirFields) {
  int coin = Create(ITEM, "coin");
  SetItem(std::string(100, 'i').c_str(), std::string(500, 'd').c_str(), "no", "");
  const ItemRecord& item = RecordOf<ItemRecord>(coin);
  EXPECT_EQ(std::string(item.icon), std::string(47, 'i'));
  EXPECT_EQ(std::string(item.description), std::string(399, 'd'));
  EXPECT_STREQ(item.refusal_text, "no");
  EXPECT_STREQ(item.refusal_voice, "");
}

// No item is bound, so each call halts in its own child. The five log lines are then read
// together.
TEST_F(InventoryDeathTest, FailuresHalt) {
  EXPECT_HALTS(SetItem("a", "b", "c", "d"));
  EXPECT_HALTS(AttachItem());
  EXPECT_HALTS(GetCurr(SLOT));
  EXPECT_HALTS(HoldItem(60));
  EXPECT_HALTS(GetSlot(-1));
  std::vector<std::string> lines = Messages();
  for (const char* line : {"ERROR | SetItem : target not bound", "ERROR | AttachItem : target not bound",
                           "ERROR | GetCurr : target not bound", "ERROR | HoldItem : invalid slot 60",
                           "ERROR | GetSlot : invalid slot -1"})
    EXPECT_TRUE(HasLine(lines, line)) << line;
}

// Slot 59 is the last one allowed; a 60th attach halts and logs the limit.
TEST_F(InventoryDeathTest, TheInventoryHolds59Items) {
  Create(ITEM, "coin");
  for (int n = 1; n <= 59; ++n) AttachItem();
  EXPECT_EQ(GetSlot(59), 1);
  EXPECT_HALTS(AttachItem());
  EXPECT_TRUE(HasLine(Messages(), "ERROR | AttachItem : inventory full (59 items)"));
}

}  // namespace
}  // namespace kestrum
