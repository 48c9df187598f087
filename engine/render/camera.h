// The node camera: letterboxed 3D viewport, projection, edge zones, and the
// per-frame turn from the cursor position.
#pragma once

namespace kestrum {

// The 64-pixel bands above and below the 3D view belong to the interface.
constexpr int kInterfaceBand = 64;

struct CameraState {
  float yaw;    // heading in radians, kept in [0, 6.28]
  float pitch;  // vertical component of the look vector, not an angle
  int locked;   // set while a cross-fade runs: the cursor does not turn
  int moved;    // last update: 0 still, 1 moved (or left), 2 moved right
  float ramp;   // acceleration, 0 to just above 1
};

struct EdgeZones {
  int left;
  int right;
  int top;
  int bottom;
};

enum EdgeCode { EDGE_NONE = 0, EDGE_LEFT = 1, EDGE_RIGHT = 2, EDGE_UP = 3, EDGE_DOWN = 4 };

CameraState& Camera();
const EdgeZones& Zones();

// The letterboxed 3D viewport: the window between the two interface bands
// (at least one pixel high, however small the window).
int ViewHeight();
void ApplyViewport();
// The letterboxed viewport and the perspective projection from the window
// size and `vision_angle`, with an identity modelview; at the start of every
// frame's drawing.
void ApplyProjection();
// The zone bounds for the current window size and control mode.
void ComputeZones();
// One step of the field-of-view wobble (or the fixed 45 degrees).
void StepFieldOfView();

// The resize callback: the window's new client size becomes the size the
// view, the 2D drawing and the pointer work in, so the letterboxed 3D view
// and the interface bands follow the window; the cursor keeps its place
// relative to the window. A zero size (a minimised window) changes nothing.
void ResizeView(int width, int height);

// Moves the camera from the cursor position (window pixels, y from the
// top) without touching GL; returns the new `moved` code.
int StepCamera(int x, int y);
// Classifies the cursor without moving; applies the camera when asked.
int EdgeZone(int x, int y, bool apply);
// The camera's look direction onto the modelview matrix.
void ApplyCamera();

void SetCamera(float yaw, float pitch);
void GetCamera(float& yaw, float& pitch);
void LockCamera(bool locked);

// Back to the start state (yaw 3.14, pitch 0, unlocked). Whether the cursor
// turns the view at all is the script's free look (engine/script/flow_flags.h).
void ResetCamera();

}  // namespace kestrum
