/*
 * Implements the player's settings changes and the settings page's rows. Each toggle or cycle
 * reads the current value from GetSettings, stores the new one with SetSwitch or SetSettingField,
 * and shows a feedback text. The page asks SettingsRowLabel and SettingsRowValue for rows 0-7, and
 * ChangeSettingsRow sends a chosen row to the same functions the keys use. Values are padded to
 * eight characters so the value column lines up.
 */
#include "engine/ui/player_settings.h"

#include <cstdio>
#include <cstring>

#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "engine/render/camera.h"
#include "engine/render/feedback_text.h"
#include "engine/script/handlers.h"

namespace kestrum {

namespace {

// The three stored steps. SpeedValue sorts any other stored value by the midpoints (25+50)/2 = 37
// and (50+75)/2 = 62.
constexpr int kSlow = 25;
constexpr int kNormal = 50;
constexpr int kFast = 75;

// The speed after `speed` in the cycle SLOW, NORMAL, FAST; a value off the
// three steps starts again at NORMAL.
int NextSpeed(int speed) {
  switch (speed) {
    case kSlow: return kNormal;
    case kNormal: return kFast;
    case kFast: return kSlow;
    default: return kNormal;
  }
}

// Any value other than 25 or 75 reads NORMAL, which matches NextSpeed sending off-step values to
// NORMAL.
const char* SpeedWord(int speed) {
  switch (speed) {
    case kSlow: return "SLOW";
    case kFast: return "FAST";
    default: return "NORMAL";
  }
}

// `field` picks which speed to change. For example, camera_speed 75 becomes 25 and the text shown
// is "camera speed SLOW"; the longest text fits well inside the 48-byte buffer.
void CycleSpeed(std::int32_t Settings::*field, const char* what) {
  const int speed = NextSpeed(GetSettings().*field);
  SetSettingField(field, speed);
  char text[48];
  std::snprintf(text, sizeof text, "%s %s", what, SpeedWord(speed));
  ShowFeedback(text);
}

// Either mode changes how the pointer turns the view; the view starts
// again facing ahead, level.
void FaceAhead() { SetCamera(3.14f, 0.0f); }

// The values as the page shows them, eight characters each.
const char* OnOff(int on) { return on ? "      ON" : "     OFF"; }

// Below 37 reads SLOW and above 62 reads FAST, so a stored 40 shows NORMAL.
const char* SpeedValue(int speed) {
  if (speed < (kSlow + kNormal) / 2) return "    SLOW";
  if (speed > (kNormal + kFast) / 2) return "    FAST";
  return "  NORMAL";
}

const char* GammaValue(int gamma) {
  switch (gamma) {
    case 1: return "     LOW";
    case 2: return "  MEDIUM";
    case 3: return "    HIGH";
    default: return "DISABLED";
  }
}

// Main thread; the language row's value, rebuilt when it is read.
char g_language_value[12];

}  // namespace

void ToggleHints() {
  // A stored 0 means off, so the new state is the inverse; the same pattern holds in the other
  // toggles.
  const bool on = GetSettings().hints == 0;
  SetSwitch(SET_HINTS, on);
  ShowFeedback(on ? "hints ON" : "hints OFF");
}

void ToggleSurround() {
  const bool on = GetSettings().surround == 0;
  SetSwitch(SET_SURROUND, on);
  ShowFeedback(on ? "surround music ON" : "surround music OFF");
  // The entry playing starts again, with or without its side channels.
  if (PlaylistActive()) {
    PlaylistStop(1);
    PlaylistStart();
  }
}

void CycleCameraSpeed() { CycleSpeed(&Settings::camera_speed, "camera speed"); }
void CycleTextSpeed() { CycleSpeed(&Settings::text_speed, "text speed"); }

void CycleGamma() {
  static const char* const kTexts[] = {"gamma correction LOW", "gamma correction NORMAL",
                                       "gamma correction HIGH", "gamma correction DISABLED"};
  // The feedback text is indexed by the old level. For example, 0 becomes 1 and shows "gamma
  // correction LOW", and 3 wraps to 0 and shows "DISABLED".
  const int gamma = GetSettings().gamma;
  // A value off the four levels is left as it is.
  if (gamma < 0 || gamma > 3) return;
  SetSettingField(&Settings::gamma, (gamma + 1) % 4);
  ShowFeedback(kTexts[gamma]);
}

void ToggleSlideshow() {
  const bool on = GetSettings().slideshow == 0;
  SetSettingField(&Settings::slideshow, on ? 1 : 0);
  ShowFeedback(on ? "slideshow mode ON" : "slideshow mode OFF");
  FaceAhead();
}

void ToggleAlternateControl() {
  const bool on = GetSettings().alternate_control == 0;
  SetSettingField(&Settings::alternate_control, on ? 1 : 0);
  ShowFeedback(on ? "alternate control ENABLED" : "alternate control DISABLED");
  FaceAhead();
}

// No feedback text is shown; the log switch simply flips.
void ToggleLogging() { SetSwitch(SET_LOG, GetSettings().log == 0); }

void ChooseLanguage() {
  // Only "en" shows a text; the script's language handler runs every time.
  if (std::strcmp(GetSettings().language, "en") == 0) ShowFeedback("english");
  CallHandler("language");
}

const char* SettingsRowLabel(int row) {
  static const char* const kLabels[kSettingsRows] = {
      "hints                ", "surround music       ", "camera speed         ", "text speed           ",
      "gamma correction     ", "slideshow mode       ", "alternate control    ", "language             "};
  // Rows outside 0-7 give null, which the page takes as no row.
  return row >= 0 && row < kSettingsRows ? kLabels[row] : nullptr;
}

const char* SettingsRowValue(int row) {
  const Settings& settings = GetSettings();
  switch (row) {
    case 0: return OnOff(settings.hints);
    case 1: return OnOff(settings.surround);
    case 2: return SpeedValue(settings.camera_speed);
    case 3: return SpeedValue(settings.text_speed);
    case 4: return GammaValue(settings.gamma);
    case 5: return OnOff(settings.slideshow);
    case 6: return settings.alternate_control ? " ENABLED" : "DISABLED";
    case 7: {
      // The language code in capitals, right-aligned like the others.
      char code[4] = {};
      for (int i = 0; i < 3 && settings.language[i] != '\0'; ++i) {
        const char c = settings.language[i];
        code[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
      }
      // "%8s" right-aligns the code, so "en" becomes six spaces followed by "EN". The shared
      // buffer is overwritten on each call, so an earlier returned pointer now shows the newest
      // value.
      std::snprintf(g_language_value, sizeof g_language_value, "%8s", code);
      return g_language_value;
    }
    default: return nullptr;
  }
}

void ChangeSettingsRow(int row) {
  switch (row) {
    case 0: ToggleHints(); break;
    case 1: ToggleSurround(); break;
    case 2: CycleCameraSpeed(); break;
    case 3: CycleTextSpeed(); break;
    case 4: CycleGamma(); break;
    case 5: ToggleSlideshow(); break;
    case 6: ToggleAlternateControl(); break;
    case 7: ChooseLanguage(); break;
    // Rows outside 0-7 change nothing.
    default: break;
  }
}

}  // namespace kestrum
