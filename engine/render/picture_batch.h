// Pictures loaded together, as a node's faces and masks are: their files are
// read under one hold of the resource lookup, decoded side by side (the
// calling thread and worker threads each take the next picture; a decode
// reads only its own bytes and writes only its own result and buffer), the
// workers are joined, and the pictures are uploaded on the calling thread in
// the order given, with LoadTexture's log lines. The load stays synchronous.
// Main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/textures.h"

namespace kestrum {

struct PictureLoad {
  int slot;
  const char* name;
};

class PictureBatch {
 public:
  // Reads and decodes every picture; nothing reaches a slot yet.
  explicit PictureBatch(std::span<const PictureLoad> loads);
  ~PictureBatch();
  PictureBatch(const PictureBatch&) = delete;
  PictureBatch& operator=(const PictureBatch&) = delete;

  // Uploads pictures [first, first + count) into their slots.
  void Upload(std::size_t first, std::size_t count);
  void UploadAll() { Upload(0, jobs_.size()); }

 private:
  struct Job {
    int slot = 0;
    std::string name;
    std::vector<unsigned char> bytes;
    std::int32_t type = 0;
    TextureSlot target{};
    unsigned char* jpeg_buffer = nullptr;
    DecodedPicture picture;
    bool uploaded = false;
  };
  void Decode(Job& job) const;

  std::vector<Job> jobs_;
  std::vector<std::unique_ptr<unsigned char[]>> buffers_;
};

}  // namespace kestrum
