/*
 * Checks one named media file for one use and keeps the answer. Check dispatches by use to a
 * picture, sound, cutscene or subtitle check and caches each result by use and name. Files are
 * fetched with LoadResource and sizes read from the TGA or JPEG header. Decoding runs through the
 * engine's decoders while a LogCapture collects what they log, from which Reason takes the
 * message. A missing file is reported only when the archive is usable, since an unusable archive
 * is reported once elsewhere.
 */
#include "engine/check/media_check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/memory_stream.h"
#include "engine/base/settings.h"
#include "engine/check/call_log.h"
#include "engine/render/jpeg.h"
#include "engine/render/texture_sets.h"
#include "engine/render/textures.h"
#include "engine/ui/subtitle_file.h"
#include "engine/video/cutscene_decoder.h"
#include "resource/lookup.h"

namespace kestrum {

namespace {

// The side of the slot a picture of that use goes to.
int SlotSide(Use use) {
  // A side of 0 marks a use that is no picture, which IsPicture relies on.
  const Settings& s = GetSettings();
  switch (use) {
    case Use::FacePicture: return s.face_size;
    case Use::ZoomPicture:
    case Use::OverlayPicture:
    case Use::LogoPicture: return s.image_size;
    case Use::ItemIcon: return s.small_size;
    case Use::CursorPicture: return s.cursor_size;
    case Use::FontPicture:
    case Use::MenuPicture: return 512;
    case Use::MenuSmallPicture: return 128;
    default: return 0;
  }
}

bool IsPicture(Use use) { return SlotSide(use) > 0; }

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// The path a loose file is read from, for messages.
std::string MediaPath(const std::string& name) {
  std::string path = GetSettings().path + name;
  // Backslashes become slashes only in the message.
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string Missing(const std::string& what, const std::string& name) {
  if (ArchiveInUse()) return what + " is missing: it is not in the archive " + MediaChecker::ArchiveDescription();
  return what + " is missing: there is no file " + MediaPath(name);
}

// Width and height from a picture's header; false when they cannot be read.
bool PictureSize(const std::vector<unsigned char>& b, std::int32_t type, int& width, int& height) {
  if (type == MEDIA_TGA) {
    if (b.size() < 18) return false;
    // The TGA header is 18 bytes; width and height are little-endian at bytes 12–13 and 14–15.
    width = b[12] | b[13] << 8;
    height = b[14] | b[15] << 8;
    return true;
  }
  if (type != MEDIA_JPEG || b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
  // The markers up to the first frame header, which holds the size.
  std::size_t i = 2;
  while (i + 9 < b.size()) {
    if (b[i] != 0xFF) return false;
    const unsigned char marker = b[i + 1];
    const std::size_t length = std::size_t(b[i + 2]) << 8 | b[i + 3];
    // Start-of-frame markers are C0–CF except C4, C8 and CC, which are not frame headers.
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      // For example, FF C0 00 11 08 01 E0 02 80 at i gives a height of 0x01E0 = 480 and a width of
      // 0x0280 = 640.
      height = b[i + 5] << 8 | b[i + 6];
      width = b[i + 7] << 8 | b[i + 8];
      return true;
    }
    i += 2 + length;
  }
  return false;
}

// The decoder's or player's complaint without its "ERROR | What : " head.
std::string Reason(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // The first line that starts with ERROR or WARNING, or mentions JPEG, is taken, so "ERROR |
    // Decoder : bad data" gives "bad data". With no such line the first captured line is used, and
    // with no lines the reason is empty.
    if (line.compare(0, 5, "ERROR") != 0 && line.compare(0, 7, "WARNING") != 0 && line.find("JPEG") == std::string::npos)
      continue;
    const std::size_t colon = line.find(" : ");
    return colon == std::string::npos ? line : line.substr(colon + 3);
  }
  return lines.empty() ? std::string() : lines.front();
}

}  // namespace

const char* UseWords(Use use) {
  switch (use) {
    case Use::FacePicture: return "node face";
    case Use::ZoomPicture: return "zoom picture";
    case Use::OverlayPicture: return "overlay picture";
    case Use::ItemIcon: return "item icon";
    case Use::CursorPicture: return "cursor";
    case Use::FontPicture: return "font";
    case Use::MenuPicture:
    case Use::MenuSmallPicture: return "menu picture";
    case Use::LogoPicture: return "logo";
    case Use::Sound: return "sound";
    case Use::Cutscene: return "cutscene";
    case Use::Subtitles: return "subtitles";
    case Use::Handler: return "handler";
    case Use::Entity: return "entity";
  }
  return "file";
}

MediaChecker::MediaChecker()
    : jpeg_pixels_(new unsigned char[kJpegScratchSize]), jpeg_buffer_{jpeg_pixels_.get(), kJpegScratchSize, 3} {}
MediaChecker::~MediaChecker() = default;

bool MediaChecker::ArchiveUnusable() { return ArchiveInUse() && ArchiveEntryCount() == 0; }

std::string MediaChecker::ArchiveDescription() { return MediaPath(GetSettings().resource); }

const std::vector<std::string>& MediaChecker::Check(Use use, const std::string& name) {
  // The results live in a std::map, whose nodes do not move, so a returned reference stays valid
  // as more files are checked. A use that is no media caches an empty list.
  const auto key = std::make_pair(use, name);
  auto found = checked_.find(key);
  if (found != checked_.end()) return found->second;
  std::vector<std::string> problems;
  if (IsPicture(use))
    problems = CheckPicture(use, name);
  else if (use == Use::Sound)
    problems = CheckSound(name);
  else if (use == Use::Cutscene)
    problems = CheckCutscene(name);
  else if (use == Use::Subtitles)
    problems = CheckSubtitles(name);
  return checked_[key] = std::move(problems);
}

std::vector<std::string> MediaChecker::CheckPicture(Use use, const std::string& name) {
  const std::string what = std::string(UseWords(use)) + " " + Quoted(name);
  std::vector<std::string> problems;
  std::vector<unsigned char> bytes;
  std::int32_t type = MEDIA_NONE;
  if (!LoadResource(name.c_str(), &bytes, &type)) {
    // A plain black view needs no file, nor does the engine's own font,
    // which the journal names to write with it.
    const bool black = name == "black.jpg" && (use == Use::FacePicture || use == Use::ZoomPicture);
    const bool engine_font = name == "font_def.tga" && use == Use::FontPicture;
    if (!black && !engine_font && !ArchiveUnusable()) problems.push_back(Missing(what, name));
    return problems;
  }
  const int side = SlotSide(use);
  const bool menu = use == Use::MenuPicture || use == Use::MenuSmallPicture;
  int width = 0, height = 0;
  // Only the first fault found is reported: type, then menu format, then size. A picture whose
  // header size cannot be read still goes on to the decode.
  if (type != MEDIA_JPEG && type != MEDIA_TGA) {
    problems.push_back(what + " is neither a JPEG nor a TGA picture");
  } else if (menu && type != MEDIA_TGA) {
    problems.push_back(what + " is not a TGA picture; menu pictures must be");
  } else if (PictureSize(bytes, type, width, height) && (width > side || height > side)) {
    problems.push_back(what + " is " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels, larger than its slot (" + std::to_string(side) + ")");
  } else {
    TextureSlot target{};
    // The slot is square, its side that of the use, for example face_size for a node face.
    target.width = target.height = target.textureSize = side;
    // The capture keeps the decoder's log lines from becoming the running call's complaints, and
    // gives Reason something to read when the picture brings no message of its own.
    LogCapture capture;
    DecodedPicture picture = DecodePicture(target, bytes.data(), bytes.size(), type, jpeg_buffer_);
    // The decode is only a test, so a decoded TGA's pixels are released at once.
    if (picture.decoded && type == MEDIA_TGA) delete[] picture.image.pixels;
    if (!picture.decoded) {
      const std::string reason = Reason(picture.message.empty() ? capture.lines() : std::vector{picture.message});
      problems.push_back(what + " cannot be decoded" + (reason.empty() ? "" : " (" + reason + ")"));
    }
  }
  // Only node faces and zoom pictures have masks.
  if (use != Use::FacePicture && use != Use::ZoomPicture) return problems;
  // The mask beside it is optional; one that exists must load.
  char mask[kNameSize];
  MaskName(name.c_str(), mask, sizeof mask);
  std::vector<unsigned char> mask_bytes;
  std::int32_t mask_type = MEDIA_NONE;
  if (!LoadResource(mask, &mask_bytes, &mask_type)) return problems;
  const int mask_side = GetSettings().mask_size;
  TextureSlot target{};
  target.width = target.height = target.textureSize = mask_side;
  // A mask is decoded as TGA whatever type the lookup reported. Its size is read only after a
  // failed decode, to say why it failed.
  DecodedPicture picture = DecodePicture(target, mask_bytes.data(), mask_bytes.size(), MEDIA_TGA, jpeg_buffer_);
  if (picture.decoded) {
    delete[] picture.image.pixels;
  } else if (PictureSize(mask_bytes, MEDIA_TGA, width, height) && (width > mask_side || height > mask_side)) {
    problems.push_back("mask " + Quoted(mask) + " of " + what + " is " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels, larger than its slot (" + std::to_string(mask_side) + ")");
  } else {
    problems.push_back("mask " + Quoted(mask) + " of " + what + " cannot be decoded as a TGA picture");
  }
  return problems;
}

std::vector<std::string> MediaChecker::CheckSound(const std::string& name) {
  const std::string what = "sound " + Quoted(name);
  std::vector<unsigned char> bytes;
  if (!LoadResource(name.c_str(), &bytes)) {
    if (ArchiveUnusable()) return {};
    return {Missing(what, name)};
  }
  MemoryStream stream{bytes.data(), std::int64_t(bytes.size()), 0};
  OggVorbis_File file;
  // The Vorbis file reads the bytes through the memory stream, so bytes must stay alive until
  // ov_clear.
  if (ov_open_callbacks(&stream, &file, nullptr, 0, MemoryStreamCallbacks()) != 0)
    return {what + " is not an Ogg Vorbis file"};
  const vorbis_info* info = ov_info(&file, -1);
  // Missing info gives 0 channels, which is reported like any count other than 1 or 2.
  const int channels = info != nullptr ? info->channels : 0;
  ov_clear(&file);
  if (channels != 1 && channels != 2)
    return {what + " has " + std::to_string(channels) + " channels; only mono and stereo play"};
  return {};
}

std::vector<std::string> MediaChecker::CheckCutscene(const std::string& name) {
  const std::string what = "cutscene " + Quoted(name);
  std::vector<unsigned char> bytes;
  if (!LoadResource(name.c_str(), &bytes)) {
    if (ArchiveUnusable()) return {};
    return {Missing(what, name)};
  }
  LogCapture capture;
  CutsceneDecoder decoder;
  // Open receives the image_size setting; when it fails, the reason is taken from what it logged.
  if (decoder.Open(std::move(bytes), name, GetSettings().image_size)) return {};
  const std::string reason = Reason(capture.lines());
  return {what + " cannot play" + (reason.empty() ? "" : ": " + reason)};
}

std::vector<std::string> MediaChecker::CheckSubtitles(const std::string& name) {
  const std::string what = "subtitles " + Quoted(name);
  // Read from the game folder itself, as ksLoadSubtitle reads them.
  std::string path = name;
  std::replace(path.begin(), path.end(), '\\', '/');
  std::ifstream file(path, std::ios::binary);
  if (!file) return {what + " are missing: there is no file " + path + " in the game folder"};
  std::stringstream text;
  text << file.rdbuf();
  LogCapture capture;
  const std::vector<SubtitleCue> cues = ParseSubtitles(text.str(), name.c_str());
  std::vector<std::string> problems;
  // Every line the parser logs becomes a problem, with its head up to " : " cut off.
  for (const std::string& line : capture.lines()) {
    const std::size_t colon = line.find(" : ");
    problems.push_back(what + ": " + (colon == std::string::npos ? line : line.substr(colon + 3)));
  }
  // A file that yields no cues, an empty one included, adds "hold no cue" after any parse
  // messages.
  if (cues.empty()) problems.push_back(what + " hold no cue");
  return problems;
}

}  // namespace kestrum
