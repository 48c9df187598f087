/*
 * Decides which arguments of a written script call name a checkable picture, sound, cutscene,
 * subtitles, handler or entity, using a table of rows keyed by function name and argument
 * position. Some rows carry a predicate that looks at another argument of the same call, so one
 * slot can mean different uses depending on a code passed beside it. NamedArguments walks every
 * row for the call's function and returns the ones whose argument is a non-empty literal string
 * and whose predicate accepts the call, as pairs pointing into the static table and into the call.
 * EntityKind then resolves the kind an Entity row refers to.
 */
#include "engine/check/argument_rules.h"

#include <cstring>

#include "engine/world/world.h"

namespace kestrum {

namespace {

// An argument whose value is not known from the source reads as -1, so FaceCode's range of 1 to 6
// and the literal keys below reject it.
int Number(const LiteralCall& call, int index) {
  const LiteralArg& arg = call.Arg(index);
  return arg.kind == LiteralArg::Unknown ? -1 : arg.number;
}

// Example: a ksTexture call with argument 1 equal to 3 makes argument 2 a face picture; 0 or 7
// does not.
bool FaceCode(const LiteralCall& c) { return Number(c, 1) >= 1 && Number(c, 1) <= 6; }
bool ZoomCode(const LiteralCall& c) { return Number(c, 1) == ZOOM; }
bool OverlayCode(const LiteralCall& c) { return Number(c, 1) == OVERLAY; }
bool SoundCode(const LiteralCall& c) {
  const int code = Number(c, 1);
  return code == 40 || code == ZOOM_OUT || code == ZOOM_BACK || code == ZOOM;
}
bool ClickVoice(const LiteralCall& c) { return Number(c, 1) == SHOW_TEXT_VOICE; }
bool ClickCall(const LiteralCall& c) { return Number(c, 1) == CALL_FUNCTION; }
// These read argument 2, since argument 1 of ksReaction and ksInventoryReaction names the item
// itself.
bool ReactionVoice(const LiteralCall& c) { return Number(c, 2) == SHOW_TEXT_VOICE; }
bool ReactionCall(const LiteralCall& c) { return Number(c, 2) == CALL_FUNCTION; }
// 1028 matches SET_LOGO, so only ksSet calls that set the logo treat their argument 2 as a
// picture.
bool LogoKey(const LiteralCall& c) { return Number(c, 1) == 1028; }
bool QuitHandlerKey(const LiteralCall& c) { return Number(c, 1) == 3006; }
bool MenuBackgroundKey(const LiteralCall& c) { return Number(c, 1) == 3008; }
bool MenuMusicKey(const LiteralCall& c) { return Number(c, 1) == 3012; }

// Rows may share a function and argument; their predicates choose the use, and every row that
// accepts the call is returned. Rows without a kind leave 0, so EntityKind takes the kind from
// argument 1.
const ArgumentRule kRules[] = {
    // World building.
    {"ksTexture", 2, Use::FacePicture, FaceCode},
    {"ksTexture", 2, Use::ZoomPicture, ZoomCode},
    {"ksTextureUpdate", 2, Use::FacePicture, FaceCode},
    {"ksTextureUpdate", 2, Use::ZoomPicture, ZoomCode},
    {"ksTextureUpdate", 2, Use::OverlayPicture, OverlayCode},
    {"ksOverlay", 1, Use::OverlayPicture},
    {"ksOverlay", 2, Use::Sound},
    {"ksOverlay", 3, Use::Sound},
    {"ksAudio", 2, Use::Sound, SoundCode},
    {"ksFootstep", 1, Use::Sound},
    {"ksBind", 2, Use::Entity},
    {"ksSetLastVisited", 1, Use::Entity, nullptr, NODE},
    // Objects, rooms and handlers.
    {"ksOnClick", 2, Use::Handler, ClickCall},
    {"ksOnClick", 3, Use::Sound, ClickVoice},
    {"ksReaction", 1, Use::Entity, nullptr, ITEM},
    {"ksReaction", 3, Use::Handler, ReactionCall},
    {"ksReaction", 4, Use::Sound, ReactionVoice},
    {"ksOnEnter", 1, Use::Handler},
    {"ksOnExit", 1, Use::Handler},
    // Navigation.
    {"ksSwitch", 2, Use::Entity},
    // Inventory.
    {"ksInventorySet", 1, Use::ItemIcon},
    {"ksInventorySet", 4, Use::Sound},
    {"ksInventoryReaction", 1, Use::Entity, nullptr, ITEM},
    {"ksInventoryReaction", 3, Use::Handler, ReactionCall},
    {"ksInventoryReaction", 4, Use::Sound, ReactionVoice},
    // Lines, choices and timers.
    {"ksScriptAdd", 1, Use::Sound},
    {"ksScriptGo", 1, Use::Entity, nullptr, SCRIPT},
    {"ksChoiceAdd", 2, Use::Handler},
    {"ksChoiceGo", 1, Use::Entity, nullptr, CHOICE},
    {"ksTimerCreate", 3, Use::Handler},
    {"ksTimerCreateGlobal", 3, Use::Handler},
    // Flow, settings, text and cursors.
    {"ksCutscene", 1, Use::Cutscene},
    {"ksSet", 2, Use::LogoPicture, LogoKey},
    {"ksFont", 1, Use::FontPicture},
    {"ksCursor", 2, Use::CursorPicture},
    // Menus, journal and subtitles.
    {"ksMenuSet", 1, Use::MenuPicture},
    {"ksMenuSet", 2, Use::MenuSmallPicture},
    {"ksMenuSet", 3, Use::MenuSmallPicture},
    {"ksMenuSet", 4, Use::MenuSmallPicture},
    {"ksMenuSet", 5, Use::MenuSmallPicture},
    {"ksMenuSet", 6, Use::MenuSmallPicture},
    {"ksMenuSet", 7, Use::MenuSmallPicture},
    {"ksMenuSet", 8, Use::Handler},
    {"ksMenuSet", 9, Use::Handler},
    {"ksMenuSetEx", 2, Use::Handler, QuitHandlerKey},
    {"ksMenuSetEx", 2, Use::LogoPicture, MenuBackgroundKey},  // the same slot, 29
    {"ksMenuSetEx", 2, Use::Sound, MenuMusicKey},
    {"ksJournalSet", 2, Use::FontPicture},
    {"ksJournalSet", 3, Use::Sound},
    {"ksJournalSet", 4, Use::Sound},
    {"ksJournalSet", 5, Use::Sound},
    {"ksLoadSubtitle", 1, Use::Subtitles},
    // Audio.
    {"ksFXPlay", 1, Use::Sound},
    {"ksFXPlayEx", 2, Use::Sound},
    {"ksTrackSet", 1, Use::Sound},
    {"ksTrackSet3D", 1, Use::Sound},
    {"ksTrackSet3D", 2, Use::Sound},
    {"ksTrackSet3D", 3, Use::Sound},
    {"ksTrackPlay", 1, Use::Entity, nullptr, TRACK},
    {"ksPlaylistQueue", 1, Use::Entity, nullptr, TRACK},
};

}  // namespace

std::vector<NamedArgument> NamedArguments(const LiteralCall& call) {
  std::vector<NamedArgument> named;
  for (const ArgumentRule& rule : kRules) {
    if (call.function != rule.function) continue;
    const LiteralArg& argument = call.Arg(rule.argument);
    // Only names written out can be checked; an empty one names nothing.
    if (argument.kind != LiteralArg::String || argument.text.empty()) continue;
    // The predicate is consulted only after the argument has passed the literal-string test.
    if (rule.applies != nullptr && !rule.applies(call)) continue;
    // The rule pointer stays valid as kRules is static; the argument pointer lives only as long as
    // the call passed in.
    named.push_back({&rule, &argument});
  }
  return named;
}

int EntityKind(const ArgumentRule& rule, const LiteralCall& call) {
  // Example: a ksBind row has kind 0, so argument 1 supplies it; a ksReaction row fixes ITEM. An
  // unknown argument 1 gives -1, which IsKind rejects, so the result is 0.
  const int kind = rule.kind != 0 ? rule.kind : Number(call, 1);
  return IsKind(kind) ? kind : 0;
}

}  // namespace kestrum
