// The cursor: where it is, the ksCursor code table, the shape shown, and its
// drawing. All of it is main-thread state.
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

// The slot drawn as the cursor (an inventory icon slot while an item is
// held); the default arrow at start.
void SetCursorSlot(int slot);
int CursorSlot();

// Draws the current cursor with its hot point at window position (x, y),
// y from the top, in 2D mode.
void DrawCursor(int x, int y);

}  // namespace kestrum
