#include "engine/render/panorama.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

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
// The gradient box's near t value creeps up frame by frame while the sky is
// shown, so the sky's colour band settles slowly after start. Main thread:
// stepped by the frame's update, read by DrawBox.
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
  // The white box is white all round: the slots after 32 hold other
  // pictures (slot 37 the rain), not faces.
  if (base == BOX_WHITE) return SLOT_WHITE;
  if (base != BOX_GRADIENT) {
    const TextureSlot* slot = GetTextureSlot(base + face - 1);
    return slot != nullptr && slot->loaded ? base + face - 1 : SLOT_WHITE;
  }
  // Below the sky is white; above, the gradient's top row closes it.
  if (face == 6) return SLOT_WHITE;
  return SLOT_GRADIENT;
}

// The corners of each face (1-6) in the order their texture coordinates run:
// (near s, near t), (far s, near t), (far s, far t), (near s, far t), in
// units of half the box's extent (x and z by extent_x, y by extent_y).
constexpr float kFaceCorners[6][4][3] = {
    {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}},          // front, z = +e: s from +x to -x
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},      // back, z = -e: s from -x to +x
    {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},          // x = +e: s from -z to +z
    {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}},      // x = -e: s from +z to -z
    {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}},          // top: t from the back edge to the front
    {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}},      // bottom: t from the front edge to the back
};

struct Point {
  float x, y, z;
};

// The point of a face at fractions a (along s) and b (along t) of it.
Point FacePoint(int face, float a, float b) {
  const Settings& settings = GetSettings();
  const float e = float(settings.extent_x) / 2.0f;
  const float h = float(settings.extent_y) / 2.0f;
  const auto& c = kFaceCorners[face - 1];
  auto at = [&](int axis, float scale) {
    return scale * (c[0][axis] + a * (c[1][axis] - c[0][axis]) + b * (c[3][axis] - c[0][axis]));
  };
  return {at(0, e), at(1, h), at(2, e)};
}

void DrawFace(int base, int face, TexRange c, float near_t, float far_t) {
  const float n = c.n;
  const float f = c.f;
  const float st[4][2] = {{n, near_t}, {f, near_t}, {f, far_t}, {n, far_t}};
  const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  BindSlot(FaceSlot(base, face));
  glBegin(GL_QUADS);
  for (int k = 0; k < 4; ++k) {
    const Point p = FacePoint(face, corners[k][0], corners[k][1]);
    glTexCoord2f(st[k][0], st[k][1]);
    glVertex3f(p.x, p.y, p.z);
  }
  glEnd();
}

// Where each face's mask lets the effects through, as fractions of the face
// (a along s, b along t); empty when the mask is white all over.
struct MaskOpening {
  bool open;
  float a0, a1, b0, b1;
};

// The part of a mask texture below white, widened by the reach of linear
// filtering, as fractions of the face the mask box draws it on.
MaskOpening FindOpening(int slot, TexRange c) {
  const TextureSlot* mask = GetTextureSlot(slot);
  if (mask == nullptr || !mask->loaded || mask->glName == 0 || mask->textureSize <= 0) return {};
  const int size = mask->textureSize;
  std::vector<unsigned char> texels(std::size_t(size) * size);
  glBindTexture(GL_TEXTURE_2D, mask->glName);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, texels.data());
  int left = size, right = -1, top = size, bottom = -1;
  for (int row = 0; row < size; ++row) {
    const unsigned char* line = &texels[std::size_t(row) * size];
    for (int column = 0; column < size; ++column) {
      if (line[column] == 255) continue;
      left = std::min(left, column), right = std::max(right, column);
      top = std::min(top, row), bottom = std::max(bottom, row);
    }
  }
  if (right < 0) return {};
  auto fraction = [&](float texel) {
    return std::clamp((texel / float(size) - c.n) / (c.f - c.n), 0.0f, 1.0f);
  };
  return {true, fraction(left - 0.5f), fraction(right + 1.5f), fraction(top - 0.5f), fraction(bottom + 1.5f)};
}

// Main thread. Found by BuildNodeLists from the masks it compiles; read
// by drawing.
MaskOpening g_openings[6] = {};

struct Clip {
  float x, y, w;
};

Clip ToClip(const GLfloat* modelview, const GLfloat* projection, Point p) {
  float eye[4];
  for (int row = 0; row < 4; ++row)
    eye[row] = modelview[row] * p.x + modelview[4 + row] * p.y + modelview[8 + row] * p.z + modelview[12 + row];
  auto clip = [&](int row) {
    return projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2] +
           projection[12 + row] * eye[3];
  };
  return {clip(0), clip(1), clip(3)};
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
  const float wall_near_t = base == BOX_GRADIENT ? c.n + g_gradient_shift : c.n;
  // White texels times the colour are the colour: the white box needs no
  // texture, which spares a software renderer the sampling.
  if (base == BOX_WHITE) glDisable(GL_TEXTURE_2D);
  for (int face : {2, 1, 6, 5, 4, 3}) {
    // The sky's top takes the colour of the walls' upper edge all over, so
    // the sky overhead meets the walls without a seam.
    const bool sky_top = base == BOX_GRADIENT && face == 5;
    DrawFace(base, face, c, face <= 4 || sky_top ? wall_near_t : c.n, sky_top ? wall_near_t : c.f);
  }
  if (base == BOX_WHITE) glEnable(GL_TEXTURE_2D);
}

void AdvanceGradientShift() {
  if (g_gradient_shift <= 0.25f) g_gradient_shift += 0.001f;
}

void BuildNodeLists(const std::vector<HotSpot>& spots) {
  ReserveNodeLists();
  if (g_panorama_list == 0) return;
  for (int face = 1; face <= 6; ++face)
    g_openings[face - 1] = FindOpening(BOX_MASKS + face - 1, BoxTexRange(BOX_MASKS));
  glNewList(g_mask_list, GL_COMPILE);
  DrawBox(BOX_MASKS);
  glEndList();
  glNewList(g_panorama_list, GL_COMPILE);
  DrawBox(BOX_FACES);
  glEndList();

  // Whether the spots show is the frame's to say, so the list holds only
  // what picking needs.
  const int half = GetSettings().image_size / 2;
  glNewList(g_hot_spot_list, GL_COMPILE);
  glInitNames();
  for (const HotSpot& spot : spots)
    if (spot.face >= 1 && spot.face <= 6) AddHotSpotQuad(spot, half);
  glEndList();
}

WindowRect MaskOpeningOnScreen() {
  GLfloat modelview[16], projection[16];
  GLint viewport[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Points behind the eye have no place on screen: each opening is cut at
  // a plane just in front of it before it is projected.
  constexpr float kNearest = 1e-4f;
  float left = 1, right = -1, bottom = 1, top = -1;
  for (int face = 1; face <= 6; ++face) {
    float face_left = HUGE_VALF, face_right = -HUGE_VALF, face_bottom = HUGE_VALF, face_top = -HUGE_VALF;
    const MaskOpening& o = g_openings[face - 1];
    if (!o.open) continue;
    const Point corners[4] = {FacePoint(face, o.a0, o.b0), FacePoint(face, o.a1, o.b0), FacePoint(face, o.a1, o.b1),
                              FacePoint(face, o.a0, o.b1)};
    Clip polygon[4];
    for (int k = 0; k < 4; ++k) polygon[k] = ToClip(modelview, projection, corners[k]);
    for (int k = 0; k < 4; ++k) {
      const Clip& p = polygon[k];
      const Clip& q = polygon[(k + 1) % 4];
      Clip kept[2];
      int count = 0;
      if (p.w >= kNearest) kept[count++] = p;
      if ((p.w >= kNearest) != (q.w >= kNearest)) {
        const float t = (kNearest - p.w) / (q.w - p.w);
        kept[count++] = {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), kNearest};
      }
      for (int i = 0; i < count; ++i) {
        const float x = kept[i].x / kept[i].w, y = kept[i].y / kept[i].w;
        face_left = std::min(face_left, x), face_right = std::max(face_right, x);
        face_bottom = std::min(face_bottom, y), face_top = std::max(face_top, y);
      }
    }
    // Only what falls within the view counts.
    face_left = std::max(face_left, -1.0f), face_right = std::min(face_right, 1.0f);
    face_bottom = std::max(face_bottom, -1.0f), face_top = std::min(face_top, 1.0f);
    if (face_right < face_left || face_top < face_bottom) continue;
    left = std::min(left, face_left), right = std::max(right, face_right);
    bottom = std::min(bottom, face_bottom), top = std::max(top, face_top);
  }
  if (right < left || top < bottom) return {};
  // Whole pixels that cover the rectangle, one more on every side.
  auto window_x = [&](float x) { return viewport[0] + (x + 1) / 2 * viewport[2]; };
  auto window_y = [&](float y) { return viewport[1] + (y + 1) / 2 * viewport[3]; };
  const int x0 = std::max(viewport[0], int(std::floor(window_x(left))) - 1);
  const int x1 = std::min(viewport[0] + viewport[2], int(std::ceil(window_x(right))) + 1);
  const int y0 = std::max(viewport[1], int(std::floor(window_y(bottom))) - 1);
  const int y1 = std::min(viewport[1] + viewport[3], int(std::ceil(window_y(top))) + 1);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void CallPanoramaList() {
  if (g_panorama_list != 0) glCallList(g_panorama_list);
}
void CallMaskList() {
  if (g_mask_list != 0) glCallList(g_mask_list);
}
void DrawHotSpots() {
  if (g_hot_spot_list == 0) return;
  glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
  glDisable(GL_TEXTURE_2D);
  glBlendFunc(GL_ONE, GL_ONE);
  glColor3f(0.5f, 1.0f, 1.0f);
  glCallList(g_hot_spot_list);
  glPopAttrib();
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
