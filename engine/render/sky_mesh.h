// The sky mesh: one dome of vertices built at renderer start and shared by
// every cloud and rain layer, drawn as one triangle strip. Main thread.
#pragma once

namespace kestrum {

// One vertex as the mesh stores it: position, a spare float, then the
// texture coordinates (all 32-bit floats).
struct SkyVertex {
  float x, y, z;
  float spare;
  float u, v;
};
static_assert(sizeof(SkyVertex) == 24);

// The mesh the renderer builds: radius 150, 5-degree steps, the texture
// tiled 12 times around and 4 times up.
struct SkyMeshShape {
  float radius;
  int step_theta;  // degrees around
  int step_phi;    // degrees from the pole
  float tile_u;
  float tile_v;
};
constexpr SkyMeshShape kSkyMeshShape = {150.0f, 5, 5, 12.0f, 4.0f};

// Builds the dome: for each band of phi from the pole down to the rim and
// each step of theta around it, the four corners of one cell, so that one
// strip runs over every cell: (360 / step_theta) x (90 / step_phi) x 4
// vertices (5184 for the renderer's mesh). Steps that are not positive
// leave the mesh empty. The strip is compiled into a display list, so a GL
// context must be current.
void BuildSkyMesh(float radius, int step_theta, int step_phi, float tile_u, float tile_v);
void FreeSkyMesh();

int SkyMeshVertexCount();
const SkyVertex* SkyMeshVertices();

// Replays the strip with the texture and texture matrix the caller set.
void DrawSkyMesh();

}  // namespace kestrum
