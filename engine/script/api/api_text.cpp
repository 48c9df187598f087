// Script functions of text, cursor and hints: feedback texts, the font, the
// cursor images, the tutorial hints and the ambience of the light and the
// sky.
#include "engine/render/ambience.h"
#include "engine/render/cursors.h"
#include "engine/render/feedback_text.h"
#include "engine/render/font.h"
#include "engine/script/api/api.h"
#include "engine/script/api/args.h"
#include "engine/ui/hints.h"

namespace kestrum {

namespace {

int ksFeedback(lua_State* L) {
  ShowFeedback(ArgString(L, 1));
  return 0;
}

int ksFeedbackEx(lua_State* L) {
  ShowFeedbackVoice(ArgString(L, 1), ArgString(L, 2));
  return 0;
}

int ksFont(lua_State* L) {
  SetFont(ArgString(L, 1));
  return 0;
}

int ksCursor(lua_State* L) {
  LoadCursor(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

// ksSetAmbience (key, value, third): the third argument is not used.
int ksSetAmbience(lua_State* L) {
  ApplyAmbience(ArgInt(L, 1), ArgInt(L, 2));
  return 0;
}

int ksHints(lua_State* L) {
  HintEvent(ArgInt(L, 1));
  return 0;
}

int ksHintsSet(lua_State* L) {
  SetHint(ArgInt(L, 1), ArgString(L, 2));
  return 0;
}

const ApiFunction kFunctions[] = {
    {"ksFeedback", ksFeedback}, {"ksFeedbackEx", ksFeedbackEx}, {"ksFont", ksFont},
    {"ksCursor", ksCursor},     {"ksHints", ksHints},           {"ksHintsSet", ksHintsSet},
    {"ksSetAmbience", ksSetAmbience},
};

}  // namespace

extern const ApiFamily kTextApi = kFunctions;

}  // namespace kestrum
