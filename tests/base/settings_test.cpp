/*
 * Checks the global settings record: its defaults, the reader of kestrum.cfg, the integer, text
 * and switch setters that scripts use, the canonical text writer and the fixed-size binary image.
 * The image helpers run SyncSettings over a ByteStream in saving or loading mode, so the same
 * function produces and consumes the bytes. The record is shared process state, so the fixture
 * applies the defaults again before each test. ReadConfig writes the text into a fresh folder and
 * reads it back through the file path.
 */
#include "engine/base/settings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "engine/base/byte_stream.h"
#include "tests/harness/game_folder.h"

namespace kestrum {
namespace {

using test::GameFolder;

// Saving mode appends each field's bytes to image.
std::vector<unsigned char> SettingsImage() {
  std::vector<unsigned char> image;
  ByteStream stream = ByteStream::Saving(image);
  SyncSettings(stream);
  return image;
}

// Returns whether the stream stayed good through the whole read.
bool LoadSettingsImage(std::span<const unsigned char> image) {
  ByteStream stream = ByteStream::Loading(image);
  SyncSettings(stream);
  return stream.Ok();
}

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ApplySettingsDefaults(); }

  void ReadConfig(const std::string& text) {
    folder_.Write("kestrum.cfg", text);
    ReadSettingsFile(folder_.File("kestrum.cfg").c_str());
  }

  GameFolder folder_;
};

TEST_F(SettingsTest, DefaultsFillEveryField) {
  const Settings& s = GetSettings();
  EXPECT_EQ(s.width, 1024);
  EXPECT_EQ(s.height, 768);
  EXPECT_EQ(s.depth, 32);
  EXPECT_EQ(s.quality, 3);
  EXPECT_FLOAT_EQ(s.speed_factor, 1.0f);
  EXPECT_FLOAT_EQ(s.vision_angle, 45.0f);
  EXPECT_EQ(s.log, 0);
  EXPECT_EQ(s.fullscreen, 1);
  EXPECT_EQ(s.buffer_size, 32768);
  EXPECT_EQ(s.num_buffers, 4);
  EXPECT_STREQ(s.path, ".\\");
  EXPECT_STREQ(s.resource, "game.res");
  EXPECT_STREQ(s.logo, "ks_logo.tga");
  EXPECT_STREQ(s.script, "main");
  EXPECT_STREQ(s.language, "en");
  EXPECT_EQ(s.face_size, 1280);
  EXPECT_EQ(s.fade_speed, 25);
  EXPECT_EQ(s.cloud_speed, 15);
  EXPECT_EQ(s.busy_cursor, 1);
  EXPECT_EQ(s.sky_effect, 1);
  EXPECT_EQ(s.alternate_control, 1);
  EXPECT_EQ(s.ambience[0], 0);
}

TEST_F(SettingsTest, MissingOrEmptyFileKeepsDefaults) {
  // An absent file and an empty one both leave every default in place.
  ReadSettingsFile(folder_.File("absent.cfg").c_str());
  ReadConfig("");
  EXPECT_EQ(GetSettings().width, 1024);
  EXPECT_STREQ(GetSettings().script, "main");
}

TEST_F(SettingsTest, KeysAreATokenStreamAndTheLastOccurrenceWins) {
  // Tokens split on any whitespace, so a key and its value may sit on different lines; LOG is set
  // to 1 and then 0, and the later value stays.
  ReadConfig("WIDTH 800\n\tHEIGHT\n600 SCRIPT game LOG 1 LANGUAGE de LOG 0 RESOURCE data.res");
  const Settings& s = GetSettings();
  EXPECT_EQ(s.width, 800);
  EXPECT_EQ(s.height, 600);
  EXPECT_STREQ(s.script, "game");
  EXPECT_STREQ(s.language, "de");
  EXPECT_STREQ(s.resource, "data.res");
  EXPECT_EQ(s.log, 0);
}

TEST_F(SettingsTest, UnknownKeysSwallowNothingTheirValueIsTriedAsAKey) {
  // "width" is not a key: it is dropped, then "800" is dropped too.
  ReadConfig("width 800 HEIGHT 700");
  EXPECT_EQ(GetSettings().width, 1024);
  EXPECT_EQ(GetSettings().height, 700);
  // The value of an unknown key that happens to be a key name is read as one.
  ReadConfig("COLOUR WIDTH 640");
  EXPECT_EQ(GetSettings().width, 640);
}

TEST_F(SettingsTest, NonNumericValueKeepsTheFieldAndIsReadAsTheNextKey) {
  // "HEIGHT" is not a number, so WIDTH keeps 1024 and HEIGHT is read as the next key, taking 480;
  // a leading sign is accepted either way.
  ReadConfig("WIDTH HEIGHT 480 DEPTH -1 RATE +75");
  EXPECT_EQ(GetSettings().width, 1024);
  EXPECT_EQ(GetSettings().height, 480);
  EXPECT_EQ(GetSettings().depth, -1);
  EXPECT_EQ(GetSettings().rate, 75);
  // Only the leading digits form the number; the rest is the next token.
  ReadConfig("WIDTH 800HEIGHT 300");
  EXPECT_EQ(GetSettings().width, 800);
  EXPECT_EQ(GetSettings().height, 300);
}

TEST_F(SettingsTest, HugeNumbersSaturate) {
  // Twenty-digit values clamp to the int range instead of wrapping.
  ReadConfig("WIDTH 99999999999999999999 HEIGHT -99999999999999999999");
  EXPECT_EQ(GetSettings().width, 2147483647);
  EXPECT_EQ(GetSettings().height, -2147483647 - 1);
}

TEST_F(SettingsTest, PathGetsItsBackslashFromTheFileOnly) {
  // Only the file reader appends the backslash: "data" becomes "data\", while SetTextSetting
  // stores "data" unchanged.
  ReadConfig("PATH data");
  EXPECT_STREQ(GetSettings().path, "data\\");
  ReadConfig("PATH C:\\game");
  EXPECT_STREQ(GetSettings().path, "C:\\game\\");
  SetTextSetting(SET_PATH, "data");
  EXPECT_STREQ(GetSettings().path, "data");
}

TEST_F(SettingsTest, QualityFromTheFileIsStoredButScriptsSetOnlyPresets) {
  ReadConfig("QUALITY 7");
  EXPECT_EQ(GetSettings().quality, 7);
  SetIntegerSetting(SET_QUALITY, 7);
  EXPECT_EQ(GetSettings().quality, 7);
  // Presets map LOW to 0 and HIGH to 2, whatever the file stored before.
  SetIntegerSetting(SET_QUALITY, PRESET_LOW);
  EXPECT_EQ(GetSettings().quality, 0);
  SetIntegerSetting(SET_QUALITY, PRESET_HIGH);
  EXPECT_EQ(GetSettings().quality, 2);
}

TEST_F(SettingsTest, TheThreeFaceSizeLadders) {
  // The same preset gives a size from each ladder: MEDIUM is 1024 for large, 512 for medium and
  // 256 for small; a number that is not a preset, such as 900, is stored as given.
  SetIntegerSetting(SET_FACE_SIZE_LARGE, PRESET_MEDIUM);
  EXPECT_EQ(GetSettings().face_size, 1024);
  SetIntegerSetting(SET_FACE_SIZE_MEDIUM, PRESET_MEDIUM);
  EXPECT_EQ(GetSettings().face_size, 512);
  SetIntegerSetting(SET_FACE_SIZE_SMALL, PRESET_MEDIUM);
  EXPECT_EQ(GetSettings().face_size, 256);
  SetIntegerSetting(SET_FACE_SIZE_LARGE, PRESET_HIGH);
  EXPECT_EQ(GetSettings().face_size, 2048);
  SetIntegerSetting(SET_FACE_SIZE_SMALL, PRESET_LOW);
  EXPECT_EQ(GetSettings().face_size, 128);
  SetIntegerSetting(SET_FACE_SIZE_LARGE, 900);
  EXPECT_EQ(GetSettings().face_size, 900);
}

TEST_F(SettingsTest, OtherPresetsAndPlainValues) {
  // Presets map per field, so camera HIGH gives 75, text LOW gives 25 and cursor HIGH gives 128;
  // FADE_SPEED and VISION_ANGLE take 40 and 60 as plain values.
  SetIntegerSetting(SET_CAMERA_SPEED, PRESET_HIGH);
  SetIntegerSetting(SET_TEXT_SPEED, PRESET_LOW);
  SetIntegerSetting(SET_FADE_SPEED, 40);
  SetIntegerSetting(SET_SMALL_SIZE, PRESET_LOW);
  SetIntegerSetting(SET_CURSOR_SIZE, PRESET_HIGH);
  SetIntegerSetting(SET_IMAGE_SIZE, PRESET_LOW);
  SetIntegerSetting(SET_VISION_ANGLE, 60);
  SetIntegerSetting(SET_EXTENT_Y, 3);
  const Settings& s = GetSettings();
  EXPECT_EQ(s.camera_speed, 75);
  EXPECT_EQ(s.text_speed, 25);
  EXPECT_EQ(s.fade_speed, 40);
  EXPECT_EQ(s.small_size, 16);
  EXPECT_EQ(s.cursor_size, 128);
  EXPECT_EQ(s.image_size, 512);
  EXPECT_FLOAT_EQ(s.vision_angle, 60.0f);
  EXPECT_EQ(s.extent_y, 3);
  // An unknown identifier and a text setting both make the integer setter return false.
  EXPECT_FALSE(SetIntegerSetting(1005, 1));
  EXPECT_FALSE(SetIntegerSetting(SET_PATH, 1));
}

TEST_F(SettingsTest, SwitchesAndIgnoredIdentifiers) {
  EXPECT_TRUE(SetSwitch(SET_LOG, true));
  EXPECT_TRUE(SetSwitch(SET_BUSY_CURSOR, false));
  EXPECT_TRUE(SetSwitch(SET_DEBUG, true));
  EXPECT_TRUE(SetSwitch(SET_SWITCH_1034, true));
  EXPECT_EQ(GetSettings().log, 1);
  EXPECT_EQ(GetSettings().busy_cursor, 0);
  EXPECT_EQ(GetSettings().debug, 1);
  EXPECT_EQ(GetSettings().switch_1034, 1);
  // The switch setter refuses integer and unknown identifiers, and width keeps its default.
  EXPECT_FALSE(SetSwitch(SET_WIDTH, true));
  EXPECT_FALSE(SetSwitch(2003, true));
  EXPECT_EQ(GetSettings().width, 1024);
}

TEST_F(SettingsTest, OverlongTokensAreCutAtTheField) {
  std::string long_value(300, 'x');
  // Limits: script and resource keep 79 characters, language keeps 3 ("english" gives "eng"), and
  // path keeps 255 including the appended backslash. The 200-character run of K is an unknown key
  // and is dropped, so WIDTH 5 after it is still read and height keeps 768.
  ReadConfig("SCRIPT " + long_value + " LANGUAGE english PATH " + long_value + " RESOURCE " +
             long_value + " " + std::string(200, 'K') + " WIDTH 5");
  const Settings& s = GetSettings();
  EXPECT_EQ(std::strlen(s.script), 79u);
  EXPECT_STREQ(s.language, "eng");
  EXPECT_EQ(std::strlen(s.path), 255u);
  EXPECT_EQ(s.path[254], '\\');
  EXPECT_EQ(std::strlen(s.resource), 79u);
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.height, 768);

  SetTextSetting(SET_LOGO, long_value.c_str());
  EXPECT_EQ(std::strlen(GetSettings().logo), 79u);
}

TEST_F(SettingsTest, CanonicalFileIsWrittenExactly) {
  // Only these keys are written, in this order, padded with tabs and ended with CRLF.
  ReadConfig("PATH C:\\x SCRIPT quest WIDTH 800 DEBUG 1");
  WriteSettingsFile(folder_.File("out.cfg").c_str());
  EXPECT_EQ(folder_.Read("out.cfg"),
            "SCRIPT\t\t\tquest\r\n"
            "PATH\t\t\t.\r\n"
            "WIDTH\t\t\t800\r\n"
            "HEIGHT\t\t\t768\r\n"
            "DEPTH\t\t\t32\r\n"
            "QUALITY\t\t3\r\n"
            "FULLSCREEN\t\t1\r\n"
            "SURROUND\t\t1\r\n"
            "LOG\t\t\t0\r\n"
            "VSYNC\t\t\t1\r\n"
            "RATE\t\t\t0\r\n"
            "AUDIO_DEVICE\t0\r\n"
            "BUFFER_SIZE\t32768\r\n"
            "NUM_BUFFERS\t4\r\n"
            "DEBUG      \t1\r\n"
            "LANGUAGE\t\ten\r\n");
  // What was written reads back to the same values.
  ApplySettingsDefaults();
  ReadSettingsFile(folder_.File("out.cfg").c_str());
  EXPECT_STREQ(GetSettings().script, "quest");
  EXPECT_EQ(GetSettings().width, 800);
  EXPECT_EQ(GetSettings().debug, 1);
}

TEST_F(SettingsTest, ImageIsLittleEndianAtTheRecordOffsets) {
  // 0x01020304 lands little-endian, so byte 0 holds 0x04 and byte 3 holds 0x01; the record puts
  // speed_factor at offset 32, path at 80 and language at 680.
  SetIntegerSetting(SET_WIDTH, 0x01020304);
  SetTextSetting(SET_LANGUAGE, "fr");
  SetSpeedFactor(2.5f);
  SetAmbience(2, 7);
  std::vector<unsigned char> image = SettingsImage();
  ASSERT_EQ(image.size(), kSettingsImageSize);
  EXPECT_EQ(image[0], 0x04);
  EXPECT_EQ(image[3], 0x01);
  EXPECT_EQ(image[680], 'f');
  EXPECT_EQ(image[681], 'r');
  EXPECT_EQ(std::memcmp(image.data() + 80, ".\\", 3), 0);
  float speed;
  std::memcpy(&speed, image.data() + 32, 4);
  EXPECT_FLOAT_EQ(speed, 2.5f);
  // Every field at its offset in the record, none left out or moved.
  if constexpr (std::endian::native == std::endian::little) {
    // On little-endian hosts the image must equal the record's raw memory byte for byte.
    EXPECT_EQ(std::memcmp(image.data(), &GetSettings(), kSettingsImageSize), 0);
  }

  ApplySettingsDefaults();
  EXPECT_TRUE(LoadSettingsImage(image));
  EXPECT_EQ(GetSettings().width, 0x01020304);
  EXPECT_STREQ(GetSettings().language, "fr");
  EXPECT_FLOAT_EQ(GetSettings().speed_factor, 2.5f);
  EXPECT_EQ(GetSettings().ambience[2], 7);
}

TEST_F(SettingsTest, DamagedImageCannotLeaveUnterminatedText) {
  std::vector<unsigned char> image = SettingsImage();
  // The text regions are overwritten with letters and no terminator, the first fill covering
  // path's 256 bytes and 80 more. Loading must still end each text at its field's last byte, which
  // gives lengths 255, 79, 79, 79 and 3.
  std::memset(image.data() + 80, 'A', 256 + 80);
  std::memset(image.data() + 472, 'B', 160);
  std::memset(image.data() + 680, 'C', 4);
  LoadSettingsImage(image);
  EXPECT_EQ(std::strlen(GetSettings().path), 255u);
  EXPECT_EQ(std::strlen(GetSettings().resource), 79u);
  EXPECT_EQ(std::strlen(GetSettings().logo), 79u);
  EXPECT_EQ(std::strlen(GetSettings().script), 79u);
  EXPECT_EQ(std::strlen(GetSettings().language), 3u);
}

}  // namespace
}  // namespace kestrum
