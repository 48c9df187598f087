// The engine-wide flow flags that scripts raise to hold the player back:
// the input lock (ksLock/ksUnlock), wait mode (ksWait/ksGo) and free look
// (ksMotion/ksStill). The pointer reads the first two before every hover and
// click, the camera step reads free look every frame. Plain flags, main
// thread only; they are not tied to views, so a script that sets one clears
// it again.
#pragma once

namespace kestrum {

// While set, mouse messages are dropped (not queued for later) and nothing
// is hovered or clicked. Starts clear.
bool InputLocked();
void SetInputLocked(bool locked);

// Set while the wait cursor shows: nothing is hovered or clicked. Starts
// clear.
bool Waiting();
void SetWaiting(bool waiting);

// While set the cursor turns the node view (the camera's edge zones and the
// alternate-control pull). Starts set, so a game looks around from its
// first frame.
bool FreeLook();
void SetFreeLook(bool free_look);

}  // namespace kestrum
