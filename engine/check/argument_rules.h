// Which arguments of which script functions name something the checker can
// verify: a medium (picture, sound, cutscene, subtitles), a handler (a
// global function called later) or an entity. One table serves the calls
// the script made and the calls written in its handlers; a family of
// functions that stores new media or handlers adds its rows here.
#pragma once

#include <vector>

#include "engine/check/source_scan.h"

namespace kestrum {

enum class Use {
  FacePicture,       // a node face (JPEG), with its mask when one exists
  ZoomPicture,       // a zoom picture, with its mask when one exists
  OverlayPicture,
  ItemIcon,
  CursorPicture,
  FontPicture,
  MenuPicture,       // the menu's large picture (slot 38)
  MenuSmallPicture,  // its six small ones (slots 39 to 44)
  LogoPicture,
  Sound,
  Cutscene,
  Subtitles,
  Handler,
  Entity,  // the name of an entity of `kind`
};

struct ArgumentRule {
  const char* function;
  int argument;  // from 1
  Use use;
  // Whether the row applies to this call (by its other arguments); null
  // for always.
  bool (*applies)(const LiteralCall& call) = nullptr;
  // For Use::Entity: the kind, or 0 when argument 1 gives it.
  int kind = 0;
};

// The rows that apply to a call, with the argument each names.
struct NamedArgument {
  const ArgumentRule* rule;
  const LiteralArg* argument;
};
std::vector<NamedArgument> NamedArguments(const LiteralCall& call);
// The arguments point into the call, so a temporary call would leave them
// dangling.
std::vector<NamedArgument> NamedArguments(LiteralCall&& call) = delete;

// The kind an Entity row names for this call; 0 when it is unknown or no
// kind.
int EntityKind(const ArgumentRule& rule, const LiteralCall& call);

}  // namespace kestrum
