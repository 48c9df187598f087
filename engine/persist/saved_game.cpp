#include "engine/persist/saved_game.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/saved_audio.h"
#include "engine/base/byte_stream.h"
#include "engine/base/log.h"
#include "engine/base/settings.h"
#include "engine/base/text.h"
#include "engine/persist/saved_image.h"
#include "engine/persist/saved_names.h"
#include "engine/persist/script_variables.h"
#include "engine/persist/world_image.h"
#include "engine/platform/platform.h"
#include "engine/render/ambience.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/texture_sets.h"
#include "engine/render/view_switch.h"
#include "engine/script/script_state.h"
#include "engine/ui/journal_state.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Main thread only.
std::optional<int> g_pending_load;

std::unique_ptr<SavedGame> Snapshot(const char* description) {
  auto game = std::make_unique<SavedGame>();
  CopyText(game->description, description);
  game->variables = CollectScriptVariables(ScriptState());
  std::vector<unsigned char> settings;
  ByteStream settings_image = ByteStream::Saving(settings);
  SyncSettings(settings_image);
  std::copy(settings.begin(), settings.end(), game->settings);
  game->journal = Journal();
  CopyText(game->font, FontName());
  GetCamera(game->yaw, game->pitch);
  SnapshotWorld(World(), *game);
  game->audio = SnapshotAudio();
  return game;
}

void Refuse(const std::string& name, const std::string& problem) {
  Log(LOG_MAIN, "Could not load game!");
  Log(LOG_MAIN, "WARNING | LoadGame : %s: %s", name.c_str(), problem.c_str());
}

// How the saved identifiers find the entities of the world built now; an
// empty problem when the game can be loaded into it.
IdMap MapToWorld(const SavedGame& game, std::string& problem) {
  WorldRecord& world = World();
  IdMap map = game.has_trailer ? IdMap::ByName(game.names, world) : IdMap::ById(CountsOf(game), world);
  const int room = game.view.current_room;
  if (room != 0 && map.To(ROOM, room) == 0) {
    const char* name = "";
    if (game.has_trailer)
      for (const SavedEntity& entity : game.names.entities)
        if (entity.kind == ROOM && entity.id == room) name = entity.name;
    problem = "the room the game was saved in (" + std::to_string(room) + " '" + name + "') no longer exists";
  }
  return map;
}

void ReportMissing(const IdMap& map) {
  for (int kind : kNamedKinds) {
    const int missing = map.Missing(kind);
    if (missing == 0) continue;
    Log(LOG_MAIN, "WARNING | LoadGame : %d %s%s of the saved game no longer exist%s, skipped", missing,
        FindKind(kind)->word, missing == 1 ? "" : "s", missing == 1 ? "s" : "");
  }
}

// The view the game was saved in: its room (shown at the room's entry
// node), and, when a zoom was shown, the zoom on top of the room's restored
// stack. Switching to that zoom pushes it once more; the zoom-out then takes
// the extra level off and shows the restored top again, without its enter
// sound. A room without nodes has no view to show.
void ReenterView(std::int32_t saved_state) {
  if (World().current_room == 0 || !HasRenderContext()) return;
  char room[kNameSize];
  CopyText(room, GetCurrRoom().name);
  if (GetCurrRoom().entry_node == 0) return;
  SwitchView(ROOM, room);
  const int depth = ZoomDepth();
  if (saved_state != ZOOM_VIEW || depth == 0) return;
  char zoom[kNameSize];
  CopyText(zoom, RetrieveName(ZOOM, GetCurr(ZOOM)));
  if (depth == kZoomCapacity - 1) {
    // A full stack has no room for the extra level: the top is taken off
    // and pushed again by the switch.
    ZoomOut();
    SwitchView(ZOOM, zoom);
    return;
  }
  SwitchView(ZOOM, zoom);
  SwitchView(ZOOM_OUT, "");
}

// The three ambience values of the settings, re-applied second, first,
// third.
void ReapplyAmbience() {
  const Settings& settings = GetSettings();
  const std::int32_t light = settings.ambience[0];
  const std::int32_t sky = settings.ambience[1];
  const std::int32_t clouds = settings.ambience[2];
  ApplyAmbience(AMBIENCE_SKY, sky);
  ApplyAmbience(AMBIENCE_LIGHT, light);
  ApplyAmbience(AMBIENCE_CLOUDS, clouds);
}

// Every item's icon into its slot, then the saved font.
void ReloadPictures(const SavedGame& game) {
  WorldRecord& world = World();
  const int items = std::clamp<int>(world.item_count, 0, kItemCapacity - 1);
  for (int i = 0; i <= items; ++i) LoadItemIcon(world.items[i].id, world.items[i].icon);
  RestoreFont(game.font);
}

// What this session created from the settings (the window, the texture
// slots, the audio buffers, the media lookup) keeps the values it was
// created with: a game saved at another window size or with other texture
// sizes must not leave the view sized for a window that is not there.
void KeepCreationSettings(const Settings& live) {
  for (std::int32_t Settings::*field :
       {&Settings::width, &Settings::height, &Settings::depth, &Settings::extent_x, &Settings::extent_y,
        &Settings::media_layer, &Settings::fullscreen, &Settings::use_archive, &Settings::vsync, &Settings::rate,
        &Settings::audio_device, &Settings::buffer_size, &Settings::num_buffers, &Settings::face_size,
        &Settings::image_size, &Settings::mask_size, &Settings::cloud_size, &Settings::small_size,
        &Settings::cursor_size})
    SetSettingField(field, live.*field);
  SetTextSetting(SET_PATH, live.path);
  SetTextSetting(SET_RESOURCE, live.resource);
}

void Apply(const SavedGame& game, const IdMap& map) {
  RestoreScriptVariables(ScriptState(), game.variables);
  const Settings live = GetSettings();
  ByteStream settings = ByteStream::Loading(std::span<const unsigned char>(game.settings));
  SyncSettings(settings);
  KeepCreationSettings(live);
  ReplaceJournal(game.journal);
  ApplyWorld(game, map, World());
  // Until the saved view is entered again the switches leave the footstep
  // and zoom channels silent, as the channel restore leaves them.
  SetRestoreMark(true);
  RestoreAudio(game.audio);
  ReenterView(game.view.state);
  SetRestoreMark(false);
  SetCamera(game.yaw, game.pitch);
  ReapplyAmbience();
  ReloadPictures(game);
}

// Reads and checks the slot's whole file and maps it to the world built
// now, changing nothing. False with `name` empty when the file does not
// open, else with `name` and `problem` saying what is wrong.
bool Prepare(int slot, SavedGame& game, IdMap& map, std::string& name, std::string& problem) {
  if (!IsSlot(slot)) {
    name = std::to_string(slot);
    problem = "not a slot of 0 to " + std::to_string(kSlotFiles - 1);
    return false;
  }
  name = SlotFileName(slot);
  std::vector<unsigned char> bytes;
  switch (ReadSlotFile(slot, bytes, problem)) {
    case SlotRead::Missing: name.clear(); return false;
    case SlotRead::Failed: return false;
    case SlotRead::Read: break;
  }
  problem = ReadSavedGame(bytes, game);
  if (!problem.empty()) return false;
  map = MapToWorld(game, problem);
  return problem.empty();
}

}  // namespace

bool SaveGame(int slot, const char* description) {
  Log(LOG_MAIN, "Saving game...");
  std::string problem;
  if (!IsSlot(slot)) {
    problem = "slot " + std::to_string(slot) + " is not one of 0 to " + std::to_string(kSlotFiles - 1);
  } else {
    std::unique_ptr<SavedGame> game = Snapshot(description);
    if (WriteSlotFile(slot, WriteSavedGame(*game), problem)) {
      Log(LOG_MAIN, "OK!");
      return true;
    }
  }
  Log(LOG_MAIN, "Could not save game!");
  Log(LOG_MAIN, "WARNING | SaveGame : %s", problem.c_str());
  return false;
}

bool LoadGame(int slot) {
  Log(LOG_MAIN, "Loading game...");
  auto game = std::make_unique<SavedGame>();
  IdMap map;
  std::string name, problem;
  if (!Prepare(slot, *game, map, name, problem)) {
    if (name.empty())
      Log(LOG_MAIN, "Could not load game!");
    else
      Refuse(name, problem);
    return false;
  }
  ReportMissing(map);
  Apply(*game, map);
  Log(LOG_MAIN, "OK!");
  return true;
}

bool SavedGameLoadable(int slot) {
  auto game = std::make_unique<SavedGame>();
  IdMap map;
  std::string name, problem;
  return Prepare(slot, *game, map, name, problem);
}

void RequestLoadGame(int slot) { g_pending_load = slot; }

void RunPendingLoad() {
  if (!g_pending_load) return;
  const int slot = *g_pending_load;
  g_pending_load.reset();
  LoadGame(slot);
}

void SaveNewGame() { SaveGame(kNewGameSlot, "new"); }

}  // namespace kestrum
