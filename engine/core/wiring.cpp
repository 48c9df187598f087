/*
 * Connects the subsystems by filling each layer's hook table with its owner's functions, then
 * checks that every declared hook is set. InstallHooks builds each table as a local value and
 * hands it to that layer's setter. HookError reads the tables back through their getters, pairs
 * each hook's name with whether it is set, and compares that with the awaited list. ksInit halts
 * on the first mismatch it reports. A new hook must be both assigned in InstallHooks and listed in
 * DeclaredHooks, or it is neither installed nor checked.
 */
#include "engine/core/wiring.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/music.h"
#include "engine/core/frame_loop.h"
#include "engine/core/lifecycle.h"
#include "engine/persist/saved_game.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/effects.h"
#include "engine/render/feedback_text.h"
#include "engine/render/frame.h"
#include "engine/render/texture_sets.h"
#include "engine/render/view_switch.h"
#include "engine/script/actions.h"
#include "engine/script/api/api.h"
#include "engine/script/wait.h"
#include "engine/ui/choice_view.h"
#include "engine/ui/inventory_pass.h"
#include "engine/ui/dialog.h"
#include "engine/ui/journal.h"
#include "engine/ui/key_commands.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_pass.h"
#include "engine/ui/pointer.h"
#include "engine/ui/subtitles.h"
#include "engine/video/cutscene.h"
#include "engine/world/building.h"
#include "engine/world/world.h"

namespace kestrum {

namespace {

// Hooks whose owner is not built yet. The work that builds one installs it
// in InstallHooks and deletes its line here.
// Every owner is built now; the list stays for the next hook declared
// before its owner.
constexpr std::array<const char*, 0> kAwaited{};

// One declared hook: its name for the error text, and whether its slot holds a function now.
struct Hook {
  const char* name;
  bool installed;
};

// Matches by string content, so a name must equal its DeclaredHooks entry exactly; with the list
// empty, every name gives false.
bool Awaited(const char* name) {
  for (const char* awaited : kAwaited)
    if (std::strcmp(awaited, name) == 0) return true;
  return false;
}

// Reads the tables as they are now, so the result reflects the last install. The saved-game entry
// counts as installed only when all four of its functions are set.
std::vector<Hook> DeclaredHooks() {
  const PlatformCallbacks& platform = GetPlatformCallbacks();
  const WorldObserver& observer = GetWorldObserver();
  const ActionEffects& effects = GetActionEffects();
  const FrameSteps& steps = GetFrameSteps();
  const LifecycleHooks& lifecycle = GetLifecycleHooks();
  const ScreenInputs& inputs = GetScreenInputs();
  const SavedGameHooks& saved = GetSavedGameHooks();
  // This order is the order of the check, and HookError reports only the first wrong entry.
  return {
      {"script lifecycle init", lifecycle.init != nullptr},
      {"script lifecycle run", lifecycle.run != nullptr},
      {"script lifecycle terminate", lifecycle.terminate != nullptr},
      {"script lifecycle abort", lifecycle.abort != nullptr},
      {"platform idle", platform.idle != nullptr},
      {"platform resize", platform.resize != nullptr},
      {"platform mouse", platform.mouse != nullptr},
      {"platform key", platform.key != nullptr},
      {"platform audio_step", platform.audio_step != nullptr},
      {"platform playlist_step", platform.playlist_step != nullptr},
      {"world observer rebuild_hot_spots", observer.rebuild_hot_spots != nullptr},
      {"world observer item_icon_set", observer.item_icon_set != nullptr},
      {"action effect show_text", effects.show_text != nullptr},
      {"action effect show_line", effects.show_line != nullptr},
      {"action effect play_voice", effects.play_voice != nullptr},
      {"action effect switch_view", effects.switch_view != nullptr},
      {"action effect show_journal", effects.show_journal != nullptr},
      {"script frame hook", FrameHookInstalled()},
      {"frame step hover", steps.hover != nullptr},
      {"frame step effects", steps.effects != nullptr},
      {"frame step video", steps.video != nullptr},
      {"frame step subtitles", steps.subtitles != nullptr},
      {"interface step subtitles", GetSubtitleStep() != nullptr},
      {"state pass INVENTORY_VIEW", GetStatePass(INVENTORY_VIEW) != nullptr},
      {"state pass MENU_VIEW", GetStatePass(MENU_VIEW) != nullptr},
      {"state pass CHOICE_VIEW", GetStatePass(CHOICE_VIEW) != nullptr},
      {"state pass JOURNAL_VIEW", GetStatePass(JOURNAL_VIEW) != nullptr},
      {"state pass CUTSCENE", GetStatePass(CUTSCENE) != nullptr},
      {"pointer input MENU_VIEW", inputs.menu != nullptr},
      {"pointer input dialog", inputs.dialog != nullptr},
      {"pointer input JOURNAL_VIEW", inputs.journal != nullptr},
      {"pointer close journal", inputs.close_journal != nullptr},
      {"menu saved games", saved.save && saved.load && saved.loadable && saved.label},
  };
}

}  // namespace

// Each table starts from its default value and is filled field by field. A field not assigned here
// keeps its default, which for FrameSteps is null, and HookError then reports it.
void InstallHooks() {
  LifecycleHooks lifecycle;
  lifecycle.init = InitEngine;
  lifecycle.run = RunMainLoop;
  lifecycle.terminate = TerminateEngine;
  lifecycle.abort = AbortGame;
  SetLifecycleHooks(lifecycle);

  PlatformCallbacks callbacks;
  // The idle callback is the main loop's own frame, which runs a requested load before RunFrame.
  callbacks.idle = RunMainLoopFrame;
  callbacks.resize = ResizeView;
  callbacks.mouse = MouseEvent;
  callbacks.key = KeyCommand;
  callbacks.audio_step = AudioThreadStep;
  callbacks.playlist_step = PlaylistThreadStep;
  SetPlatformCallbacks(callbacks);

  WorldObserver observer;
  observer.rebuild_hot_spots = BuildCurrentNodeLists;
  observer.item_icon_set = LoadItemIcon;
  SetWorldObserver(observer);

  ActionEffects effects;
  effects.show_text = ShowFeedback;
  effects.show_line = ShowFeedbackHeld;
  effects.play_voice = PlayVoice;
  effects.switch_view = SwitchView;
  effects.show_journal = ShowJournal;
  SetActionEffects(effects);

  // Blocking waits get RunFrame without the pending-load step, so a requested load never runs
  // inside a wait.
  SetFrameHook(RunFrame);
  FrameSteps steps;
  steps.hover = PointerHover;
  steps.video = StepCutscene;
  steps.subtitles = StepSubtitles;
  steps.effects = StepEffects;
  SetFrameSteps(steps);
  // Each view state with its own draw pass gets one here; these five are the five DeclaredHooks
  // checks.
  SetStatePass(CUTSCENE, DrawCutscenePass);
  SetStatePass(INVENTORY_VIEW, DrawInventoryPass);
  SetStatePass(JOURNAL_VIEW, DrawJournalPass);
  SetStatePass(CHOICE_VIEW, DrawChoicePass);
  SetSubtitleStep(DrawSubtitles);
  SetStatePass(MENU_VIEW, DrawMenuPass);
  ScreenInputs inputs;
  inputs.menu = MenuInput;
  // The menu's yes/no dialog, over the menu in the choice list's state.
  inputs.dialog = DialogInput;
  inputs.journal = JournalInput;
  inputs.close_journal = CloseJournal;
  SetScreenInputs(inputs);

  SavedGameHooks saved;
  // The menu uses these four together, and DeclaredHooks checks them as one entry.
  saved.save = SaveGame;
  saved.load = LoadGame;
  saved.loadable = SavedGameLoadable;
  saved.label = ReadSlotDescription;
  SetSavedGameHooks(saved);
}

// Walks the hooks in declared order and returns at the first problem, so fixing one may reveal the
// next. For example, an empty resize callback that is not awaited gives "hook platform resize not
// installed".
std::string HookError() {
  for (const Hook& hook : DeclaredHooks()) {
    const bool awaited = Awaited(hook.name);
    // A hook that is empty but awaited passes.
    if (!hook.installed && !awaited) return std::string("hook ") + hook.name + " not installed";
    // An installed hook still listed as awaited is an error too, which keeps the awaited list
    // true.
    if (hook.installed && awaited) return std::string("hook ") + hook.name + " installed but listed as awaited";
  }
  return {};
}

}  // namespace kestrum
