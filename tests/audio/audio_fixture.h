// In-process audio tests: OpenAL Soft's wave back end writes what would be
// heard to a WAV file of this test process, the audio step runs on a thread
// of the test, and sounds are loose files of a fresh game folder.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/wave_file.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/sound_files.h"

namespace kestrum::test {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the device (after any settings the test changed) and starts the
  // audio thread.
  void OpenAudio();
  // Closes the device, which completes the WAV file, and returns it.
  Wave CloseAudio();
  const char* Tone(const char* name, double seconds, int frequency, int channels = 1);
  std::vector<std::string> AudioLog() const;
  bool Logged(const std::string& line) const;
  static void Sleep(double seconds);
  // Waits up to `seconds` for the condition; returns whether it came true.
  template <typename F>
  static bool WaitFor(F condition, double seconds) {
    for (int i = 0; i < int(seconds * 200); ++i) {
      if (condition()) return true;
      Sleep(0.005);
    }
    return condition();
  }

  std::unique_ptr<GameFolder> folder_;
  std::string wav_;

 private:
  std::string old_cwd_;
  std::thread audio_thread_;
};

}  // namespace kestrum::test
