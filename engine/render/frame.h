// Frame composition: one call draws one complete picture into the back
// buffer; the main loop presents it afterwards.
#pragma once

namespace kestrum {

// Draws the frame for the current view with the cursor where the pointer
// is: the node's panorama over black, its hot spots, then the cursor. The
// camera turns from the pointer position unless motion is off.
void DrawFrame();

// While the interface is locked (ksLock, and every snapshot frame) the
// cursor is left out, unless the engine is busy, when the busy cursor shows.
void SetInterfaceLocked(bool locked);
bool InterfaceLocked();
void SetBusy(bool busy);
bool Busy();

// The frame meter: counts frames and once a second updates `speed_factor`
// (60 / average frames per second). `now` is the tick count in ms.
void MeterFrame(unsigned now);
// Starts a new measuring second, so the second in which a view switch
// loaded textures does not count.
void MarkLoad();
const char* FramesPerSecondText();

// 2D drawing: one unit per window pixel, origin bottom-left.
void Begin2D();
void End2D();

}  // namespace kestrum
