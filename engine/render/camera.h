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
  int motionEnabled;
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

// Field of view (45, or the wobble), zones, viewport and projection; once at
// the start of every frame.
void SetupProjection();
// The zone bounds for the current window size and control mode.
void ComputeZones();
// One step of the field-of-view wobble (or the fixed 45 degrees).
void StepFieldOfView();

// Moves the camera from the cursor position (window pixels, y from the
// top) without touching GL; returns the new `moved` code.
int StepCamera(int x, int y);
// StepCamera, then applies the camera to the modelview matrix.
int UpdateCamera(int x, int y);
// Classifies the cursor without moving; applies the camera when asked.
int EdgeZone(int x, int y, bool apply);
void ApplyCamera();

void SetCamera(float yaw, float pitch);
void GetCamera(float& yaw, float& pitch);
void LockCamera(bool locked);
void SetMotionEnabled(bool enabled);

// Back to the start state (yaw 3.14, pitch 0, unlocked, motion on).
void ResetCamera();

}  // namespace kestrum
