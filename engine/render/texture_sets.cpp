#include "engine/render/texture_sets.h"

#include <cstring>
#include <vector>

#include "engine/base/check_mode.h"
#include "engine/base/text.h"
#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"
#include "engine/render/textures.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

template <std::size_t N>
void StoreFace(char (&image)[N], char (&mask)[N], const char* name) {
  CopyText(image, name);
  MaskName(name, mask, N);
}

// Record 0 is the blank record every failed lookup gives: never written.
bool StoreNodeFace(NodeRecord& node, int face, const char* name) {
  if (node.id == 0) return false;
  StoreFace(node.faces[face - 1], node.masks[face - 1], name);
  return true;
}

bool StoreZoomPicture(ZoomRecord& zoom, const char* name) {
  if (zoom.id == 0) return false;
  StoreFace(zoom.image, zoom.mask, name);
  return true;
}

}  // namespace

void MaskName(const char* image, char* mask, std::size_t size) {
  if (size == 0) return;
  if (image == nullptr) image = "";
  const char* dot = std::strchr(image, '.');
  const std::size_t stem = dot != nullptr ? std::size_t(dot - image) : std::strlen(image);
  char buffer[kNameSize + 16];
  const std::size_t kept = stem < kNameSize ? stem : kNameSize - 1;
  std::memcpy(buffer, image, kept);
  std::strcpy(buffer + kept, "_msk.tga");
  CopyText(mask, size, buffer);
}

void SetTextureName(int face, const char* name) {
  if (face >= 1 && face <= 6)
    StoreNodeFace(GetBind<NodeRecord>(), face, name);
  else if (face == kZoomPicture)
    StoreZoomPicture(GetBind<ZoomRecord>(), name);
}

void UpdateTexture(int face, const char* name, bool reload) {
  if (reload) {
    // The old picture fades out over the new one.
    RenderSnapshotFrame();
    StartCrossFade(0.0f);
  }
  if (face >= 1 && face <= 6) {
    NodeRecord& node = GetCurrNode();
    if (!StoreNodeFace(node, face, name) || !reload) return;
    LoadTexture(SLOT_FACE_FIRST + face - 1, node.faces[face - 1]);
    LoadTexture(SLOT_MASK_FIRST + face - 1, node.masks[face - 1]);
    BuildCurrentNodeLists();
  } else if (face == kZoomPicture) {
    ZoomRecord& zoom = GetCurrZoom();
    if (!StoreZoomPicture(zoom, name) || !reload) return;
    LoadTexture(SLOT_ZOOM, zoom.image);
    LoadTexture(SLOT_ZOOM_MASK, zoom.mask);
  } else if (face == kOverlayPicture) {
    // The overlay shown is the one bound last (switching to an overlay
    // binds it); with none bound only the slot is reloaded.
    if (const int overlay = BoundID(OVERLAY)) CopyText(RecordOf<OverlayRecord>(overlay).image, name);
    if (reload) LoadTexture(SLOT_OVERLAY, name);
  }
}

std::array<PictureLoad, 12> NodePictures(const NodeRecord& node) {
  std::array<PictureLoad, 12> loads;
  for (int face = 0; face < 6; ++face) {
    loads[face] = {SLOT_FACE_FIRST + face, node.faces[face]};
    loads[6 + face] = {SLOT_MASK_FIRST + face, node.masks[face]};
  }
  return loads;
}

void LoadCurrentNode() {
  PictureBatch(NodePictures(GetCurrNode())).UploadAll();
  BuildCurrentNodeLists();
  // The second that held the load says nothing about the frame rate.
  MarkLoad();
}

void BuildCurrentNodeLists() {
  // A game check switches views with no window: there are no lists.
  if (CheckMode()) return;
  const NodeRecord& node = GetCurrNode();
  std::vector<HotSpot> spots;
  const int count = node.object_count < kObjectCapacity ? node.object_count : kObjectCapacity - 1;
  for (int i = 1; i <= count; ++i) {
    const ObjectRecord& object = RecordOf<ObjectRecord>(node.node_objects[i]);
    if (object.enabled && object.face >= 1 && object.face <= 6)
      spots.push_back({object.id, object.face, object.x, object.y, object.width, object.height});
  }
  BuildNodeLists(spots);
}

void LoadItemIcon(int item_id, const char* file) { LoadTexture(SLOT_ICON_FIRST + item_id, file); }

}  // namespace kestrum
