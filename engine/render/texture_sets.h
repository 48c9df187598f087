// Texture sets: the image and mask names of node faces, zoom pictures and
// the overlay picture, stored in the world records, and their reloads.
#pragma once

#include <array>
#include <cstddef>

#include "engine/render/picture_batch.h"

namespace kestrum {

struct NodeRecord;

// Face codes besides the node faces 1-6.
constexpr int kZoomPicture = 2002;
constexpr int kOverlayPicture = 2004;

// The mask of an image: its name cut at the first '.', then "_msk.tga"
// (hall_03.jpg → hall_03_msk.tga), cut to the field's size.
void MaskName(const char* image, char* mask, std::size_t size);

// ksTexture: image and mask names of a face of the node being built (1-6)
// or of the zoom being built (2002); other codes do nothing.
void SetTextureName(int face, const char* name);

// ksTextureUpdate: the same on the current node or zoom, or the overlay
// picture (2004); with `reload` the changed slots are loaded at once and the
// node's lists rebuilt, and the old picture cross-fades into the new one.
void UpdateTexture(int face, const char* name, bool reload);

// A node's six faces (slots 0-5), then its six masks (slots 6-11).
std::array<PictureLoad, 12> NodePictures(const NodeRecord& node);

// Loads the current node's faces and masks into their slots and builds its
// display lists; what showing a node needs.
void LoadCurrentNode();
// Rebuilds the panorama, mask and hot-spot lists of the current node (its
// enabled objects become the hot spots, in attach order).
void BuildCurrentNodeLists();

// An item's icon into its slot (64 + item ID), for the inventory screen;
// the world observer's answer to ksInventorySet.
void LoadItemIcon(int item_id, const char* file);

}  // namespace kestrum
