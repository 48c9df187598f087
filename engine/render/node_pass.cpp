#include "engine/render/node_pass.h"

#include <GL/gl.h>

#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/frame.h"
#include "engine/render/panorama.h"

namespace kestrum {

void DrawNodePass(const FrameView&) {
  ApplyCamera();
  glBlendFunc(GL_ONE, GL_ONE);
  CallPanoramaList();
  CallHotSpotList();
  Begin2D();
  DrawCrossFade();
  End2D();
}

}  // namespace kestrum
