// The pointer handler: mouse messages from the window become the cursor
// position (kept in engine/render/cursors).
#pragma once

namespace kestrum {

// The mouse callback: stores the position of every message, snapping the
// system cursor back when it strays outside the configured window size.
void MouseEvent(int button, int action, int x, int y);

}  // namespace kestrum
