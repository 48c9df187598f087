// The node's box: six textured faces around the eye, the effect-mask box,
// and the hot-spot quads that picking renders in selection mode. All three
// are compiled into display lists once per node and replayed every frame.
#pragma once

#include <vector>

namespace kestrum {

// An object's rectangle on a node face, in pixels of an `image_size`
// picture with the origin at its top-left; `name` is the object ID.
struct HotSpot {
  int name;
  int face;  // 1-6
  int x;
  int y;
  int width;
  int height;
};

// Box bases: node faces, masks, the white box, the sky gradient box.
enum BoxBase { BOX_FACES = 0, BOX_MASKS = 6, BOX_WHITE = 32, BOX_GRADIENT = 62 };

// Near and far texture coordinate of a node face: half a texel in, and
// scaled so that a picture smaller than its texture (a 1024 picture, or a
// 1280 one in the 2048 texture used without non-power-of-two support) is
// shown without the unfilled texels.
struct TexRange {
  float n;
  float f;
};
TexRange FaceTexRange(int face_size, int picture_width, bool npot);

void ReserveNodeLists();
void DeleteNodeLists();

// Draws the six faces from slots base..base+5, in the order 2, 1, 6, 5, 4,
// 3; a face whose slot is not loaded shows white. The white box (base 32)
// is white on every face; the gradient box shows the gradient on its walls,
// white below and the colour of the walls' upper edge above.
void DrawBox(int base);
// The gradient walls' top edge moves 0.001 down the picture each frame the
// sky is shown, until it has moved a quarter of it.
void AdvanceGradientShift();
// Recompiles the mask and panorama lists from the slots as loaded now, and
// the hot-spot list (the quads with their selection names, and no state of
// their own) from the given spots (list order decides overlaps).
void BuildNodeLists(const std::vector<HotSpot>& spots);

// A rectangle of the window in pixels, origin bottom-left.
struct WindowRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};
// The part of the 3D view, with the camera as applied, through which the
// node's masks let effects show: every pixel a mask texel below white can
// reach. Empty when the masks are white all over or not loaded, so that
// nothing behind them can show. The openings are found by BuildNodeLists.
WindowRect MaskOpeningOnScreen();

void CallPanoramaList();
void CallMaskList();
// The hot-spot quads in plain cyan added to the picture: the hot spots made
// visible. Otherwise the list is only picked, never drawn.
void DrawHotSpots();

// The selection name of the first hot spot under window position (x, y),
// y from the top, with the camera as last applied; 0 when none.
int PickHotSpot(int x, int y);

}  // namespace kestrum
