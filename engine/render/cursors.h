// The cursor: where it is, the ksCursor code table, the shape shown and the
// item mode, and its drawing. All of it is main-thread state.
#pragma once

namespace kestrum {

// The cursor position in client pixels, y from the top. Written by the
// pointer handler (kept within the window size), ksRun (the centre), the
// alternate-control pull and the resize handler; read by the frame.
int CursorX();
int CursorY();
void SetCursorPosition(int x, int y);

// The texture slot a ksCursor (and hover cursor) code loads, or -1 for a
// code of no slot.
int CursorSlotForCode(int code);
// ksCursor: loads the image into the code's slot; other codes are ignored.
void LoadCursor(int code, const char* name);

// Shapes are texture slots: the default arrow, the object cursors 20 to 23
// (22 also over an inventory item), the wait symbol, the four slideshow turn
// arrows, and from 64 + item ID the icon of a held item.
constexpr int CURSOR_DEFAULT = 19;
constexpr int CURSOR_LIST = 20;  // an object cursor, also over a choice list
constexpr int CURSOR_INVENTORY_ITEM = 22;
constexpr int CURSOR_WAIT = 57;
constexpr int CURSOR_TURN_FIRST = 58;  // 58-61: turn zones 1-4 (left, right, up, down)
constexpr int CURSOR_ITEM_FIRST = 64;  // + the held item's ID
// The item mode: nothing held, an item held, or an item held over something
// it can be used on (drawn with a glow).
constexpr int CURSOR_NO_ITEM = 201;
constexpr int CURSOR_ITEM_HELD = 202;
constexpr int CURSOR_ITEM_USABLE = 203;

// One request for the cursor: 201, 202 and 203 set the item mode, any other
// value the shape. The start is the default arrow with no item.
void SetCursor(int value);
int CursorShape();
int CursorMode();

// Draws the current shape with its hot point at window position (x, y), y
// from the top, in 2D mode: pointing arrows hold the hot point near a
// corner, every other picture (the held item's icon among them) centred.
// A held item whose icon never loaded shows as a white square, so the player
// still sees what the hand holds.
void DrawCursor(int x, int y);

}  // namespace kestrum
