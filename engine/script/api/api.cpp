// Joins the family tables. Registration follows the order of kFamilies, then
// each family's own order; a new family file adds its table here.
#include "engine/script/api/api.h"

namespace kestrum {

// Defined by the family files, named after their sections.
extern const ApiFamily kWorldBuildingApi;     // api_world.cpp
extern const ApiFamily kObjectsApi;           // api_objects.cpp
extern const ApiFamily kNavigationApi;        // api_navigation.cpp
extern const ApiFamily kInventoryApi;         // api_inventory.cpp
extern const ApiFamily kLinesApi;             // api_lines.cpp
extern const ApiFamily kTimersApi;            // api_timers.cpp
extern const ApiFamily kFlowApi;              // api_flow.cpp
extern const ApiFamily kLifecycleApi;         // api_lifecycle.cpp
extern const ApiFamily kTextApi;              // api_text.cpp
extern const ApiFamily kMenusApi;             // api_menus.cpp
extern const ApiFamily kAudioApi;             // api_audio.cpp
extern const ApiFamily kExtensionsApi;        // api_extensions.cpp

namespace {

const ApiFamily* const kFamilies[] = {
    &kWorldBuildingApi,  // world building
    &kObjectsApi,        // objects, rooms and handlers
    &kNavigationApi,     // navigation and view
    &kInventoryApi,      // inventory
    &kLinesApi,          // scripted lines and choices
    &kTimersApi,         // timers
    &kFlowApi,           // flow control
    &kLifecycleApi,      // engine lifecycle and settings
    &kTextApi,           // text, cursor and hints
    &kMenusApi,          // menus, journal and subtitles
    &kAudioApi,          // audio
    &kExtensionsApi,     // the engine's own extensions, last
};

}  // namespace

void RegisterApi(lua_State* L) {
  for (const ApiFamily* family : kFamilies)
    for (const ApiFunction& entry : *family) lua_register(L, entry.name, entry.function);
}

std::vector<ApiFunction> ApiFunctions() {
  std::vector<ApiFunction> functions;
  for (const ApiFamily* family : kFamilies) functions.insert(functions.end(), family->begin(), family->end());
  return functions;
}

}  // namespace kestrum
