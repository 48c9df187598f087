#include "engine/render/gamma.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/render/textures.h"

namespace kestrum {

namespace {

constexpr float kGains[4] = {0.0f, 0.33f, 0.66f, 1.0f};
// The copy the frame is drawn from: 1024 window pixels square.
constexpr int kCopySize = 1024;

}  // namespace

float GammaGain(int gamma) { return gamma >= 0 && gamma <= 3 ? kGains[gamma] : 0.0f; }

void DrawGamma() {
  const float gain = GammaGain(GetSettings().gamma);
  const TextureSlot* copy = GetTextureSlot(SLOT_GAMMA_COPY);
  if (gain <= 0.0f || copy == nullptr || copy->glName == 0) return;
  // A smaller copy texture (image_size 512) takes what fits: a copy larger
  // than the texture would fail and leave a GL error behind.
  const int size = std::min(kCopySize, int(copy->textureSize));
  BindSlot(SLOT_GAMMA_COPY);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, size, size);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(1, 1, 1, gain);
  // Texel rows map one to one onto window rows, from the lower band's top.
  const float band = float(kInterfaceBand);
  const float texture = float(copy->textureSize);
  glBegin(GL_QUADS);
  glTexCoord2f(0, band / texture);
  glVertex2f(0, band);
  glTexCoord2f(float(size) / texture, band / texture);
  glVertex2f(float(size), band);
  glTexCoord2f(float(size) / texture, (size - band) / texture);
  glVertex2f(float(size), float(size) - band);
  glTexCoord2f(0, (size - band) / texture);
  glVertex2f(0, float(size) - band);
  glEnd();
  glColor4f(1, 1, 1, 1);
}

}  // namespace kestrum
