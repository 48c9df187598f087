#include "engine/render/panorama.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

// Main thread. Reserved once, compiled by BuildNodeLists, replayed by the
// node pass and picking.
GLuint g_panorama_list = 0;
GLuint g_mask_list = 0;
GLuint g_hot_spot_list = 0;
// The gradient box's near t value creeps up each time it is drawn, so the
// sky colour band rises slowly. Main thread, drawing only.
float g_gradient_shift = 0.0f;

TexRange BoxTexRange(int base) {
  const float d = float(GetSettings().face_size);
  // Masks and the gradient run edge to edge.
  if (base == BOX_MASKS || base == BOX_GRADIENT) return {1.0f / d, (d - 1.0f) / d};
  const TextureSlot* face = GetTextureSlot(0);
  return FaceTexRange(GetSettings().face_size, face != nullptr ? face->width : 0, NpotSupported());
}

// The slot one face is drawn from.
int FaceSlot(int base, int face) {
  if (base != BOX_GRADIENT) {
    const TextureSlot* slot = GetTextureSlot(base + face - 1);
    return slot != nullptr && slot->loaded ? base + face - 1 : SLOT_WHITE;
  }
  if (face == 6) return SLOT_WHITE;
  if (face == 5) return SLOT_TRANSPARENT;
  return SLOT_GRADIENT;
}

void Vertex(float s, float t, float x, float y, float z) {
  glTexCoord2f(s, t);
  glVertex3f(x, y, z);
}

void DrawFace(int base, int face, TexRange c, float wall_near_t) {
  const Settings& settings = GetSettings();
  const float e = float(settings.extent_x) / 2.0f;
  const float h = float(settings.extent_y) / 2.0f;
  const float n = c.n;
  const float f = c.f;
  const float tn = wall_near_t;
  BindSlot(FaceSlot(base, face));
  glBegin(GL_QUADS);
  switch (face) {
    case 1:  // front, z = +e: s from +x to -x
      Vertex(n, tn, e, h, e);
      Vertex(f, tn, -e, h, e);
      Vertex(f, f, -e, -h, e);
      Vertex(n, f, e, -h, e);
      break;
    case 2:  // back, z = -e: s from -x to +x
      Vertex(n, tn, -e, h, -e);
      Vertex(f, tn, e, h, -e);
      Vertex(f, f, e, -h, -e);
      Vertex(n, f, -e, -h, -e);
      break;
    case 3:  // x = +e: s from -z to +z
      Vertex(n, tn, e, h, -e);
      Vertex(f, tn, e, h, e);
      Vertex(f, f, e, -h, e);
      Vertex(n, f, e, -h, -e);
      break;
    case 4:  // x = -e: s from +z to -z
      Vertex(n, tn, -e, h, e);
      Vertex(f, tn, -e, h, -e);
      Vertex(f, f, -e, -h, -e);
      Vertex(n, f, -e, -h, e);
      break;
    case 5:  // top: s from +x to -x, t from the back edge to the front
      Vertex(n, n, e, h, -e);
      Vertex(f, n, -e, h, -e);
      Vertex(f, f, -e, h, e);
      Vertex(n, f, e, h, e);
      break;
    case 6:  // bottom: s from +x to -x, t from the front edge to the back
      Vertex(n, n, e, -h, e);
      Vertex(f, n, -e, -h, e);
      Vertex(f, f, -e, -h, -e);
      Vertex(n, f, e, -h, -e);
      break;
  }
  glEnd();
}

void AddHotSpotQuad(const HotSpot& spot, int half) {
  const int H = half;
  const int x0 = spot.x, x1 = spot.x + spot.width;
  const int y0 = spot.y, y1 = spot.y + spot.height;
  glPushName(GLuint(spot.name));
  glBegin(GL_QUADS);
  switch (spot.face) {
    case 1:
      glVertex3i(H - x0, H - y0, H);
      glVertex3i(H - x1, H - y0, H);
      glVertex3i(H - x1, H - y1, H);
      glVertex3i(H - x0, H - y1, H);
      break;
    case 2:
      glVertex3i(-H + x0, H - y0, -H);
      glVertex3i(-H + x1, H - y0, -H);
      glVertex3i(-H + x1, H - y1, -H);
      glVertex3i(-H + x0, H - y1, -H);
      break;
    case 3:
      glVertex3i(H, H - y0, -H + x0);
      glVertex3i(H, H - y0, -H + x1);
      glVertex3i(H, H - y1, -H + x1);
      glVertex3i(H, H - y1, -H + x0);
      break;
    case 4:
      glVertex3i(-H, H - y0, H - x0);
      glVertex3i(-H, H - y0, H - x1);
      glVertex3i(-H, H - y1, H - x1);
      glVertex3i(-H, H - y1, H - x0);
      break;
    case 5:
      glVertex3i(H - x0, H, -H + y0);
      glVertex3i(H - x1, H, -H + y0);
      glVertex3i(H - x1, H, -H + y1);
      glVertex3i(H - x0, H, -H + y1);
      break;
    case 6:
      glVertex3i(H - x0, -H, H - y0);
      glVertex3i(H - x1, -H, H - y0);
      glVertex3i(H - x1, -H, H - y1);
      glVertex3i(H - x0, -H, H - y1);
      break;
  }
  glEnd();
  glPopName();
}

}  // namespace

TexRange FaceTexRange(int face_size, int picture_width, bool npot) {
  const float d = float(face_size);
  TexRange c = {1.0f / (2.0f * d), (2.0f * d - 1.0f) / (2.0f * d)};
  if (picture_width < 1280) c.f *= 0.8f;
  if (!npot) c.f *= 0.625f;
  return c;
}

void ReserveNodeLists() {
  if (g_panorama_list != 0) return;
  const GLuint first = glGenLists(3);
  if (first == 0) return;
  g_panorama_list = first;
  g_mask_list = first + 1;
  g_hot_spot_list = first + 2;
}

void DeleteNodeLists() {
  if (g_panorama_list != 0) glDeleteLists(g_panorama_list, 3);
  g_panorama_list = g_mask_list = g_hot_spot_list = 0;
}

void DrawBox(int base) {
  const TexRange c = BoxTexRange(base);
  float wall_near_t = c.n;
  if (base == BOX_GRADIENT) {
    wall_near_t += g_gradient_shift;
    if (g_gradient_shift <= 0.25f) g_gradient_shift += 0.001f;
  }
  for (int face : {2, 1, 6, 5, 4, 3}) DrawFace(base, face, c, face <= 4 ? wall_near_t : c.n);
}

void BuildNodeLists(const std::vector<HotSpot>& spots) {
  ReserveNodeLists();
  if (g_panorama_list == 0) return;
  glNewList(g_mask_list, GL_COMPILE);
  DrawBox(BOX_MASKS);
  glEndList();
  glNewList(g_panorama_list, GL_COMPILE);
  DrawBox(BOX_FACES);
  glEndList();

  const Settings& settings = GetSettings();
  glNewList(g_hot_spot_list, GL_COMPILE);
  // Replaying the list in a normal frame must leave the picture unchanged
  // (or, with hot spots shown, add plain cyan), and leave no state behind.
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
  glInitNames();
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ZERO, GL_ONE);
  if (settings.hot_spot_display) {
    glBlendFunc(GL_ONE, GL_ONE);
    glColor3f(0.5f, 1.0f, 1.0f);
  }
  for (const HotSpot& spot : spots)
    if (spot.face >= 1 && spot.face <= 6) AddHotSpotQuad(spot, settings.image_size / 2);
  glPopAttrib();
  glEndList();
}

void CallPanoramaList() {
  if (g_panorama_list != 0) glCallList(g_panorama_list);
}
void CallMaskList() {
  if (g_mask_list != 0) glCallList(g_mask_list);
}
void CallHotSpotList() {
  if (g_hot_spot_list != 0) glCallList(g_hot_spot_list);
}

int PickHotSpot(int x, int y) {
  if (g_hot_spot_list == 0) return 0;
  const Settings& settings = GetSettings();
  GLuint buffer[32] = {};
  GLint viewport[4];
  glSelectBuffer(32, buffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glRenderMode(GL_SELECT);
  glLoadIdentity();
  gluPickMatrix(x, viewport[3] + 2 * kInterfaceBand - y, 2, 2, viewport);
  const int view_height = viewport[3] > 0 ? viewport[3] : 1;
  gluPerspective(settings.vision_angle, double(settings.width) / view_height, 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glCallList(g_hot_spot_list);
  const GLint hits = glRenderMode(GL_RENDER);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // The first record's first name: the earliest quad in list order wins.
  if (hits <= 0 || buffer[0] == 0) return 0;
  return int(buffer[3]);
}

}  // namespace kestrum
