/*
 * Prepares each in-process audio test. OpenAL Soft is pointed, once per process through
 * ALSOFT_CONF, at a wave file under a pid-named temp directory. A fresh game folder becomes the
 * working directory, settings are reset with logging on, and lookups run in loose mode rooted at
 * that folder. Settings may be changed between SetUp and OpenAudio, which opens the device and
 * starts a thread that steps the audio. CloseAudio stops the playlist and the device, joins that
 * thread and reads the WAV back.
 */
#include "tests/audio/audio_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "engine/audio/audio.h"
#include "engine/audio/music.h"
#include "engine/base/settings.h"
#include "resource/lookup.h"
#include "tests/harness/process.h"

namespace kestrum::test {

namespace {

std::string g_wave_dir;

void RemoveWaveDir() {
  if (g_wave_dir.empty()) return;
  std::string command = "rm -rf '" + g_wave_dir + "'";
  if (std::system(command.c_str()) != 0) std::perror("rm");
}

// OpenAL Soft reads its configuration once per process, so every test of
// this process writes to the same file; each device open starts it afresh.
std::string ProcessWaveFile() {
  static std::string path;
  if (path.empty()) {
    // The process id keeps concurrent test processes apart; a failed mkdir (for example, one that
    // already exists) is ignored.
    std::string dir = "/tmp/kestrum-audio-" + std::to_string(getpid());
    mkdir(dir.c_str(), 0700);
    g_wave_dir = dir;
    std::atexit(RemoveWaveDir);
    path = dir + "/out.wav";
    std::string conf = dir + "/alsoft.conf";
    std::FILE* f = std::fopen(conf.c_str(), "w");
    std::fprintf(f, "[general]\ndrivers=wave\n[wave]\nfile=%s\n", path.c_str());
    std::fclose(f);
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    // Unsetting this keeps a driver list in the environment from overriding the wave driver chosen
    // by the config file.
    unsetenv("ALSOFT_DRIVERS");
  }
  return path;
}

}  // namespace

void AudioTest::SetUp() {
  wav_ = ProcessWaveFile();
  folder_ = std::make_unique<GameFolder>();
  char cwd[4096];
  // If the current directory cannot be read, "." is restored instead.
  old_cwd_ = getcwd(cwd, sizeof cwd) != nullptr ? cwd : ".";
  ASSERT_EQ(chdir(folder_->path().c_str()), 0);
  ApplySettingsDefaults();
  SetSettingField(&Settings::log, 1);
  // Archive use is off with an empty name, so every sound is a loose file under the folder path
  // plus "/".
  OpenArchive((folder_->path() + "/").c_str(), "", false);
}

void AudioTest::OpenAudio() {
  ASSERT_EQ(AudioInit(), 0);
  PlaylistReset();
  audio_thread_ = std::thread([] {
    while (AudioUpdateAll()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
}

Wave AudioTest::CloseAudio() {
  PlaylistTerminate();
  AudioShutdown();
  // The joinable check lets CloseAudio run twice (once from the test, again from TearDown) or
  // without OpenAudio ever having been called.
  if (audio_thread_.joinable()) audio_thread_.join();
  return ReadWave(wav_);
}

void AudioTest::TearDown() {
  CloseAudio();
  CloseArchive();
  // The old directory is restored before the folder is destroyed, so the process never stands
  // inside a removed directory.
  if (chdir(old_cwd_.c_str()) != 0) std::perror("chdir");
  folder_.reset();
}

const char* AudioTest::Tone(const char* name, double seconds, int frequency, int channels) {
  MakeTone(folder_->File(name), seconds, frequency, channels);
  return name;
}

std::vector<std::string> AudioTest::AudioLog() const {
  return LogMessagesOf(folder_->Read("kestrum.log"), "AUDIO");
}

bool AudioTest::Logged(const std::string& line) const {
  for (const std::string& l : AudioLog())
    if (l == line) return true;
  return false;
}

void AudioTest::Sleep(double seconds) {
  // The seconds are converted to whole microseconds; WaitFor polls through this every 5 ms.
  std::this_thread::sleep_for(std::chrono::microseconds(long(seconds * 1e6)));
}

}  // namespace kestrum::test
