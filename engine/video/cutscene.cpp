#include "engine/video/cutscene.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/render/view_step.h"
#include "engine/script/wait.h"
#include "engine/video/cutscene_player.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// The cutscene playing; started and released by PlayCutscene, stepped by
// the frame's update and read by the pass. Main thread.
CutscenePlayer g_player;

// However the process ends during a cutscene (a handler run by its frames
// may end the game), the sound source goes before the audio device does.
void ReleaseCutscene() { g_player.Release(); }

int VideoSlotSide() {
  const TextureSlot* slot = GetTextureSlot(SLOT_VIDEO);
  return slot != nullptr && slot->textureSize > 0 ? slot->textureSize : GetSettings().image_size;
}

// The picture as large as fits between the interface bands, centred, from
// the video slot or any other (the view step lays the white slot over it).
void DrawVideoQuad(int slot_number) {
  const TextureSlot* video = GetTextureSlot(SLOT_VIDEO);
  const Settings& settings = GetSettings();
  const double area_width = settings.width;
  const double area_height = std::max(1, settings.height - 2 * kInterfaceBand);
  const double scale = std::min(area_width / g_player.width(), area_height / g_player.height());
  const double width = g_player.width() * scale;
  const double height = g_player.height() * scale;
  const double left = (area_width - width) / 2;
  const double bottom = kInterfaceBand + (area_height - height) / 2;
  // The picture fills the texture's top-left corner, its top row at t = 0.
  const double s = double(g_player.width()) / video->textureSize;
  const double t = double(g_player.height()) / video->textureSize;

  BindSlot(slot_number);
  glBegin(GL_QUADS);
  glTexCoord2d(0, t);
  glVertex2d(left, bottom);
  glTexCoord2d(s, t);
  glVertex2d(left + width, bottom);
  glTexCoord2d(s, 0);
  glVertex2d(left + width, bottom + height);
  glTexCoord2d(0, 0);
  glVertex2d(left, bottom + height);
  glEnd();
}

}  // namespace

void PlayCutscene(const char* file) {
  if (g_player.running()) {
    // A handler run by the cutscene's own frames cannot start another.
    Log(LOG_VIDEO, "WARNING | Cutscene : %s not played, a cutscene is playing", file != nullptr ? file : "");
    return;
  }
  OnEngineExit(ReleaseCutscene);
  ClearTexture(SLOT_VIDEO);
  if (!g_player.Start(file, VideoSlotSide(), TickCount())) {
    g_player.Release();
    return;
  }
  SetState(CUTSCENE);
  const WaitEnd end = WaitWhile([] { return GetState() == CUTSCENE; });
  if (end != WaitEnd::Done && g_player.Stop()) {
    if (GetState() == CUTSCENE) SetState(PREVIOUS);
    if (end == WaitEnd::Escape) ChannelStop(kEffectPoolFirst);
  }
  g_player.Release();
}

void StepCutscene() {
  if (GetState() != CUTSCENE || !g_player.running()) return;
  if (g_player.Update(TickCount()))
    UploadPixels(SLOT_VIDEO, g_player.picture(), g_player.width(), g_player.height());
  if (!g_player.ended()) return;
  // The last picture, without the interface, is what the fade starts from.
  RenderSnapshotFrame();
  StartCrossFade(0);
  SetState(PREVIOUS);
}

void DrawCutscenePass(const FrameView&) {
  const TextureSlot* slot = GetTextureSlot(SLOT_VIDEO);
  if (!g_player.has_picture() || slot == nullptr || slot->textureSize <= 0) return;
  Begin2D();
  glBlendFunc(GL_ONE, GL_ZERO);
  glColor4f(1, 1, 1, 1);
  DrawViewStep(ViewSource{DrawVideoQuad, SLOT_VIDEO});
  End2D();
}

}  // namespace kestrum
