// The inventory screen: a grid of cells, each showing the icon of the item
// in its slot, over the picture the player left, tinted and half faded. The
// cells are where the pointer finds the slots too. Main thread.
#pragma once

namespace kestrum {

struct FrameView;

// Cells come in 11 rows of 10: slot k + 10 j is column k (1-10) of row j
// (0-10). With S the icon size (the small_size setting), column k spans x
// from 32 k + (k - 1) S to that plus S, row j spans y from 64 + 96 j to that
// plus S (client pixels, y from the top, bounds inclusive).
struct InventoryCell {
  int left;
  int top;
  int size;
};
constexpr int kInventoryCellCount = 110;
// The cell of slot 1 to 110.
InventoryCell InventoryCellOf(int slot);
// The slot whose cell holds (x, y); 0 outside every cell.
int InventorySlotAt(int x, int y);

// The pass of INVENTORY_VIEW: the backdrop (the snapshot of the view the
// inventory opened over, tinted and faded to half), then every carried
// item's icon in its cell; an icon that never loaded shows white, so the
// item can still be found and used.
void DrawInventoryPass(const FrameView& view);

}  // namespace kestrum
