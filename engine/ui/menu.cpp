#include "engine/ui/menu.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/platform/platform.h"
#include "engine/render/ambience.h"
#include "engine/render/crossfade.h"
#include "engine/render/cursors.h"
#include "engine/render/feedback_text.h"
#include "engine/render/menu_pictures.h"
#include "engine/render/texture_slot.h"
#include "engine/render/textures.h"
#include "engine/render/view_switch.h"
#include "engine/script/handlers.h"
#include "engine/script/wait.h"
#include "engine/ui/dialog.h"
#include "engine/ui/player_settings.h"
#include "engine/world/inventory.h"

namespace kestrum {

namespace {

constexpr int kQuickSaveSlot = 11;
constexpr int kNewGameSlot = 0;
constexpr int kLogoSlot = 29;
// The cursor of the menu; a game that loaded none gets the arrow.
constexpr int kMenuCursor = 18;
// While the menu shows, the clouds drifting over its background take the
// grey of the storm preset, restored when it closes.
constexpr int kMenuCloudMood = 8;
// Main page buttons and list rows, from the bottom of the window.
constexpr int kButtonHalfWidth = 64;
constexpr int kRowHalfWidth = 256;

// Main thread: the record, its hooks, and what the open menu put aside.
MenuRecord g_menu = [] {
  MenuRecord menu{};
  menu.return_state = MENU_VIEW;
  menu.highlight = -1;
  return menu;
}();
SavedGameHooks g_saved;
bool g_holding = false;        // the playlist hold taken by MenuOpen
bool g_opening = false;        // MenuOpen or MenuClose under way
std::int32_t g_clouds = kNoAmbience;  // the clouds' value before the menu
// What the menu's picture slots hold: the names loaded (so they load once
// per change) and which show the engine's own pictures.
char g_loaded_pictures[kMenuPictures][kNameSize];
bool g_pictures_loaded = false;
bool g_default_picture[kMenuPictures];
char g_loaded_background[kNameSize];

bool SlotExists(int slot) { return slot >= 1 && slot <= kMenuListSlots && g_menu.slot_exists[slot]; }

bool AnySlotExists() {
  for (int slot = 1; slot <= kMenuListSlots; ++slot)
    if (g_menu.slot_exists[slot]) return true;
  return false;
}

void ReadSlotLine(int slot) {
  char label[kSlotLabelSize] = "";
  g_menu.slot_exists[slot] = g_saved.label != nullptr && g_saved.label(slot, label, sizeof label);
  CopyText(g_menu.slot_labels[slot], g_menu.slot_exists[slot] ? label : "");
}

void ScanSlots() {
  for (int slot = 1; slot <= kMenuListSlots; ++slot) ReadSlotLine(slot);
}

void CentrePointerUnderAlternateControl() {
  const Settings& settings = GetSettings();
  if (!settings.alternate_control) return;
  SetCursorPosition(settings.width / 2, settings.height / 2);
  WarpCursor(settings.width / 2, settings.height / 2);
}

void HoldPlaylist() {
  if (g_holding) return;
  PlaylistHold();
  g_holding = true;
}

void ReleasePlaylist() {
  if (!g_holding) return;
  PlaylistRelease();
  g_holding = false;
}

void StopMenuMusic() {
  ChannelStop(kMenuChannel);
  ChannelUnload(kMenuChannel);
}

// The label a save gets before the script's save function may replace it:
// where the player is and when, so that a function that fails or returns
// nothing still leaves a row the player recognises.
void DefaultLabel(char (&label)[kSlotLabelSize]) {
  // "YYYY-MM-DD HH:MM": with the longest room name the label still fits.
  char when[20] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  const char* room = World().current_room != 0 ? GetCurrRoom().name : "";
  if (room[0] != '\0')
    std::snprintf(label, sizeof label, "%s, %s", room, when);
  else
    std::snprintf(label, sizeof label, "Saved game, %s", when);
}

// The player's own choices (keys and settings page) outlive a new game:
// the snapshot it starts from holds the settings as the game first began.
struct PlayerChoices {
  std::int32_t hints, surround, camera_speed, text_speed, gamma, slideshow, alternate_control, log;
};

PlayerChoices KeepChoices() {
  const Settings& s = GetSettings();
  return {s.hints, s.surround, s.camera_speed, s.text_speed, s.gamma, s.slideshow, s.alternate_control, s.log};
}

void RestoreChoices(const PlayerChoices& c) {
  SetSettingField(&Settings::hints, c.hints);
  SetSettingField(&Settings::surround, c.surround);
  SetSettingField(&Settings::camera_speed, c.camera_speed);
  SetSettingField(&Settings::text_speed, c.text_speed);
  SetSettingField(&Settings::gamma, c.gamma);
  SetSettingField(&Settings::slideshow, c.slideshow);
  SetSettingField(&Settings::alternate_control, c.alternate_control);
  SetSettingField(&Settings::log, c.log);
}

void StartNewGame(int answer) {
  // Confirming ends the game in progress: the menu closes without going
  // back to it, and the new game starts from the snapshot ksRun made.
  g_menu.game_in_progress = false;
  MenuClose();
  g_menu.game_in_progress = true;
  g_menu.page = PAGE_MAIN;
  SilenceForLoad();
  const PlayerChoices choices = KeepChoices();
  if (g_saved.load != nullptr) g_saved.load(kNewGameSlot);
  RestoreChoices(choices);
  Fire(g_menu.new_game[answer]);
}

void NewGameItem() {
  if (!DialogOpen()) {
    YesNoDialog(ITEM_NEW_GAME);
    return;
  }
  const bool upper = Dialog().answer1;
  const bool lower = Dialog().answer2;
  YesNoDialog(ITEM_NEW_GAME);
  // "Start a new game?" starts the first game on yes and does nothing on
  // no; the edition question starts the game of the answer clicked.
  if (upper)
    StartNewGame(0);
  else if (lower && !g_menu.game_in_progress)
    StartNewGame(1);
}

void QuitItem() {
  if (!DialogOpen()) {
    YesNoDialog(ITEM_QUIT);
    return;
  }
  if (YesNoDialog(ITEM_QUIT) != 1) return;
  ChannelFadeOut(kMenuChannel, 1);
  FadeThroughBlack(2000);
  ReleasePlaylist();
  StopMenuMusic();
  Log(LOG_MAIN, "Quitting the game...");
  Fire(g_menu.quit);
  PostQuit();
}

// Whether a question asked by `item` was answered yes; false while it is
// being asked.
bool Confirmed(int item) {
  if (!DialogOpen()) {
    YesNoDialog(item);
    return false;
  }
  return YesNoDialog(item) == 1;
}

void LoadRow(int item) {
  const int slot = item == ITEM_FIRST_ROW ? kQuickSaveSlot : item - ITEM_FIRST_ROW;
  if (!SlotExists(slot)) return;
  if (g_menu.game_in_progress && !Confirmed(item)) return;
  // A file that cannot be loaded into this world is found before the menu
  // closes and the game's sounds are stopped; the loader logs why.
  if (g_saved.loadable == nullptr || !g_saved.loadable(slot)) {
    if (g_saved.load != nullptr) g_saved.load(slot);
    ShowFeedback("Could not load game!");
    return;
  }
  MenuClose();
  SilenceForLoad();
  g_saved.load(slot);
  g_menu.game_in_progress = true;
  g_menu.page = PAGE_MAIN;
  ShowFeedback("Game loaded");
}

void SaveRow(int item) {
  if (item == ITEM_FIRST_ROW) return;  // the quicksave's row
  const int slot = item - ITEM_FIRST_ROW;
  if (SlotExists(slot) && !Confirmed(item)) return;
  MenuClose();
  char label[kSlotLabelSize];
  DefaultLabel(label);
  char given[kSlotLabelSize] = "";
  Fire(g_menu.save, given, sizeof given);
  if (given[0] != '\0') CopyText(label, given);
  const bool saved = g_saved.save != nullptr && g_saved.save(slot, label);
  g_menu.page = PAGE_MAIN;
  ReadSlotLine(slot);
  ShowFeedback(saved ? "Game saved" : "Could not save game!");
}

void MainPageClick(int item) {
  switch (item) {
    case ITEM_RESUME:
      if (!g_menu.game_in_progress) return;
      MenuClose();
      CentrePointerUnderAlternateControl();
      return;
    case ITEM_NEW_GAME: NewGameItem(); return;
    case ITEM_SETTINGS: g_menu.page = PAGE_SETTINGS; return;
    case ITEM_LOAD:
      if (AnySlotExists()) g_menu.page = PAGE_LOAD;
      return;
    case ITEM_SAVE:
      if (g_menu.game_in_progress) g_menu.page = PAGE_SAVE;
      return;
    case ITEM_QUIT: QuitItem(); return;
    default: return;
  }
}

int ButtonAt(int x, int y, int height, int centre) {
  if (x < centre - kButtonHalfWidth || x > centre + kButtonHalfWidth) return -1;
  for (int i = 1; i <= 6; ++i) {
    const int top = height - 108 - 36 * (i - 1);
    const int bottom = height - 72 - 36 * (i - 1);
    if (y >= top && y <= bottom) return 6 - i;
  }
  return -1;
}

int RowAt(int x, int y, int height, int centre) {
  if (x >= centre - kRowHalfWidth && x <= centre + kRowHalfWidth) {
    for (int j = 0; j <= 10; ++j) {
      const int top = height - 126 - 16 * j;
      const int bottom = height - 110 - 16 * j;
      if (y < top || y > bottom) continue;
      const int item = 16 - j;
      if (g_menu.page == PAGE_LOAD && !SlotExists(item == ITEM_FIRST_ROW ? kQuickSaveSlot : item - ITEM_FIRST_ROW))
        break;
      return item;
    }
  }
  if (x >= centre - kButtonHalfWidth && x <= centre + kButtonHalfWidth && y >= height - 105 && y <= height - 70)
    return ITEM_RESUME;
  return -1;
}

bool HasBlackZoom() { return CountOf(ZOOM) >= 1 && World().current_room != 0; }

}  // namespace

const MenuRecord& Menu() { return g_menu; }

void SetMenu(const char* const strings[9]) {
  for (int i = 0; i < kMenuPictures; ++i) CopyText(g_menu.pictures[i], strings[i]);
  for (int i = 0; i < 2; ++i) {
    g_menu.new_game[i].invoker = Invoker::CallHandler;
    CopyText(g_menu.new_game[i].name, strings[kMenuPictures + i]);
  }
  g_menu.available = true;
  g_pictures_loaded = false;
}

bool SetMenuOption(int key, const char* text) {
  switch (key) {
    case MENU_QUIT_HANDLER:
      g_menu.quit.invoker = Invoker::CallHandler;
      CopyText(g_menu.quit.name, text);
      return true;
    case MENU_BACKGROUND: CopyText(g_menu.background, text); return true;
    case MENU_MUSIC: CopyText(g_menu.music, text); return true;
    default:
      Log(LOG_MAIN, "WARNING | ksMenuSetEx : unknown menu setting %d", key);
      return false;
  }
}

void SetMenuSaveFunction() { g_menu.save = Invoker::CallSave; }

void LoadMenuPictures() {
  if (!HasRenderContext()) return;
  for (int i = 0; i < kMenuPictures; ++i) {
    if (g_pictures_loaded && std::strcmp(g_loaded_pictures[i], g_menu.pictures[i]) == 0) continue;
    const int slot = kMenuPictureFirstSlot + i;
    bool own = false;
    if (g_menu.pictures[i][0] != '\0') {
      LoadMenu(slot, g_menu.pictures[i]);
      const TextureSlot* entry = GetTextureSlot(slot);
      own = entry != nullptr && entry->loaded;
    }
    // A picture the game did not give, or that did not load, is the
    // engine's own, so every page stays usable.
    if (!own) LoadEngineMenuPicture(i);
    g_default_picture[i] = !own;
    CopyText(g_loaded_pictures[i], g_menu.pictures[i]);
  }
  g_pictures_loaded = true;
  if (g_menu.background[0] != '\0' && std::strcmp(g_loaded_background, g_menu.background) != 0) {
    LoadTexture(kLogoSlot, g_menu.background);
    CopyText(g_loaded_background, g_menu.background);
  }
}

bool MenuPictureIsDefault(int index) {
  return index >= 0 && index < kMenuPictures && (!g_pictures_loaded || g_default_picture[index]);
}

void FadeThroughBlack(unsigned milliseconds) {
  if (!HasRenderContext() || !HasBlackZoom()) {
    WaitFor(milliseconds);
    return;
  }
  SwitchView(ZOOM, "black");
  WaitFor(milliseconds);
  SwitchView(ZOOM_OUT, "");
}

void SilenceForLoad() {
  PlaylistStop(0);
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    if (!ChannelIsLoaded(channel)) continue;
    ChannelStop(channel);
    ChannelUnload(channel);
  }
}

void MenuOpen() {
  // Already showing (or on its way in or out): the pages stay as they are.
  const int state = GetState();
  if (g_opening || state == MENU_VIEW || (state == CHOICE_VIEW && DialogOpen())) {
    ScanSlots();
    return;
  }
  g_opening = true;
  LoadMenuPictures();
  ScanSlots();
  if (g_menu.game_in_progress)
    for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) ChannelFadeOut(channel, 1);
  HoldPlaylist();
  FadeThroughBlack(1000);

  g_menu.return_state = GetState();
  const TextureSlot* cursor = GetTextureSlot(kMenuCursor);
  SetCursor(cursor != nullptr && cursor->loaded ? kMenuCursor : CURSOR_DEFAULT);
  SetCursor(CURSOR_NO_ITEM);
  SetState(MENU_VIEW);
  g_menu.highlight = -1;
  if (g_menu.music[0] != '\0') {
    ChannelLoad(kMenuChannel, g_menu.music);
    ChannelPlay(kMenuChannel, true);
  }
  g_clouds = GetSettings().ambience[AMBIENCE_CLOUDS - AMBIENCE_LIGHT];
  ApplyAmbience(AMBIENCE_CLOUDS, kMenuCloudMood);
  g_opening = false;
}

void MenuClose() {
  if (g_opening) return;
  g_opening = true;
  g_menu.highlight = -1;
  ChannelFadeOut(kMenuChannel, 1);
  FadeThroughBlack(2000);
  ReleasePlaylist();
  StopMenuMusic();
  if (g_menu.game_in_progress) {
    SetCursor(CURSOR_DEFAULT);
    if (GetState() != g_menu.return_state && g_menu.return_state != MENU_VIEW) SetState(g_menu.return_state);
    for (int channel = kFirstChannel; channel <= kLastChannel; ++channel)
      if (channel != kMenuChannel && ChannelIsPlaying(channel)) ChannelFadeIn(channel, 1);
  }
  ApplyAmbience(AMBIENCE_CLOUDS, g_clouds);
  g_opening = false;
}

void MenuInput(int x, int y, int click) {
  g_menu.highlight = -1;
  const int item = DialogOpen() ? Dialog().item : MenuHitTest(x, y);
  g_menu.highlight = item;
  if (!click || item < 0 || g_opening) return;
  if (!DialogOpen()) Log(LOG_MAIN, "Menu item %d on page %d", item, g_menu.page);
  switch (g_menu.page) {
    case PAGE_MAIN:
    case PAGE_NONE: MainPageClick(item); return;
    default: break;
  }
  if (item == ITEM_RESUME) {
    g_menu.page = PAGE_MAIN;
    return;
  }
  if (item < ITEM_FIRST_ROW || item > ITEM_LAST_ROW) return;
  switch (g_menu.page) {
    case PAGE_LOAD: LoadRow(item); return;
    case PAGE_SAVE: SaveRow(item); return;
    case PAGE_SETTINGS: ChangeSettingsRow(item - ITEM_FIRST_ROW); return;
    default: return;
  }
}

int MenuHitTest(int x, int y) {
  const Settings& settings = GetSettings();
  const int height = settings.height;
  const int centre = settings.width / 2;
  if (DialogOpen()) return DialogHitTest(x, y);
  switch (g_menu.page) {
    case PAGE_MAIN: return ButtonAt(x, y, height, centre);
    case PAGE_NONE: return 0;
    default: return RowAt(x, y, height, centre);
  }
}

bool MenuAvailable() { return g_menu.available; }

void AbortToMenu() {
  g_menu.game_in_progress = false;
  PlaylistStop(0);
  StopTrack();
  for (int channel = kFirstChannel; channel <= kLastChannel; ++channel) {
    if (!ChannelIsPlaying(channel)) continue;
    ChannelStop(channel);
    ChannelUnload(channel);
  }
  if (IsHoldingItem()) DropItem();
  MenuOpen();
}

void OpenStartMenu() {
  g_menu.game_in_progress = false;
  MenuOpen();
}

void MarkGameInProgress() { g_menu.game_in_progress = true; }

void SetSavedGameHooks(const SavedGameHooks& hooks) { g_saved = hooks; }
const SavedGameHooks& GetSavedGameHooks() { return g_saved; }

}  // namespace kestrum
