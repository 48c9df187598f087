#include "engine/script/api.h"

#include <iterator>

// Each family's adapters live in api_<family>.cpp; every adapter reads its
// arguments and calls one engine operation.
namespace kestrum::api {
// World building
int ksBegin(lua_State* L);
int ksEnd(lua_State* L);
int ksCreate(lua_State* L);
int ksBind(lua_State* L);
int ksAttach(lua_State* L);
int ksPlace(lua_State* L);
int ksAudio(lua_State* L);
int ksFootstep(lua_State* L);
int ksOverlay(lua_State* L);
int ksSetLastVisited(lua_State* L);
int ksTexture(lua_State* L);
int ksTextureUpdate(lua_State* L);

// Objects, rooms and handlers
int ksOnClick(lua_State* L);
int ksOnHover(lua_State* L);
int ksOnEnter(lua_State* L);
int ksOnExit(lua_State* L);
int ksReaction(lua_State* L);
int ksEnable(lua_State* L);
int ksDisable(lua_State* L);

// Navigation and view

// Inventory
int ksInventorySet(lua_State* L);
int ksInventoryAdd(lua_State* L);
int ksInventoryRemove(lua_State* L);
int ksInventoryReaction(lua_State* L);

// Scripted lines and choices
int ksScriptAdd(lua_State* L);
int ksChoiceAdd(lua_State* L);
int ksChoiceRemove(lua_State* L);
int ksChoiceClear(lua_State* L);

// Timers
int ksTimerCreate(lua_State* L);
int ksTimerCreateGlobal(lua_State* L);

// Flow control

// Engine lifecycle and settings
int ksInit(lua_State* L);
int ksRun(lua_State* L);
int ksTerminate(lua_State* L);
int ksScreenshot(lua_State* L);
int ksCamera(lua_State* L);
int ksLoadSettings(lua_State* L);
int ksSet(lua_State* L);
int ksGet(lua_State* L);

// Text, cursor and hints
int ksFont(lua_State* L);
int ksCursor(lua_State* L);

// Menus, journal and subtitles

// Audio
int ksFXPlay(lua_State* L);
int ksFXPlayEx(lua_State* L);
int ksFXSet(lua_State* L);
int ksFXStop(lua_State* L);
int ksTrackSet(lua_State* L);
int ksTrackSet3D(lua_State* L);
int ksTrackSetEx(lua_State* L);
int ksTrackPlay(lua_State* L);
int ksTrackStop(lua_State* L);
int ksTrackFadeOut(lua_State* L);
int ksPlaylistClear(lua_State* L);
int ksPlaylistPrevious(lua_State* L);
int ksPlaylistNext(lua_State* L);
int ksPlaylistStart(lua_State* L);
int ksPlaylistFirst(lua_State* L);
int ksPlaylistLast(lua_State* L);
int ksPlaylistStop(lua_State* L);
int ksPlaylistQueue(lua_State* L);
int ksMusicPlay(lua_State* L);
int ksMusicStop(lua_State* L);
int ksMusicFadeIn(lua_State* L);
int ksMusicFadeOut(lua_State* L);
}  // namespace kestrum::api

namespace kestrum {

namespace {

// Grouped by family; registration follows this order.
const ApiFunction kApiTable[] = {
    // World building
    {"ksBegin", api::ksBegin},
    {"ksEnd", api::ksEnd},
    {"ksCreate", api::ksCreate},
    {"ksBind", api::ksBind},
    {"ksAttach", api::ksAttach},
    {"ksPlace", api::ksPlace},
    {"ksAudio", api::ksAudio},
    {"ksFootstep", api::ksFootstep},
    {"ksOverlay", api::ksOverlay},
    {"ksSetLastVisited", api::ksSetLastVisited},
    {"ksTexture", api::ksTexture},
    {"ksTextureUpdate", api::ksTextureUpdate},

    // Objects, rooms and handlers
    {"ksOnClick", api::ksOnClick},
    {"ksOnHover", api::ksOnHover},
    {"ksOnEnter", api::ksOnEnter},
    {"ksOnExit", api::ksOnExit},
    {"ksReaction", api::ksReaction},
    {"ksEnable", api::ksEnable},
    {"ksDisable", api::ksDisable},

    // Navigation and view

    // Inventory
    {"ksInventorySet", api::ksInventorySet},
    {"ksInventoryAdd", api::ksInventoryAdd},
    {"ksInventoryRemove", api::ksInventoryRemove},
    {"ksInventoryReaction", api::ksInventoryReaction},

    // Scripted lines and choices
    {"ksScriptAdd", api::ksScriptAdd},
    {"ksChoiceAdd", api::ksChoiceAdd},
    {"ksChoiceRemove", api::ksChoiceRemove},
    {"ksChoiceClear", api::ksChoiceClear},

    // Timers
    {"ksTimerCreate", api::ksTimerCreate},
    {"ksTimerCreateGlobal", api::ksTimerCreateGlobal},

    // Flow control

    // Engine lifecycle and settings
    {"ksInit", api::ksInit},
    {"ksRun", api::ksRun},
    {"ksTerminate", api::ksTerminate},
    {"ksLoadSettings", api::ksLoadSettings},
    {"ksSet", api::ksSet},
    {"ksGet", api::ksGet},

    // Text, cursor and hints
    {"ksFont", api::ksFont},
    {"ksCursor", api::ksCursor},

    // Menus, journal and subtitles

    // Audio
    {"ksFXPlay", api::ksFXPlay},
    {"ksFXPlayEx", api::ksFXPlayEx},
    {"ksFXSet", api::ksFXSet},
    {"ksFXStop", api::ksFXStop},
    {"ksTrackSet", api::ksTrackSet},
    {"ksTrackSet3D", api::ksTrackSet3D},
    {"ksTrackSetEx", api::ksTrackSetEx},
    {"ksTrackPlay", api::ksTrackPlay},
    {"ksTrackStop", api::ksTrackStop},
    {"ksTrackFadeOut", api::ksTrackFadeOut},
    {"ksPlaylistClear", api::ksPlaylistClear},
    {"ksPlaylistPrevious", api::ksPlaylistPrevious},
    {"ksPlaylistNext", api::ksPlaylistNext},
    {"ksPlaylistStart", api::ksPlaylistStart},
    {"ksPlaylistFirst", api::ksPlaylistFirst},
    {"ksPlaylistLast", api::ksPlaylistLast},
    {"ksPlaylistStop", api::ksPlaylistStop},
    {"ksPlaylistQueue", api::ksPlaylistQueue},
    {"ksMusicPlay", api::ksMusicPlay},
    {"ksMusicStop", api::ksMusicStop},
    {"ksMusicFadeIn", api::ksMusicFadeIn},
    {"ksMusicFadeOut", api::ksMusicFadeOut},

    // Engine extensions for tours and tests: capture the next presented
    // frame; face the camera to a side of the node at once.
    {"ksScreenshot", api::ksScreenshot},
    {"ksCamera", api::ksCamera},
};

}  // namespace

const ApiFunction* ApiTable(std::size_t& count) {
  count = std::size(kApiTable);
  return kApiTable;
}

void RegisterApi(lua_State* L) {
  for (const ApiFunction& entry : kApiTable) lua_register(L, entry.name, entry.function);
}

}  // namespace kestrum
