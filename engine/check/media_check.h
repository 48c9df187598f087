// Checks the media a game names, looked up as the game looks them up (the
// archive named by RESOURCE inside PATH, or loose files under PATH; the
// subtitles in the game folder itself) and decoded with the engine's own
// decoders, without a window or a sound device: pictures within the size
// of the slot they go to, a node face's or zoom picture's mask when one
// exists (masks are optional), Ogg Vorbis sounds that open with one or two
// channels, cutscenes whose headers the player accepts, subtitles that
// read without malformed cues. Each file is checked once per use.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/check/argument_rules.h"
#include "engine/render/jpeg.h"

namespace kestrum {

class MediaChecker {
 public:
  MediaChecker();
  ~MediaChecker();

  // What is wrong with the file for that use, one message per fault; empty
  // when it is fine (and for uses that are no media).
  const std::vector<std::string>& Check(Use use, const std::string& name);

  // An archive was to be used but serves nothing (missing, damaged or
  // empty): then "not in the archive" is said once, not for every file.
  static bool ArchiveUnusable();
  static std::string ArchiveDescription();

 private:
  std::vector<std::string> CheckPicture(Use use, const std::string& name);
  std::vector<std::string> CheckSound(const std::string& name);
  std::vector<std::string> CheckCutscene(const std::string& name);
  std::vector<std::string> CheckSubtitles(const std::string& name);

  std::map<std::pair<Use, std::string>, std::vector<std::string>> checked_;
  std::unique_ptr<unsigned char[]> jpeg_pixels_;
  JpegBuffer jpeg_buffer_;
};

// The words a message uses for the use: "node face", "sound", ...
const char* UseWords(Use use);

}  // namespace kestrum
