/*
 * Builds a dome of vertices as one triangle strip and compiles it once into a display list that
 * DrawSkyMesh replays; the vertices stay readable through SkyMeshVertices. BuildSkyMesh frees any
 * earlier mesh first, and FreeSkyMesh releases both the vertices and the list, so it must run
 * while the GL context still exists.
 */
#include "engine/render/sky_mesh.h"

#include <GL/gl.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace kestrum {

namespace {

// Main thread. Built by InitRenderer, freed by DestroyRenderer, read by
// every layer drawn on it. The strip is compiled once into a display list.
std::vector<SkyVertex> g_mesh;
GLuint g_mesh_list = 0;

void CompileMeshList() {
  // With no vertices no list is made, and DrawSkyMesh then draws nothing.
  if (g_mesh.empty()) return;
  g_mesh_list = glGenLists(1);
  if (g_mesh_list == 0) return;
  glNewList(g_mesh_list, GL_COMPILE);
  glBegin(GL_TRIANGLE_STRIP);
  for (const SkyVertex& vertex : g_mesh) {
    glTexCoord2f(vertex.u, vertex.v);
    glVertex3f(vertex.x, vertex.y, vertex.z);
  }
  glEnd();
  glEndList();
}

// phi is measured from the z axis and theta around it; u comes from the direction's angle around y
// and v from its height, each scaled by its tile factor and centred on 0.5.
SkyVertex DomeVertex(float radius, float phi_degrees, float theta_degrees, float tile_u, float tile_v) {
  constexpr double kPi = std::numbers::pi;
  const double p = phi_degrees * kPi / 180.0;
  const double q = theta_degrees * kPi / 180.0;
  const double x = radius * std::sin(p) * std::cos(q);
  const double y = radius * std::sin(p) * std::sin(q);
  const double z = radius * std::cos(p);
  const double length = std::sqrt(x * x + y * y + z * z);
  const double nx = x / length, ny = y / length, nz = z / length;
  const double u = tile_u * std::atan2(nx, nz) / (2 * kPi) + 0.5;
  const double v = tile_v * std::asin(ny) / kPi + 0.5;
  return {float(x), float(y), float(z), 0.0f, float(u), float(v)};
}

}  // namespace

void BuildSkyMesh(float radius, int step_theta, int step_phi, float tile_u, float tile_v) {
  FreeSkyMesh();
  if (step_theta <= 0 || step_phi <= 0 || radius <= 0) return;
  // Exact for steps that divide 360 and 90: steps of 10 and 15 give 36 x 6 x 4 = 864 vertices.
  g_mesh.reserve(std::size_t(360 / step_theta) * std::size_t(90 / step_phi) * 4);
  for (int phi = 0; phi <= 90 - step_phi; phi += step_phi) {
    for (int theta = 0; theta <= 360 - step_theta; theta += step_theta) {
      const float p = float(phi), q = float(theta);
      const float dp = float(step_phi), dq = float(step_theta);
      g_mesh.push_back(DomeVertex(radius, p, q, tile_u, tile_v));
      g_mesh.push_back(DomeVertex(radius, p + dp, q, tile_u, tile_v));
      g_mesh.push_back(DomeVertex(radius, p, q + dq, tile_u, tile_v));
      g_mesh.push_back(DomeVertex(radius, p + dp, q + dq, tile_u, tile_v));
    }
  }
  CompileMeshList();
}

void FreeSkyMesh() {
  std::vector<SkyVertex>().swap(g_mesh);
  if (g_mesh_list != 0) glDeleteLists(g_mesh_list, 1);
  g_mesh_list = 0;
}

int SkyMeshVertexCount() { return int(g_mesh.size()); }
const SkyVertex* SkyMeshVertices() { return g_mesh.data(); }

void DrawSkyMesh() {
  if (g_mesh_list != 0) glCallList(g_mesh_list);
}

}  // namespace kestrum
