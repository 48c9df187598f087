// The process-wide settings record: defaults, kestrum.cfg, the script's
// setters, and the byte image that saved games store.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kestrum {

class ByteStream;

struct Settings {
  std::int32_t width;
  std::int32_t height;
  std::int32_t depth;
  std::int32_t extent_x;
  std::int32_t extent_y;
  std::int32_t reserved_20;
  std::int32_t reserved_24;
  std::int32_t quality;
  float speed_factor;
  std::int32_t gamma;
  float vision_angle;
  std::int32_t log;
  std::int32_t media_layer;
  std::int32_t fullscreen;
  std::int32_t use_archive;
  std::int32_t vsync;
  std::int32_t rate;
  std::int32_t audio_device;
  std::int32_t buffer_size;
  std::int32_t num_buffers;
  char path[256];
  char resource[80];
  std::int32_t surround;
  std::int32_t camera_speed;
  std::int32_t text_speed;
  std::int32_t fade_speed;
  std::int32_t cloud_speed;
  std::int32_t hot_spot_display;
  std::int32_t face_size;
  std::int32_t image_size;
  std::int32_t mask_size;
  std::int32_t cloud_size;
  std::int32_t small_size;
  std::int32_t cursor_size;
  std::int32_t start_with_menu;
  std::int32_t hints;
  char logo[80];
  char script[80];
  std::int32_t slideshow;
  std::int32_t flag_a;
  std::int32_t busy_cursor;
  std::int32_t sky_effect;
  std::int32_t night_tint;
  std::int32_t switch_1034;
  std::int32_t rain_effect;
  std::int32_t overcast_effect;
  std::int32_t switch_1035;
  std::int32_t flicker;
  std::int32_t flicker_variant;
  std::int32_t debug;
  char language[4];
  std::int32_t alternate_control;
  std::int32_t ambience[3];
};

constexpr std::size_t kSettingsImageSize = 700;
static_assert(sizeof(Settings) == kSettingsImageSize);
static_assert(offsetof(Settings, quality) == 28);
static_assert(offsetof(Settings, speed_factor) == 32);
static_assert(offsetof(Settings, vision_angle) == 40);
static_assert(offsetof(Settings, log) == 44);
static_assert(offsetof(Settings, num_buffers) == 76);
static_assert(offsetof(Settings, path) == 80);
static_assert(offsetof(Settings, resource) == 336);
static_assert(offsetof(Settings, surround) == 416);
static_assert(offsetof(Settings, face_size) == 440);
static_assert(offsetof(Settings, hints) == 468);
static_assert(offsetof(Settings, logo) == 472);
static_assert(offsetof(Settings, script) == 552);
static_assert(offsetof(Settings, slideshow) == 632);
static_assert(offsetof(Settings, busy_cursor) == 640);
static_assert(offsetof(Settings, debug) == 676);
static_assert(offsetof(Settings, language) == 680);
static_assert(offsetof(Settings, alternate_control) == 684);
static_assert(offsetof(Settings, ambience) == 688);

// Setting identifiers of ksSet, ksEnable and ksDisable, and their presets.
enum SettingId {
  SET_BUSY_CURSOR = 25,
  SET_WIDTH = 1000,
  SET_HEIGHT = 1001,
  SET_DEPTH = 1002,
  SET_EXTENT_X = 1003,
  SET_EXTENT_Y = 1004,
  SET_QUALITY = 1007,
  SET_VISION_ANGLE = 1008,
  SET_LOG = 1010,
  SET_FULLSCREEN = 1012,
  SET_USE_ARCHIVE = 1013,
  SET_PATH = 1014,
  SET_RESOURCE = 1015,
  SET_CAMERA_SPEED = 1016,
  SET_TEXT_SPEED = 1017,
  SET_FADE_SPEED = 1018,
  SET_CLOUD_SPEED = 1019,
  SET_FACE_SIZE_LARGE = 1020,
  SET_FACE_SIZE_MEDIUM = 1021,
  SET_FACE_SIZE_SMALL = 1022,
  SET_SMALL_SIZE = 1023,
  SET_CURSOR_SIZE = 1024,
  SET_HOT_SPOT_DISPLAY = 1025,
  SET_SURROUND = 1026,
  SET_START_WITH_MENU = 1027,
  SET_LOGO = 1028,
  SET_HINTS = 1029,
  SET_SKY_EFFECT = 1030,
  SET_NIGHT_TINT = 1031,
  SET_RAIN_EFFECT = 1032,
  SET_OVERCAST_EFFECT = 1033,
  SET_SWITCH_1034 = 1034,
  SET_SWITCH_1035 = 1035,
  SET_FLICKER = 1036,
  SET_FLICKER_VARIANT = 1037,
  SET_LANGUAGE = 1038,
  SET_IMAGE_SIZE = 1039,
  SET_DEBUG = 1040,
};
enum Preset { PRESET_LOW = 101, PRESET_MEDIUM = 102, PRESET_HIGH = 103 };

// The one record. The main thread writes it; worker threads read the few
// fields they need through SharedSetting.
const Settings& GetSettings();

// Reads an integer field that the audio or playlist thread may read while the
// main thread writes it.
inline std::int32_t SharedSetting(const std::int32_t Settings::*field) {
  auto& value = const_cast<std::int32_t&>(GetSettings().*field);
  return std::atomic_ref<std::int32_t>(value).load(std::memory_order_relaxed);
}

void ApplySettingsDefaults();
// A missing or unreadable file changes nothing and reports nothing.
void ReadSettingsFile(const char* file_name);
// The same reading over configuration text already in memory; any bytes,
// NULs included, are taken as they are.
void ReadSettingsText(const char* text, std::size_t size);
void WriteSettingsFile(const char* file_name);

// The identifier tables of ksSet, ksEnable and ksDisable; unknown identifiers
// are ignored. Each returns whether the identifier was one of its table.
bool SetIntegerSetting(int id, std::int32_t value);
bool SetTextSetting(int id, const char* text);
bool SetSwitch(int id, bool on);
// ksSet sends these identifiers to the text form.
bool IsTextSetting(int id);

// Direct writes for the engine's own flows (frame statistics, key toggles,
// ksInit's ambience reset, the fatal path forcing the log on, the window
// size following a resize).
void SetSettingField(std::int32_t Settings::*field, std::int32_t value);
void SetSpeedFactor(float value);
// The field-of-view wobble moves the angle in steps below one degree.
void SetVisionAngle(float value);
void SetAmbience(int index, std::int32_t value);

// Saves or loads the record's 700-byte image (saved games store it whole):
// every field at its offset in the record, numbers little-endian. Loaded
// text fields always end within their field.
void SyncSettings(ByteStream& stream);

}  // namespace kestrum
