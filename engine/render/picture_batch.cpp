#include "engine/render/picture_batch.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/base/log.h"
#include "engine/render/jpeg.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

// No picture a slot can hold comes near this; a larger file is not read.
constexpr long kMaxPictureFile = 64L << 20;

// JPEG decode buffers not in use, kept between batches so a node switch
// does not fault in fresh pages every time. Main thread: a batch takes what
// it needs before any worker starts and gives it back when it ends.
std::vector<std::unique_ptr<unsigned char[]>> g_spare_buffers;

std::unique_ptr<unsigned char[]> TakeBuffer() {
  if (g_spare_buffers.empty()) return std::unique_ptr<unsigned char[]>(new unsigned char[kJpegRgbxSize]);
  std::unique_ptr<unsigned char[]> buffer = std::move(g_spare_buffers.back());
  g_spare_buffers.pop_back();
  return buffer;
}

// Reads the resource whole, with the lookup already held.
void ReadWhole(const char* name, std::vector<unsigned char>& bytes, std::int32_t& type) {
  if (name[0] == '\0') return;  // no picture named: nothing to look up
  std::FILE* stream = OpenResource(name, &type);
  if (stream == nullptr) return;
  const long size = ResourceSize(name);
  if (size <= 0 || size > kMaxPictureFile) {
    if (size > kMaxPictureFile) Log(LOG_IMAGE, "WARNING | LoadTexture : %s is too large to be a picture", name);
    return;
  }
  bytes.resize(std::size_t(size));
  if (std::fread(bytes.data(), 1, bytes.size(), stream) != bytes.size()) bytes.clear();
}

}  // namespace

PictureBatch::PictureBatch(std::span<const PictureLoad> loads) : jobs_(loads.size()) {
  {
    ResourceLock lock;
    for (std::size_t i = 0; i < loads.size(); ++i) {
      Job& job = jobs_[i];
      job.slot = loads[i].slot;
      job.name = loads[i].name != nullptr ? loads[i].name : "";
      // The decoders read the slot's sizes from a copy, never the table.
      const TextureSlot* entry = GetTextureSlot(job.slot);
      if (entry == nullptr || entry->glName == 0) {
        job.uploaded = true;  // no texture to fill: nothing to do
        continue;
      }
      job.target = *entry;
      ReadWhole(job.name.c_str(), job.bytes, job.type);
    }
  }
  for (Job& job : jobs_) {
    if (job.type != MEDIA_JPEG || job.bytes.empty()) continue;
    buffers_.push_back(TakeBuffer());
    job.jpeg_buffer = buffers_.back().get();
  }

  // This thread decodes too; a worker is worth starting only for a second
  // picture, and at most one per further core.
  std::atomic<std::size_t> next{0};
  auto work = [this, &next] {
    for (std::size_t i; (i = next.fetch_add(1)) < jobs_.size();) Decode(jobs_[i]);
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min<std::size_t>(cores - 1, jobs_.empty() ? 0 : jobs_.size() - 1);
  std::vector<std::thread> workers;
  for (std::size_t i = 0; i < helpers; ++i) {
    try {
      workers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer hands, same result
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
}

PictureBatch::~PictureBatch() {
  // Pictures never uploaded still own their TGA pixels.
  for (Job& job : jobs_)
    if (!job.uploaded && job.picture.decoded && job.picture.type == MEDIA_TGA) delete[] job.picture.image.pixels;
  for (auto& buffer : buffers_) g_spare_buffers.push_back(std::move(buffer));
}

void PictureBatch::Decode(Job& job) const {
  if (job.uploaded) return;
  // Four bytes a pixel: the texture takes them in as they are, where three
  // would be repacked on upload.
  job.picture = DecodePicture(job.target, job.bytes.data(), job.bytes.size(), job.type,
                              {job.jpeg_buffer, kJpegRgbxSize, 4});
}

void PictureBatch::Upload(std::size_t first, std::size_t count) {
  for (std::size_t i = first; i < first + count && i < jobs_.size(); ++i) {
    Job& job = jobs_[i];
    if (job.uploaded) continue;
    UploadPicture(job.slot, job.name.c_str(), job.picture);
    job.uploaded = true;
  }
}

}  // namespace kestrum
