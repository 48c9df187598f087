#include "engine/script/api.h"

#include <iterator>

// Each family's adapters live in api_<family>.cpp; every adapter reads its
// arguments and calls one engine operation.
namespace kestrum::api {
// World building

// Objects, rooms and handlers
int ksEnable(lua_State* L);
int ksDisable(lua_State* L);

// Navigation and view

// Inventory

// Scripted lines and choices

// Timers

// Flow control

// Engine lifecycle and settings
int ksInit(lua_State* L);
int ksRun(lua_State* L);
int ksTerminate(lua_State* L);
int ksScreenshot(lua_State* L);
int ksLoadSettings(lua_State* L);
int ksSet(lua_State* L);
int ksGet(lua_State* L);

// Text, cursor and hints

// Menus, journal and subtitles

// Audio
int ksFXPlay(lua_State* L);
int ksFXPlayEx(lua_State* L);
int ksFXSet(lua_State* L);
int ksFXStop(lua_State* L);
int ksTrackStop(lua_State* L);
int ksTrackFadeOut(lua_State* L);
int ksPlaylistClear(lua_State* L);
int ksPlaylistPrevious(lua_State* L);
int ksPlaylistNext(lua_State* L);
int ksPlaylistStart(lua_State* L);
int ksPlaylistFirst(lua_State* L);
int ksPlaylistLast(lua_State* L);
int ksPlaylistStop(lua_State* L);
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

    // Objects, rooms and handlers
    {"ksEnable", api::ksEnable},
    {"ksDisable", api::ksDisable},

    // Navigation and view

    // Inventory

    // Scripted lines and choices

    // Timers

    // Flow control

    // Engine lifecycle and settings
    {"ksInit", api::ksInit},
    {"ksRun", api::ksRun},
    {"ksTerminate", api::ksTerminate},
    // Engine extension: captures the next presented frame.
    {"ksScreenshot", api::ksScreenshot},
    {"ksLoadSettings", api::ksLoadSettings},
    {"ksSet", api::ksSet},
    {"ksGet", api::ksGet},

    // Text, cursor and hints

    // Menus, journal and subtitles

    // Audio
    {"ksFXPlay", api::ksFXPlay},
    {"ksFXPlayEx", api::ksFXPlayEx},
    {"ksFXSet", api::ksFXSet},
    {"ksFXStop", api::ksFXStop},
    {"ksTrackStop", api::ksTrackStop},
    {"ksTrackFadeOut", api::ksTrackFadeOut},
    {"ksPlaylistClear", api::ksPlaylistClear},
    {"ksPlaylistPrevious", api::ksPlaylistPrevious},
    {"ksPlaylistNext", api::ksPlaylistNext},
    {"ksPlaylistStart", api::ksPlaylistStart},
    {"ksPlaylistFirst", api::ksPlaylistFirst},
    {"ksPlaylistLast", api::ksPlaylistLast},
    {"ksPlaylistStop", api::ksPlaylistStop},
    {"ksMusicPlay", api::ksMusicPlay},
    {"ksMusicStop", api::ksMusicStop},
    {"ksMusicFadeIn", api::ksMusicFadeIn},
    {"ksMusicFadeOut", api::ksMusicFadeOut},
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
