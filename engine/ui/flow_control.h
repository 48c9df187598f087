// What the script does to hold the player back while the game goes on: the
// input lock, free look, the wait cursor, sleeping with frames running, and
// turning the view to a fixed direction. The flags themselves live in
// engine/script/flow_flags.h; these are the operations that set them
// together with what the player sees. Main thread.
#pragma once

namespace kestrum {

// ksLock / ksUnlock: mouse messages are dropped and nothing is hovered or
// clicked, and the frame leaves the cursor and the texts out, until
// unlocked.
void LockInput(bool locked);

// ksWait / ksGo: the wait cursor (57) and wait mode, in which nothing is
// hovered or clicked; back to the arrow (19). Both do nothing while the
// wait cursor is switched off (setting 25).
void ShowWaitCursor();
void EndWaitCursor();

// ksSleep: runs frames for `seconds` seconds (at least one frame, so 0 or
// less runs exactly one) with the wait cursor and without free look.
// Escape ends it early and silences the effect channels (14 to 17); a
// closed window ends it at once. Free look is on afterwards. A sleep inside
// another (from a timer's handler) ends by leaving the outer one's wait
// cursor and still view in place.
void Sleep(int seconds);

// ksLookAt: direction 1 to 6 (front, back, left, right, up, down). Mode 1
// sets the camera at once; mode 2 turns it there with frames running, the
// short way round, under the wait cursor and the input lock, easing the
// field of view back to 45 degrees when its wobble (1035) is on. Other
// directions and modes do nothing.
void LookAt(int direction, int mode);

}  // namespace kestrum
