// The player's own settings, changed by the function keys and the menu's
// settings page: hints, surround music, camera and text speed, gamma
// correction, slideshow mode, alternate control, logging and the language.
// Each change is made in the settings record and confirmed with its
// feedback text; none is written to kestrum.cfg, so they last for the
// session and inside saved games. Main thread.
#pragma once

namespace kestrum {

void ToggleHints();            // "hints ON" / "hints OFF"
void ToggleSurround();         // "surround music ON" / "... OFF", restarting the playlist
void CycleCameraSpeed();       // SLOW 25, NORMAL 50, FAST 75
void CycleTextSpeed();         // the same steps for the text speed
void CycleGamma();             // LOW, NORMAL, HIGH, DISABLED
void ToggleSlideshow();        // also turns the camera to yaw 3.14, pitch 0
void ToggleAlternateControl();  // likewise
void ToggleLogging();          // no text
// "english" when the language is "en", then the script's `language`
// function.
void ChooseLanguage();

// The settings page's rows: the padded label and the padded value of row
// 0-7 (hints, surround, camera speed, text speed, gamma, slideshow,
// alternate control, language), so that with the font's fixed advance the
// value column aligns. Null for other rows.
constexpr int kSettingsRows = 8;
const char* SettingsRowLabel(int row);
const char* SettingsRowValue(int row);
// Runs row 0-7's change, as its key would.
void ChangeSettingsRow(int row);

}  // namespace kestrum
