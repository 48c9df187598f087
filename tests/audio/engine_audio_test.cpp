// Sound through the real program: however the process ends, the device is
// closed and the wave writer's file completed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "tests/audio/audio_fixture.h"
#include "tests/harness/wave_file.h"
#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"

namespace kestrum::test {
namespace {

// The script plays its sound, keeps the process busy long enough to hear
// it, then ends in the way given.
std::string Script(const std::string& play, const std::string& ending) {
  // The prelude configures the engine before ksInit, then comes the play code. os.clock counts
  // processor time, so the loop spins for 1.2 seconds, longer than the 0.8-second tones, before
  // the ending code runs.
  return "ksEnable(1010)\nksDisable(1013)\nksSet(1012, 0)\nksInit()\n" + play +
         "\nlocal t = os.clock()\nwhile os.clock() - t < 1.2 do end\n" + ending + "\n";
}

// One way for the script to finish: name labels failures, code is appended after the wait, and
// status is the exit status the run must report.
struct Ending {
  const char* name;
  const char* code;
  int status;
};

TEST(EngineAudioTest, DeviceIsClosedHoweverTheProcessEnds) {
  // The endings: an explicit ksTerminate, simply reaching the end of the script, a bind to a track
  // name that does not exist (expected to end with status 1), and os.exit, whose own status 3 must
  // come through.
  const Ending endings[] = {
      {"terminate", "ksTerminate()", 0},
      {"script end", "", 0},
      {"halt", "ksBind(TRACK, 'no such track')", 1},
      {"os.exit", "os.exit(3)", 3},
  };
  for (const Ending& ending : endings) {
    // All four endings share the same assertions, so the trace names the ending that failed.
    SCOPED_TRACE(ending.name);
    // Each ending gets a fresh folder, so an out.wav or log left by an earlier ending cannot
    // satisfy this one's checks.
    GameFolder game;
    // The tone lasts 0.8 seconds; the recording below must hold that much sound again.
    MakeTone(game.File("beep.ogg"), 0.8, 440);
    game.Write("main.lua", Script("ksFXPlay('beep.ogg')", ending.code));
    RunOptions options;
    options.display = true;
    // The run's sound is written to out.wav, which is how the test sees whether the writer's file
    // was completed.
    options.wav_file = game.File("out.wav");
    RunResult result = RunKestrum(game, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.exit_status, ending.status) << result.err;
    Wave wave = ReadWave(game.File("out.wav"));
    // An unreadable file makes the remaining checks meaningless, so this one stops the iteration.
    ASSERT_TRUE(wave.valid);
    EXPECT_TRUE(wave.complete);
    // About 0.8 seconds above the 0.02 level, give or take 0.05: the tone was recorded whole,
    // however the process ended.
    EXPECT_NEAR(AudibleSeconds(wave, 0.02), 0.8, 0.05);
    std::vector<std::string> audio = LogMessagesOf(result.log, "AUDIO");
    ASSERT_FALSE(audio.empty());
    // The first AUDIO line shows the device was opened at all, not only that a file was written.
    EXPECT_EQ(audio.front(), "Opening default device...");
  }
}

TEST(EngineAudioTest, ScriptPlaysATrackAtItsVolumeAndTheMusicFunctionsDoNothing) {
  GameFolder game;
  // theme.ogg is 0.5 seconds long and loops as the track; full.ogg is the 0.8-second sound played
  // after the stop.
  MakeTone(game.File("theme.ogg"), 0.5, 440);
  MakeTone(game.File("full.ogg"), 0.8, 440);
  game.Write("main.lua", Script(R"(
ksMusicPlay("theme.ogg", 1)
ksMusicFadeIn(3)
ksCreate(TRACK, "theme")
ksTrackSet("theme.ogg", 1)
ksTrackSetEx(41, 5)
ksTrackSetEx(42, 0)
ksTrackSetEx(99, 1)
ksTrackPlay("theme")
)",
                                R"(
ksTrackStop()
ksFXPlay("full.ogg")
local t = os.clock()
while os.clock() - t < 1.2 do end
ksTerminate()
)"));
  RunOptions options;
  options.display = true;
  options.wav_file = game.File("out.wav");
  RunResult result = RunKestrum(game, options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  Wave wave = ReadWave(game.File("out.wav"));
  ASSERT_TRUE(wave.valid);
  double start = FirstAudible(wave, 0.02);
  double end = LastAudible(wave, 0.02);
  // A negative start stops the test before it is used to place the measuring windows below.
  ASSERT_GE(start, 0);
  // The looping track at volume 5 of 10 until the script stops it, then a
  // sound at full volume.
  double track = Rms(wave, 0, start + 0.1, start + 0.9);
  // The last audible sound is full.ogg, so a window from 0.6 to 0.1 seconds before the end lies
  // inside its 0.8 seconds.
  double full = Rms(wave, 0, end - 0.6, end - 0.1);
  // A ratio of 0.5 within 0.05 matches volume 5 of 10 against full volume.
  EXPECT_NEAR(track / full, 0.5, 0.05);
  // The track plays through the first 1.2-second wait, then the 0.8-second sound follows, about
  // 2.0 seconds in all, so more than 1.9 are expected.
  EXPECT_GT(AudibleSeconds(wave, 0.02), 1.9);
  std::vector<std::string> audio = LogMessagesOf(result.log, "AUDIO");
  // The track went through channel 1 and the stop unloaded that channel.
  EXPECT_NE(std::find(audio.begin(), audio.end(), "Loading theme.ogg at channel 1"), audio.end());
  EXPECT_NE(std::find(audio.begin(), audio.end(), "Unloading channel 1"), audio.end());
}

TEST(EngineAudioTest, PlayExWithWaitBlocksTheScriptUntilTheSoundEnds) {
  GameFolder game;
  MakeTone(game.File("voice.ogg"), 2.5, 440);
  MakeTone(game.File("after.ogg"), 0.2, 660);
  // The script measures the wait itself; the audio thread's own "Auto
  // stopping" line may be written just before or just after the wait ends.
  game.Write("main.lua", Script("local before = os.time()\n"
                                "ksFXPlayEx(13, 'voice.ogg', 1, 0)\n"
                                "print(os.difftime(os.time(), before) >= 2)\n"
                                "ksFXPlay('after.ogg')",
                                "ksTerminate()"));
  RunOptions options;
  options.display = true;
  RunResult result = RunKestrum(game, options);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // os.time counts whole seconds, so a 2.5-second wait yields a difference of 2 or 3; the script
  // prints true only if it was blocked for most of the sound.
  EXPECT_EQ(result.out, "true\n");
  std::vector<std::string> audio = LogMessagesOf(result.log, "AUDIO");
  auto voice = std::find(audio.begin(), audio.end(), "Loading voice.ogg at channel 13");
  auto next = std::find(audio.begin(), audio.end(), "Loading after.ogg at channel 14");
  ASSERT_NE(voice, audio.end());
  ASSERT_NE(next, audio.end());
  // Iterators into one vector compare by position, so voice.ogg must have been loaded before
  // after.ogg, that is, after.ogg only once the wait was over.
  EXPECT_LT(voice, next);
}

// Runs an xdotool command on the focused game window ("key Escape", or
// "windowclose WINDOW" with its id put in) once the log shows the sound
// loaded, so it reaches the wait loop however slowly the engine starts.
void ActWhilePlaying(const GameFolder& game, const std::string& loaded, std::string action) {
  // If the line never appears within 30 seconds, the helper returns without acting and the test's
  // own assertions report the outcome.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // kestrum.log is read afresh every 50 ms until the awaited line is found.
  while (game.Read("kestrum.log").find(loaded) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string display = "DISPLAY=" + VirtualDisplay();
  // The search waits (--sync) for a window titled exactly Greywell, bounded to 20 seconds by
  // timeout; its errors are discarded.
  std::FILE* pipe = popen((display + " timeout 20 xdotool search --sync --name '^Greywell$' 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return;
  char buffer[64] = {};
  // The first output line is the window id; with no output, fgets returns null and the id stays
  // empty.
  std::string window = std::fgets(buffer, sizeof buffer, pipe) ? buffer : "";
  pclose(pipe);
  while (!window.empty() && (window.back() == '\n' || window.back() == '\r')) window.pop_back();
  if (window.empty()) return;
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The six characters of the WINDOW placeholder are replaced by the id, turning "windowclose
  // WINDOW" into "windowclose <id>".
  if (auto at = action.find("WINDOW"); at != std::string::npos) action.replace(at, 6, window);
  // windowfocus --sync runs first, so a key is delivered to the game window.
  std::string command = display + " xdotool windowfocus --sync " + window + " " + action + " >/dev/null 2>&1";
  // Up to 10 tries, 300 ms apart (about three seconds), stopping at the first command that exits
  // with status 0.
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (std::system(command.c_str()) == 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Failure is only reported; the test's assertions decide the outcome.
  std::fprintf(stderr, "xdotool failed\n");
}

TEST(EngineAudioTest, EscapeEndsAWaitedSoundAndUnloadsItsChannel) {
  GameFolder game;
  // The 20-second speech is far longer than the test, so only the Escape key can end the wait in
  // time.
  MakeTone(game.File("speech.ogg"), 20, 440);
  game.Write("main.lua",
             "ksEnable(1010)\nksDisable(1013)\nksSet(1012, 0)\nksInit()\n"
             "ksFXPlayEx(13, 'speech.ogg', 1, 0)\nprint('after')\nksTerminate()\n");
  RunOptions options;
  options.display = true;
  // The thread starts before RunKestrum, which blocks until the engine exits. std::cref passes the
  // folder by reference, so the folder must outlive the join that follows.
  std::thread escape(ActWhilePlaying, std::cref(game), "Loading speech.ogg at channel 13", "key Escape");
  RunResult result = RunKestrum(game, options);
  escape.join();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // "after" is printed only once the waited play has returned.
  EXPECT_EQ(result.out, "after\n");
  std::vector<std::string> audio = LogMessagesOf(result.log, "AUDIO");
  EXPECT_NE(std::find(audio.begin(), audio.end(), "Unloading channel 13"), audio.end());
  // The channel is unloaded but never auto-stopped: Escape, not the sound's end, ended the wait.
  EXPECT_EQ(std::find(audio.begin(), audio.end(), "Auto stopping channel 13"), audio.end());
}

TEST(EngineAudioTest, ClosingTheWindowEndsAWaitAndLetsTheGameEnd) {
  GameFolder game;
  MakeTone(game.File("drone.ogg"), 3, 220);
  // A looping sound waited for never ends by itself.
  game.Write("main.lua",
             "ksEnable(1010)\nksDisable(1013)\nksSet(1012, 0)\nksInit()\n"
             "ksFXPlayEx(9, 'drone.ogg', 1, 1)\nprint('wait ended')\n"
             "ksFXPlayEx(9, 'drone.ogg', 1, 1)\nksRun()\nprint('run returned')\n");
  RunOptions options;
  options.display = true;
  // If the window close never arrives, the looping wait never ends; the 60-second limit bounds
  // that case, and timed_out below reports it.
  options.timeout_seconds = 60;
  std::thread closer(ActWhilePlaying, std::cref(game), "Loading drone.ogg at channel 9", "windowclose WINDOW");
  RunResult result = RunKestrum(game, options);
  closer.join();
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // Both lines mean that the second waited play and ksRun returned without blocking once the
  // window had been closed.
  EXPECT_EQ(result.out, "wait ended\nrun returned\n") << "later waits and the loop end at once too";
  std::vector<std::string> audio = LogMessagesOf(result.log, "AUDIO");
  // The looping channel was unloaded when the wait ended.
  EXPECT_NE(std::find(audio.begin(), audio.end(), "Unloading channel 9"), audio.end());
}

}  // namespace
}  // namespace kestrum::test
