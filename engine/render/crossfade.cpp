#include "engine/render/crossfade.h"

#include <GL/gl.h>

#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/render/frame.h"
#include "engine/render/textures.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr float kInventoryLevel = 0.5f;

// Main thread. Started by StartCrossFade, advanced by the frame's update,
// read by the passes that draw the fade.
bool g_fade_active = false;
float g_fade_level = 0.0f;
// Set when a fade starts and cleared by the next advance, so that the first
// frame after the start shows the old picture whole.
bool g_fade_fresh = false;
// Set when the inventory's half fade has ended; cleared by the next fade.
bool g_inventory_shown = false;
// Open CrossFadeDeferred scopes.
int g_deferred = 0;

// The copy over the picture area; texel rows map one to one onto window
// rows for a 1024 x 1024 copy.
void DrawCopy(float r, float g, float b, float a) {
  BindSlot(SLOT_FADE_COPY);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(r, g, b, a);
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0.0625f);
  glVertex2i(0, 64);
  glTexCoord2f(1, 0.0625f);
  glVertex2i(1024, 64);
  glTexCoord2f(1, 0.9375f);
  glVertex2i(1024, 960);
  glTexCoord2f(0, 0.9375f);
  glVertex2i(0, 960);
  glEnd();
  glColor4f(1, 1, 1, 1);
}

void EndFade() {
  g_fade_level = 0.0f;
  g_fade_active = false;
  LockCamera(false);
}

}  // namespace

void CaptureFadeCopy() {
  const int size = GetSettings().image_size;
  BindSlot(SLOT_FADE_COPY);
  glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, size, size, 0);
}

void StartCrossFade(float start_level) {
  CaptureFadeCopy();
  g_fade_active = true;
  g_fade_level = start_level;
  g_fade_fresh = true;
  // Leaving a fully shown inventory fades back from the start too.
  g_inventory_shown = false;
  LockCamera(true);
}

void AdvanceCrossFade() {
  if (!g_fade_active) return;
  if (g_fade_fresh) {
    g_fade_fresh = false;
    return;
  }
  const Settings& settings = GetSettings();
  g_fade_level += float(settings.fade_speed) * 0.001f * settings.speed_factor;
  if (GetState() == INVENTORY_VIEW && g_fade_level >= kInventoryLevel) {
    EndFade();
    g_inventory_shown = true;
    return;
  }
  // Forty steps of 0.025 sum to just under 1 in float; they are a whole fade.
  if (g_fade_level >= 1.0f - 1e-4f) EndFade();
}

void DrawCrossFade() {
  if (!g_fade_active || g_deferred > 0) return;
  DrawCopy(1, 1, 1, 1 - g_fade_level);
}

bool FadeActive() { return g_fade_active; }
float FadeLevel() { return g_fade_level; }

void DrawInventoryFade() {
  const float level = g_fade_active && g_deferred == 0 ? g_fade_level : kInventoryLevel;
  DrawCopy(0.9f, 0.75f, 0.5f, 1 - level);
}

bool InventoryFullyShown() { return g_inventory_shown; }

CrossFadeDeferred::CrossFadeDeferred() { ++g_deferred; }
CrossFadeDeferred::~CrossFadeDeferred() { --g_deferred; }

void RenderSnapshotFrame() {
  FrameView view = CurrentFrameView();
  view.interface_locked = true;
  DrawFrame(view);
}

}  // namespace kestrum
