// Where the player's pointer is, as the mouse messages report it.
#pragma once

namespace kestrum {

// The cursor position in client pixels, kept within the configured window
// size.
int CursorX();
int CursorY();
void SetCursorPosition(int x, int y);

// The mouse callback: stores the position of every message, snapping the
// system cursor back when it strays outside the configured window size.
void MouseEvent(int button, int action, int x, int y);

}  // namespace kestrum
