#include "engine/core/lifecycle.h"

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "engine/audio/audio_engine.h"
#include "engine/audio/music.h"
#include "engine/base/check_mode.h"
#include "engine/base/engine_exit.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/core/frame_loop.h"
#include "engine/core/wiring.h"
#include "engine/persist/saved_game.h"
#include "engine/platform/platform.h"
#include "engine/render/ambience.h"
#include "engine/render/camera.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/texture_sets.h"
#include "engine/render/textures.h"
#include "engine/render/view_switch.h"
#include "engine/script/wait.h"
#include "engine/ui/journal_state.h"
#include "engine/ui/menu.h"
#include "engine/world/building.h"
#include "engine/world/world.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

constexpr int kLogoSlot = 29;

// Main thread. Set by ksTerminate, read by the view switch.
bool g_terminating = false;
// Set by the first ksInit; a second one only empties the world.
bool g_initialised = false;

// A script that has not placed the player when the loop starts gets the
// first room it built, at that room's entry node, rather than a black view.
void PlaceStartingPlayer() {
  if (World().current_room == 0) {
    if (World().room_count == 0) return;
    Switch(ROOM, RetrieveName(ROOM, 1));
  }
  const RoomRecord& room = GetCurrRoom();
  if (room.current_node != 0 || room.entry_node == 0) return;
  // Node names are looked up in the bound room, which the script may have
  // left elsewhere.
  Bind(ROOM, room.id);
  Switch(NODE, RetrieveName(NODE, room.entry_node));
  if (HasRenderContext()) LoadCurrentNode();
}

void ResetPresentationState() { ResetAmbience(); }

}  // namespace

void InitEngine() {
  const Settings& settings = GetSettings();
  if (g_initialised) {
    // A second window and second threads would only leak; a script calling
    // again gets what ksInit promises it, an empty world.
    Log(LOG_MAIN, "WARNING | ksInit : engine already running, world emptied");
    ResetWorld();
    ResetJournal();
    CreateBuiltInZoom();
    ResetPresentationState();
    return;
  }
  g_initialised = true;
  Log(LOG_MAIN, "*** Log file started ***");
  Log(LOG_MAIN, "Initializing %s...", kGameTitle);
  // A world (and journal) the script built before this point is dropped
  // here.
  ResetWorld();
  ResetJournal();

  Log(LOG_MAIN, "Initializing media layer...");
  // Installed at start-up; one left empty is an engine bug.
  const std::string hook_error = HookError();
  if (!hook_error.empty()) HaltWith("ERROR | InitEngine : %s", hook_error.c_str());
  // A check builds the world only: no window, threads or sound.
  const bool checking = CheckMode();
  if (!checking)
    CreateMainWindow(settings.width, settings.height, settings.depth, kGameTitle, settings.fullscreen != 0);
  // Without a context the quit is already posted; the renderer's steps are
  // skipped rather than run against no GL at all.
  const bool rendering = HasRenderContext();

  Log(LOG_MAIN, "Initializing render...");
  if (rendering) InitRenderer();
  Log(LOG_MAIN, "Creating default textures...");
  if (rendering) CreateLateTextures();
  Log(LOG_MAIN, "Loading default textures...");
  if (rendering) LoadDefaultTextures();

  CreateBuiltInZoom();

  Log(LOG_MAIN, "Loading resources...");
  // A game without an archive is no error here: each later load that
  // misses reports itself.
  OpenArchive(settings.path, settings.resource, settings.use_archive != 0);
  if (rendering && std::strcmp(settings.logo, "ks_logo.tga") != 0) LoadTexture(kLogoSlot, settings.logo);

  Log(LOG_MAIN, "Switching screen mode...");
  if (rendering) {
    ApplyProjection();
    glClear(GL_COLOR_BUFFER_BIT);
    Present();
  }

  Log(LOG_MAIN, "Creating textures...");
  if (rendering) CreateAllTextures();

  Log(LOG_MAIN, "Initializing audio...");
  if (!checking) StartAudio();
  if (rendering) CaptureFadeCopy();

  ResetPresentationState();
}

void RunMainLoop() {
  const Settings& settings = GetSettings();
  SetCursorPosition(settings.width / 2, settings.height / 2);
  const bool menu_first = settings.start_with_menu != 0;
  if (!menu_first) SetState(NODE_VIEW);
  PlaceStartingPlayer();
  DumpWorld(WORLD);
  // The start of the game as the script built it, for starting anew; taken
  // before a start menu opens, so a new game starts in the world's view.
  SaveNewGame();
  if (menu_first)
    OpenStartMenu();
  else
    MarkGameInProgress();
  Log(LOG_MAIN, "Entering main loop...");
  // Timers count whole seconds from the start of play, not from start-up.
  StartTimerClock(TickCount());
  RunMessagePump();
}

bool Terminating() { return g_terminating; }

void AbortGame() { AbortToMenu(); }

void TerminateEngine() {
  SetSwitch(SET_BUSY_CURSOR, false);
  // The picture fades to the built-in black zoom and holds a second (Escape
  // cuts it short), then the zoom is closed. Before ksInit there is no black
  // zoom, and no picture to fade.
  if (g_initialised) SwitchView(ZOOM, "black");
  g_terminating = true;
  if (WaitFor(1000) == WaitEnd::Escape) StopEffectPool();
  if (g_initialised) SwitchView(ZOOM_OUT, "");
  Log(LOG_MAIN, "Terminating...");
  StopAudio();
  if (HasRenderContext()) DestroyRenderer();
  CloseArchive();
  ShutdownPlatform();
  Log(LOG_MAIN, "*** Log file finished ***");
  ExitEngine(0);
}

}  // namespace kestrum
