// Frame composition. The frame function first updates (MeterFrame,
// StepView and the other steps that advance), then draws: DrawFrame paints
// one complete picture into the back buffer from the view it is given and
// changes nothing but GL state, so snapshot frames draw without advancing
// anything. The main loop presents the picture afterwards.
#pragma once

#include <cstdint>

namespace kestrum {

// What one frame shows.
struct FrameView {
  int state;           // view state (NODE_VIEW...), 0 before any is set
  int previous_state;  // what an overlay or a choice list is drawn over
  int cursor_x;        // where the cursor is drawn (and points), client
  int cursor_y;        // pixels, y from the top
  bool interface_locked;  // no cursor (nor interface text, debug lines)
  bool busy;              // ...unless busy: then the busy cursor shows
  // Hot spots drawn visibly: with hot_spot_display, or while the reveal
  // key is held in the node or zoom view.
  bool hot_spots_shown;
};

// The view as the engine stands now.
FrameView CurrentFrameView();

// Whether the pointer is held at the window centre: in the node view under
// alternate control, while the cursor turns the view, the pointer is pulled
// back to the centre and the cursor is drawn there, so that is where it
// points. Everywhere else the cursor is drawn where the pointer is.
bool PointerHeldAtCentre(int state);

// Whether the player holds the key that reveals the hot spots, as the
// frame's update step last read it. Never stored in the settings or saved.
void SetHotSpotReveal(bool held);

// Frame start (clear, colour, projection), the view state's pass, then the
// interface: the interface text (subtitles and feedback text, not over a
// choice list), the debug lines and the cursor (not over a cutscene); while
// the interface is locked only the debug lines and the busy cursor show,
// when the engine is busy. A state without a pass shows black with the
// interface. Under a choice list the pass of the state it opened on is
// drawn first, under the journal the cloud layer; an overlay's pass draws
// the view it lies over itself.
void DrawFrame(const FrameView& view);

// One draw step per view state. The node pass is render's own; states whose
// drawing lives above render (inventory, menu, choice list, journal,
// cutscene) get theirs from the composition root. A pass draws from the view
// it is given and leaves advancing to the update steps.
using StatePass = void (*)(const FrameView& view);
void SetStatePass(int state, StatePass pass);
// The pass of a state; nullptr for none (and for codes that are no state).
StatePass GetStatePass(int state);

// The subtitles' drawing (ui): part of the interface text, drawn in 2D in
// every state under the same visibility rule as the cursor. Installed by
// the composition root.
using InterfaceStep = void (*)();
void SetSubtitleStep(InterfaceStep draw);
InterfaceStep GetSubtitleStep();

// The update half of the view, before drawing: the field-of-view step and
// the edge zones, then in the node view the camera turn from the cursor,
// with the pointer pulled back towards the centre under alternate control.
void StepView(int state);

// While the interface is locked (ksLock) the cursor is left out, unless the
// engine is busy, when the busy cursor shows. Snapshot frames lock it for
// themselves through their FrameView.
void SetInterfaceLocked(bool locked);
bool InterfaceLocked();
void SetBusy(bool busy);
bool Busy();

// The frame meter's arithmetic: frames counted per second of the clock and
// averaged over every second measured (the average starts as one second of
// 60 frames).
class FrameMeter {
 public:
  // Counts a frame at `now` (ms). Returns true when a second has ended and
  // was measured, so that SpeedFactor has changed. The first frame after a
  // load mark starts a new second instead; a second is left out of the
  // average once the average is above 300 frames.
  bool Frame(std::uint32_t now);
  void MarkLoad() { load_marker_ = true; }
  // 60 divided by the average frames per second.
  float SpeedFactor() const;
  // "frames_per_second: %d" for the last whole second, "" before one.
  const char* FpsText() const { return fps_text_; }

 private:
  float frame_count_ = 0;
  std::uint32_t last_second_ = 0;
  bool load_marker_ = true;
  double sum_ = 60;
  double samples_ = 1;
  char fps_text_[32] = "";
};

// The engine's frame meter: counts this frame and, when a second was
// measured, sets `speed_factor`. `now` is the tick count in ms.
void MeterFrame(std::uint32_t now);
// Frames metered since the program started: every pass of the frame
// function counts one (snapshot frames do not).
std::uint32_t FrameCount();
// Starts a new measuring second, so the second in which a view switch
// loaded textures does not count.
void MarkLoad();
const char* FramesPerSecondText();

// 2D drawing: one unit per window pixel, origin bottom-left.
void Begin2D();
void End2D();
// A flat rectangle in window pixels, y from the top, in the colour and blend
// already set; needs Begin2D.
void FillWindowRect(int left, int top, int right, int bottom);

}  // namespace kestrum
