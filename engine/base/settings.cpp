/*
 * Holds the process's one Settings record and every way it changes: defaults, the kestrum.cfg
 * token file read through a key table, the script's integer, text and switch setters, and the
 * saved-game image in SyncSettings. Integer fields are written with relaxed atomic stores, so a
 * thread reading them through SharedSetting sees whole values. Float and text fields are written
 * plainly. ReadSettingsText overwrites only the keys it finds, so values applied earlier by
 * ApplySettingsDefaults stand for every other key.
 */
#include "engine/base/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/byte_stream.h"
#include "engine/base/log.h"
#include "engine/base/text.h"

namespace kestrum {

namespace {

// Written by the main thread; the audio and playlist threads read their few
// fields through SharedSetting, and integer writes are atomic for them.
Settings g_settings;

// Relaxed ordering gives atomicity only; no other field's write is ordered by it.
void Store(std::int32_t& field, std::int32_t value) {
  std::atomic_ref<std::int32_t>(field).store(value, std::memory_order_relaxed);
}

// --- kestrum.cfg -----------------------------------------------------------

enum class KeyKind { Integer, Text, Path };

// An integer key uses the member pointer. A text or path key uses an offset and size into Settings
// instead, since char arrays of different sizes cannot share one member-pointer type.
struct FileKey {
  const char* name;
  KeyKind kind;
  std::int32_t Settings::*integer;
  std::size_t text_offset;
  std::size_t text_size;
};

#define KS_INT_KEY(key, field) {key, KeyKind::Integer, &Settings::field, 0, 0}
#define KS_TEXT_KEY(key, kind, field) \
  {key, kind, nullptr, offsetof(Settings, field), sizeof(Settings::field)}

// The scan uses the first entry whose name matches the token exactly, case included.
const FileKey kFileKeys[] = {
    KS_TEXT_KEY("SCRIPT", KeyKind::Text, script),
    KS_TEXT_KEY("RESOURCE", KeyKind::Text, resource),
    KS_TEXT_KEY("PATH", KeyKind::Path, path),
    KS_INT_KEY("WIDTH", width),
    KS_INT_KEY("HEIGHT", height),
    KS_INT_KEY("DEPTH", depth),
    KS_INT_KEY("QUALITY", quality),
    KS_INT_KEY("FULLSCREEN", fullscreen),
    KS_INT_KEY("SURROUND", surround),
    KS_INT_KEY("LOG", log),
    KS_INT_KEY("VSYNC", vsync),
    KS_INT_KEY("RATE", rate),
    KS_INT_KEY("AUDIO_DEVICE", audio_device),
    KS_INT_KEY("BUFFER_SIZE", buffer_size),
    KS_INT_KEY("NUM_BUFFERS", num_buffers),
    KS_INT_KEY("DEBUG", debug),
    KS_TEXT_KEY("LANGUAGE", KeyKind::Text, language),
};

#undef KS_INT_KEY
#undef KS_TEXT_KEY

// Turns a stored offset back into the field inside g_settings.
char* TextField(std::size_t offset) { return reinterpret_cast<char*>(&g_settings) + offset; }

// The file is a plain stream of whitespace-separated tokens, read the way a
// "%s" then "%d" scanner reads it: a number takes only its leading digits and
// the rest of its token is read as the next key.
class TokenStream {
 public:
  explicit TokenStream(std::string text) : text_(std::move(text)) {}

  // Returns false only when nothing but whitespace is left.
  bool NextToken(std::string& token) {
    SkipSpace();
    if (pos_ >= text_.size()) return false;
    std::size_t start = pos_;
    while (pos_ < text_.size() && !IsSpace(text_[pos_])) ++pos_;
    token.assign(text_, start, pos_ - start);
    return true;
  }

  // Reads a decimal integer with optional sign; on failure nothing is consumed
  // and the token is left to be read as the next key. Values beyond 32 bits
  // saturate.
  bool NextInteger(std::int32_t& value) {
    SkipSpace();
    std::size_t p = pos_;
    bool negative = false;
    // A sign with no digit after it fails, and the sign stays in place for the next key token.
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    if (p >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[p]))) return false;
    long long magnitude = 0;
    while (p < text_.size() && std::isdigit(static_cast<unsigned char>(text_[p]))) {
      // Growth stops once the magnitude passes INT_MAX + 1, so a long run of digits cannot
      // overflow. For example, 99999999999 saturates to INT_MAX, while -2147483648 reads exactly
      // as INT_MIN.
      if (magnitude <= INT_MAX + 1LL) magnitude = magnitude * 10 + (text_[p] - '0');
      ++p;
    }
    long long signed_value = negative ? -magnitude : magnitude;
    if (signed_value > INT_MAX) signed_value = INT_MAX;
    if (signed_value < INT_MIN) signed_value = INT_MIN;
    value = static_cast<std::int32_t>(signed_value);
    // Only the sign and digits are consumed: in "12abc", the "abc" becomes the next key token.
    pos_ = p;
    return true;
  }

 private:
  // A NUL byte separates tokens too: a token holding one would be stored
  // cut short, an empty script or language that no file could express.
  static bool IsSpace(char c) {
    // The cast keeps bytes above 127 from reaching isspace as negative values.
    return c == '\0' || std::isspace(static_cast<unsigned char>(c)) != 0;
  }
  void SkipSpace() {
    while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
  }

  std::string text_;
  std::size_t pos_ = 0;
};

// A configuration is a few hundred bytes. Only a regular file is read (a
// device or a pipe could block or never end), and a huge one is not read.
constexpr std::size_t kLargestSettingsFile = 1 << 20;

bool ReadWholeFile(const char* file_name, std::string& text) {
  struct stat info;
  // Checking with stat before fopen rejects directories, devices and pipes.
  if (stat(file_name, &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::FILE* file = std::fopen(file_name, "rb");
  if (file == nullptr) return false;
  char chunk[4096];
  std::size_t n;
  // The loop stops once the text passes the limit, so at most one chunk beyond it is read before
  // the size check.
  while (text.size() <= kLargestSettingsFile && (n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    text.append(chunk, n);
  std::fclose(file);
  if (text.size() > kLargestSettingsFile) {
    Log(LOG_MAIN, "WARNING | LoadSettings : %s is larger than %zu bytes, not read", file_name,
        kLargestSettingsFile);
    // Clearing the text makes an oversized file act as if it were absent.
    text.clear();
    return false;
  }
  return true;
}

// Preset codes map to the three given values, and any other number is kept as it is: Ladder(40,
// 25, 50, 75) gives 40.
std::int32_t Ladder(std::int32_t value, std::int32_t low, std::int32_t medium, std::int32_t high) {
  switch (value) {
    case PRESET_LOW: return low;
    case PRESET_MEDIUM: return medium;
    case PRESET_HIGH: return high;
    default: return value;
  }
}

struct SwitchEntry {
  int id;
  std::int32_t Settings::*field;
};

// SetSwitch scans this table; an id missing from it is reported as unknown.
const SwitchEntry kSwitches[] = {
    {SET_BUSY_CURSOR, &Settings::busy_cursor},
    {SET_LOG, &Settings::log},
    {SET_FULLSCREEN, &Settings::fullscreen},
    {SET_USE_ARCHIVE, &Settings::use_archive},
    {SET_HOT_SPOT_DISPLAY, &Settings::hot_spot_display},
    {SET_SURROUND, &Settings::surround},
    {SET_START_WITH_MENU, &Settings::start_with_menu},
    {SET_HINTS, &Settings::hints},
    {SET_SKY_EFFECT, &Settings::sky_effect},
    {SET_NIGHT_TINT, &Settings::night_tint},
    {SET_RAIN_EFFECT, &Settings::rain_effect},
    {SET_OVERCAST_EFFECT, &Settings::overcast_effect},
    {SET_SWITCH_1034, &Settings::switch_1034},
    {SET_SWITCH_1035, &Settings::switch_1035},
    {SET_FLICKER, &Settings::flicker},
    {SET_FLICKER_VARIANT, &Settings::flicker_variant},
    {SET_DEBUG, &Settings::debug},
};

}  // namespace

const Settings& GetSettings() { return g_settings; }

void ApplySettingsDefaults() {
  // Starting from a value-initialized record zeroes every field not named below, including the
  // ambience values.
  Settings s{};
  s.width = 1024;
  s.height = 768;
  s.depth = 32;
  s.extent_x = 1;
  s.extent_y = 1;
  s.reserved_20 = 16;
  s.reserved_24 = 9;
  s.quality = 3;
  s.speed_factor = 1.0f;
  s.gamma = 0;
  s.vision_angle = 45.0f;
  s.log = 0;
  s.media_layer = 1;
  s.fullscreen = 1;
  s.use_archive = 1;
  s.vsync = 1;
  s.rate = 0;
  s.audio_device = 0;
  s.buffer_size = 32768;
  s.num_buffers = 4;
  // The default path ends in a backslash, as a PATH read from the file does.
  CopyText(s.path, ".\\");
  CopyText(s.resource, "game.res");
  s.surround = 1;
  s.camera_speed = 50;
  s.text_speed = 50;
  s.fade_speed = 25;
  s.cloud_speed = 15;
  s.hot_spot_display = 0;
  s.face_size = 1280;
  s.image_size = 1024;
  s.mask_size = 512;
  s.cloud_size = 512;
  s.small_size = 64;
  s.cursor_size = 64;
  CopyText(s.logo, "ks_logo.tga");
  CopyText(s.script, "main");
  s.busy_cursor = 1;
  s.sky_effect = 1;
  CopyText(s.language, "en");
  s.alternate_control = 1;
  // The whole record is replaced in one plain assignment, not through Store.
  g_settings = s;
}

void ReadSettingsFile(const char* file_name) {
  std::string text;
  // A null name, or a file that is unreadable, not regular or too large, leaves the settings as
  // they are.
  if (file_name == nullptr || !ReadWholeFile(file_name, text)) return;
  ReadSettingsText(text.data(), text.size());
}

void ReadSettingsText(const char* text, std::size_t size) {
  if (text == nullptr) return;
  TokenStream tokens(std::string(text, size));
  std::string key;
  std::string value;
  while (tokens.NextToken(key)) {
    for (const FileKey& entry : kFileKeys) {
      // Keys match whole tokens only; an unknown token is skipped and the next token is tried as a
      // key.
      if (key != entry.name) continue;
      if (entry.kind == KeyKind::Integer) {
        std::int32_t number;
        // A key with no number after it is dropped, and the next token is read as a key: "WIDTH
        // HEIGHT 600" sets only HEIGHT.
        if (tokens.NextInteger(number)) Store(g_settings.*entry.integer, number);
      } else if (tokens.NextToken(value)) {
        char* field = TextField(entry.text_offset);
        if (entry.kind == KeyKind::Path) {
          // Room for the backslash: an overlong value is cut one short.
          CopyText(field, entry.text_size - 1, value.c_str());
          std::strcat(field, "\\");
        } else {
          CopyText(field, entry.text_size, value.c_str());
        }
      }
      break;
    }
  }
}

void WriteSettingsFile(const char* file_name) {
  // When the file cannot be opened for writing, nothing is written and nothing is reported.
  std::FILE* file = std::fopen(file_name, "wb");
  if (file == nullptr) return;
  const Settings& s = g_settings;
  // Writes one key per CRLF line in the form ReadSettingsText accepts. PATH is always written as
  // ".", which reads back as ".\", and RESOURCE is not written.
  std::fprintf(file, "SCRIPT\t\t\t%s\r\n", s.script);
  std::fprintf(file, "PATH\t\t\t.\r\n");
  std::fprintf(file, "WIDTH\t\t\t%d\r\n", s.width);
  std::fprintf(file, "HEIGHT\t\t\t%d\r\n", s.height);
  std::fprintf(file, "DEPTH\t\t\t%d\r\n", s.depth);
  std::fprintf(file, "QUALITY\t\t%d\r\n", s.quality);
  std::fprintf(file, "FULLSCREEN\t\t%d\r\n", s.fullscreen);
  std::fprintf(file, "SURROUND\t\t%d\r\n", s.surround);
  std::fprintf(file, "LOG\t\t\t%d\r\n", s.log);
  std::fprintf(file, "VSYNC\t\t\t%d\r\n", s.vsync);
  std::fprintf(file, "RATE\t\t\t%d\r\n", s.rate);
  std::fprintf(file, "AUDIO_DEVICE\t%d\r\n", s.audio_device);
  std::fprintf(file, "BUFFER_SIZE\t%d\r\n", s.buffer_size);
  std::fprintf(file, "NUM_BUFFERS\t%d\r\n", s.num_buffers);
  std::fprintf(file, "DEBUG      \t%d\r\n", s.debug);
  std::fprintf(file, "LANGUAGE\t\t%s\r\n", s.language);
  std::fclose(file);
}

// Returns false for any id not listed here, and the value is then unused.
bool SetIntegerSetting(int id, std::int32_t value) {
  Settings& s = g_settings;
  switch (id) {
    case SET_WIDTH: Store(s.width, value); break;
    case SET_HEIGHT: Store(s.height, value); break;
    case SET_DEPTH: Store(s.depth, value); break;
    case SET_EXTENT_X: Store(s.extent_x, value); break;
    case SET_EXTENT_Y: Store(s.extent_y, value); break;
    case SET_QUALITY:
      // Only the presets change quality; any other value is ignored.
      if (value >= PRESET_LOW && value <= PRESET_HIGH) Store(s.quality, value - PRESET_LOW);
      break;
    // Stored plainly as a float; only the integer fields go through Store.
    case SET_VISION_ANGLE: s.vision_angle = static_cast<float>(value); break;
    case SET_CAMERA_SPEED: Store(s.camera_speed, Ladder(value, 25, 50, 75)); break;
    case SET_TEXT_SPEED: Store(s.text_speed, Ladder(value, 25, 50, 75)); break;
    case SET_FADE_SPEED: Store(s.fade_speed, Ladder(value, 25, 50, 75)); break;
    case SET_CLOUD_SPEED: Store(s.cloud_speed, Ladder(value, 25, 50, 75)); break;
    // The three face-size ids share one field, so the last one set wins.
    case SET_FACE_SIZE_LARGE: Store(s.face_size, Ladder(value, 512, 1024, 2048)); break;
    case SET_FACE_SIZE_MEDIUM: Store(s.face_size, Ladder(value, 256, 512, 1024)); break;
    case SET_FACE_SIZE_SMALL: Store(s.face_size, Ladder(value, 128, 256, 512)); break;
    case SET_SMALL_SIZE: Store(s.small_size, Ladder(value, 16, 32, 64)); break;
    case SET_CURSOR_SIZE: Store(s.cursor_size, Ladder(value, 32, 64, 128)); break;
    case SET_IMAGE_SIZE: Store(s.image_size, Ladder(value, 512, 1024, 2048)); break;
    default: return false;
  }
  return true;
}

// Names the ids that SetTextSetting accepts.
bool IsTextSetting(int id) {
  return id == SET_PATH || id == SET_RESOURCE || id == SET_LOGO || id == SET_LANGUAGE;
}

bool SetTextSetting(int id, const char* text) {
  Settings& s = g_settings;
  switch (id) {
    case SET_PATH: CopyText(s.path, text); break;
    case SET_RESOURCE: CopyText(s.resource, text); break;
    case SET_LOGO: CopyText(s.logo, text); break;
    case SET_LANGUAGE: CopyText(s.language, text); break;
    default: return false;
  }
  return true;
}

bool SetSwitch(int id, bool on) {
  for (const SwitchEntry& entry : kSwitches) {
    if (entry.id == id) {
      // true stores 1 and false stores 0.
      Store(g_settings.*entry.field, on ? 1 : 0);
      return true;
    }
  }
  return false;
}

void SetSettingField(std::int32_t Settings::*field, std::int32_t value) {
  Store(g_settings.*field, value);
}

void SetSpeedFactor(float value) { g_settings.speed_factor = value; }
void SetVisionAngle(float value) { g_settings.vision_angle = value; }

// Indexes outside 0 to 2 are ignored.
void SetAmbience(int index, std::int32_t value) {
  if (index >= 0 && index < 3) g_settings.ambience[index] = value;
}

// The saved-game image of the settings: every field in this order, numbers as 4 little-endian
// bytes and text fields whole. Loading writes straight into g_settings, integers through
// ByteStream::Int32's atomic store. A short image leaves every field from the break onward
// unchanged.
void SyncSettings(ByteStream& stream) {
  Settings& s = g_settings;
  for (std::int32_t* field : {&s.width, &s.height, &s.depth, &s.extent_x, &s.extent_y, &s.reserved_20,
                              &s.reserved_24, &s.quality})
    stream.Int32(*field);
  stream.Float(s.speed_factor);
  stream.Int32(s.gamma);
  stream.Float(s.vision_angle);
  for (std::int32_t* field : {&s.log, &s.media_layer, &s.fullscreen, &s.use_archive, &s.vsync, &s.rate,
                              &s.audio_device, &s.buffer_size, &s.num_buffers})
    stream.Int32(*field);
  // Loaded text always ends within its field, so a damaged image cannot leave the path or resource
  // unterminated.
  stream.Text(s.path);
  stream.Text(s.resource);
  for (std::int32_t* field : {&s.surround, &s.camera_speed, &s.text_speed, &s.fade_speed, &s.cloud_speed,
                              &s.hot_spot_display, &s.face_size, &s.image_size, &s.mask_size, &s.cloud_size,
                              &s.small_size, &s.cursor_size, &s.start_with_menu, &s.hints})
    stream.Int32(*field);
  stream.Text(s.logo);
  stream.Text(s.script);
  for (std::int32_t* field : {&s.slideshow, &s.flag_a, &s.busy_cursor, &s.sky_effect, &s.night_tint,
                              &s.switch_1034, &s.rain_effect, &s.overcast_effect, &s.switch_1035, &s.flicker,
                              &s.flicker_variant, &s.debug})
    stream.Int32(*field);
  stream.Text(s.language);
  stream.Int32(s.alternate_control);
  // The three ambience values end the image.
  for (std::int32_t& ambience : s.ambience) stream.Int32(ambience);
}

}  // namespace kestrum
