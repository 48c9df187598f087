#include "engine/ui/key_commands.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/platform/keys.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/feedback_text.h"
#include "engine/render/frame.h"
#include "engine/script/flow_flags.h"
#include "engine/ui/dialog.h"
#include "engine/ui/journal.h"
#include "engine/ui/menu.h"
#include "engine/ui/player_settings.h"
#include "engine/ui/pointer.h"
#include "engine/world/inventory.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

constexpr float kQuarterTurn = 1.57f;
constexpr float kLookPitch = 1.25f;
constexpr int kQuickSaveSlot = 11;
constexpr int kMaxScreenshots = 10000;
// A turn fades from the picture before it, as a slideshow step does.
constexpr float kTurnFadeStart = 0.75f;

// In the menu, its dialogs and while a choice list is asked the game is
// not being played: no turns, no quick saves or loads.
bool Playing() {
  const int state = GetState();
  return state != MENU_VIEW && state != CHOICE_VIEW && state != 0;
}

// One frame drawn under the input lock is the picture the turn fades from;
// then the camera takes the new angles.
void Turn(float yaw_step, bool set_pitch, float pitch) {
  const int state = GetState();
  if (state != NODE_VIEW && state != PREVIOUS) return;
  if (HasRenderContext()) {
    const bool locked = InputLocked();
    SetInputLocked(true);
    RenderSnapshotFrame();
    StartCrossFade(kTurnFadeStart);
    SetInputLocked(locked);
  }
  float yaw = 0, current_pitch = 0;
  GetCamera(yaw, current_pitch);
  SetCamera(yaw + yaw_step, set_pitch ? pitch : current_pitch);
}

void Escape() {
  if (IsHoldingItem()) ReleaseHeldItem();
  switch (GetState()) {
    case MENU_VIEW:
    case CHOICE_VIEW: return;
    case INVENTORY_VIEW: LeaveScreen(); return;
    case JOURNAL_VIEW: CloseJournal(); return;
    case OVERLAY_VIEW: CloseOverlay(); return;
    default: break;
  }
  if (MenuAvailable()) {
    MenuOpen();
    return;
  }
  Log(LOG_MAIN, "Escape: no menu, ending the game...");
  PostQuit();
}

void QuickSave() {
  if (!Playing()) return;
  const SavedGameHooks& saved = GetSavedGameHooks();
  const bool ok = saved.save != nullptr && saved.save(kQuickSaveSlot, "quicksave");
  ShowFeedback(ok ? "Game saved" : "Could not save game!");
}

void QuickLoad() {
  if (!Playing()) return;
  const SavedGameHooks& saved = GetSavedGameHooks();
  char label[kSlotLabelSize];
  if (saved.label == nullptr || !saved.label(kQuickSaveSlot, label, sizeof label)) return;
  // A quicksave that cannot be loaded into this world is refused before
  // the game's sounds are stopped; the loader logs why.
  if (saved.loadable == nullptr || !saved.loadable(kQuickSaveSlot)) {
    if (saved.load != nullptr) saved.load(kQuickSaveSlot);
    ShowFeedback("Could not load game!");
    return;
  }
  if (IsHoldingItem()) ReleaseHeldItem();
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) ChannelFadeOut(channel, 1);
  FadeThroughBlack(1000);
  SilenceForLoad();
  saved.load(kQuickSaveSlot);
  ShowFeedback("Game loaded");
}

// Print Screen: the frame as it is, without the cursor, into the game
// folder's screenshots/.
void Screenshot() {
  if (!HasRenderContext()) return;
  const std::string path = NextScreenshotPath(".");
  if (path.empty()) {
    Log(LOG_MAIN, "WARNING | Screenshot : no free file name in screenshots");
    return;
  }
  const bool locked = InterfaceLocked();
  SetInterfaceLocked(true);
  RenderSnapshotFrame();
  SetInterfaceLocked(locked);
  if (SaveBackBuffer(path.c_str()))
    Log(LOG_MAIN, "Screenshot saved to %s", path.c_str());
  else
    Log(LOG_MAIN, "WARNING | Screenshot : could not write %s", path.c_str());
}

}  // namespace

std::string NextScreenshotPath(const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path directory = fs::path(folder) / "screenshots";
  std::error_code error;
  fs::create_directories(directory, error);
  if (!fs::is_directory(directory, error)) return {};
  for (int number = 1; number < kMaxScreenshots; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "shot_%04d.bmp", number);
    const fs::path path = directory / name;
    if (!fs::exists(path, error)) return path.string();
  }
  return {};
}

void KeyCommand(int key) {
  switch (key) {
    case VK_ESCAPE: Escape(); return;
    case 0x20:  // Space
    case 0x45:  // E
    case 0x65:  // keypad 5
      Turn(0, true, 0);
      return;
    case 0x25:  // Left
    case 0x41:  // A
    case 0x61:  // keypad 1
      Turn(-kQuarterTurn, false, 0);
      return;
    case 0x27:  // Right
    case 0x44:  // D
    case 0x64:  // keypad 4
      Turn(kQuarterTurn, false, 0);
      return;
    case 0x26:  // Up
    case 0x57:  // W
    case 0x77:  // F8
      Turn(0, true, kLookPitch);
      return;
    case 0x28:  // Down
    case 0x53:  // S
    case 0x73:  // F4
      Turn(0, true, -kLookPitch);
      return;
    case 0x4C:  // L
    case 0x6C:  // keypad separator
      ToggleLogging();
      return;
    case 0x70: ToggleHints(); return;       // F1
    case 0x71: ToggleSurround(); return;    // F2
    case 0x74: QuickSave(); return;         // F5
    case 0x76: QuickLoad(); return;         // F7
    case 0x78: CycleCameraSpeed(); return;  // F9
    case 0x79: CycleTextSpeed(); return;    // F10
    case 0x7B: CycleGamma(); return;        // F12
    case VK_SNAPSHOT: Screenshot(); return;
    default: return;
  }
}

}  // namespace kestrum
