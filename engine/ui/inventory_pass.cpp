/*
 * Maps slots to screen cells and back, and draws the inventory screen: the faded backdrop, then
 * one textured quad per carried item. Both the hit test and the drawing read small_size on each
 * call, so they stay in step.
 */
#include "engine/ui/inventory_pass.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr int kColumns = 10;
constexpr int kColumnGap = 32;
constexpr int kFirstRowTop = 64;
constexpr int kRowPitch = 96;

}  // namespace

InventoryCell InventoryCellOf(int slot) {
  const int size = GetSettings().small_size;
  // For example, slot 23 gives row 22 / 10 = 2 and column 23 - 20 = 3; with size 64 the left edge
  // is 96 + 128 = 224 and the top is 64 + 192 = 256.
  const int row = (slot - 1) / kColumns;
  const int column = slot - kColumns * row;
  return {kColumnGap * column + (column - 1) * size, kFirstRowTop + kRowPitch * row, size};
}

int InventorySlotAt(int x, int y) {
  for (int slot = 1; slot <= kInventoryCellCount; ++slot) {
    const InventoryCell cell = InventoryCellOf(slot);
    if (x >= cell.left && x <= cell.left + cell.size && y >= cell.top && y <= cell.top + cell.size) return slot;
  }
  return 0;
}

void DrawInventoryPass(const FrameView&) {
  const WorldRecord& world = World();
  const int height = GetSettings().height;
  Begin2D();
  DrawInventoryFade();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  // Slots run from 1 to the taken count, below kSlotCount; an item outside 1 to kItemCapacity - 1
  // leaves its cell empty.
  for (int slot = 1; slot <= world.taken && slot < kSlotCount; ++slot) {
    const int item = world.slots[slot];
    if (item <= 0 || item >= kItemCapacity) continue;
    const InventoryCell cell = InventoryCellOf(slot);
    BindSlotOrWhite(SLOT_ICON_FIRST + item);
    // Texture row 0 is the icon's top row.
    const int top = height - cell.top;
    // GL's y grows upward, so the cell's top becomes height - top.
    const int bottom = top - cell.size;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1);
    glVertex2i(cell.left, bottom);
    glTexCoord2f(1, 1);
    glVertex2i(cell.left + cell.size, bottom);
    glTexCoord2f(1, 0);
    glVertex2i(cell.left + cell.size, top);
    glTexCoord2f(0, 0);
    glVertex2i(cell.left, top);
    glEnd();
  }
  End2D();
}

}  // namespace kestrum
