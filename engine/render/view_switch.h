// View switching: moves the player to a room, node, zoom or overlay, or out
// of the zooms, in one synchronous call. It updates the world's position,
// loads the new view's pictures into their slots, rebuilds the node's lists,
// sets the view state, plays the arrival sounds and starts a cross-fade from
// a snapshot of the old picture, so the next frame already shows the new view
// under the fading old one. The camera's yaw and pitch are never touched.
// Main thread.
#pragma once

namespace kestrum {

// ksSwitch, switch click actions, menus and saved games: kind ROOM, NODE,
// ZOOM or OVERLAY with the entity's name (a name that names nothing halts,
// as the world store does), or ZOOM_OUT (one zoom out) and ZOOM_BACK (all
// zooms out), whose name is not used. Any other kind only binds. A switch
// started inside another (a room's enter handler that switches) runs whole
// before the outer one goes on.
void SwitchView(int kind, const char* name);

// Whether a switch is running (also while an enter handler it fired runs).
bool ViewSwitching();
// The kind of the last completed switch (ROOM, NODE, ZOOM, OVERLAY), or
// ZOOM_OUT while a zoom-out redisplays the zoom now on top; 0 before any.
int LastSwitch();

// Set by the saved-games loader from before it restores the sound channels
// until it has re-entered the saved view. While it is set, switches play
// nothing on the footstep channel (8) or the zoom channel (14), so a loaded
// game comes back with those two silent.
void SetRestoreMark(bool marked);
bool RestoreMarked();

}  // namespace kestrum
