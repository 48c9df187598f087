// A conversation through the real program: a script's lines on the voice
// channel in order, heard over the ducked music in the wave writer's output,
// one of them cut short with Escape, their texts in the band for as long as
// they play.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/harness/player.h"
#include "tests/harness/process.h"
#include "tests/harness/wave_file.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::Pause;
using test::Picture;
using test::Player;
using test::TextInBand;
using test::Wave;

const char kScript[] = R"(
ksDisable(1013)
ksDisable(1029)  -- no hints: the optional line is left out
ksInit()
ksCreate(ROOM, 'hall') ksBegin(ROOM)
ksCreate(NODE, 'centre') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do
  ksTexture(face, 'gate_' .. side .. '.jpg')
end
ksEnd(NODE) ksEnd(ROOM)
ksCreate(TRACK, 'music') ksTrackSet('music.ogg', 1) ksTrackSetEx(41, 10) ksTrackSetEx(42, 0)
ksCreate(SCRIPT, 'talk')
ksScriptAdd('one.ogg', 'The first line.', 0)
ksScriptAdd('two.ogg', 'The second line, cut short.', 0)
ksScriptAdd('missing.ogg', '', 0)
ksScriptAdd('extra.ogg', 'Only with hints.', 1)
ksScriptAdd('three.ogg', 'The third line.', 0)

function start()
  ksTrackPlay('music')
  ksSleep(2)
  io.open('talking', 'w'):close()
  ksScriptGo('talk')
  io.open('talked', 'w'):close()
  ksSleep(1)
  print('done')
  ksTerminate()
end
ksTimerCreateGlobal(1, 1, 'start')
ksRun()
)";

// The amplitude of the sine of `frequency` in the first channel over
// [from, to) seconds, by correlation.
double ToneAmplitude(const Wave& wave, double frequency, double from, double to) {
  const std::vector<float>& samples = wave.samples[0];
  const std::size_t begin = std::size_t(std::max(0.0, from) * wave.rate);
  const std::size_t end = std::min(samples.size(), std::size_t(to * wave.rate));
  if (end <= begin) return 0;
  double re = 0, im = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const double phase = 2 * M_PI * frequency * double(i) / wave.rate;
    re += samples[i] * std::cos(phase);
    im += samples[i] * std::sin(phase);
  }
  return 2 * std::hypot(re, im) / double(end - begin);
}

// The first and last 50 ms windows in which the tone is heard, in seconds;
// -1 when never.
std::pair<double, double> Heard(const Wave& wave, double frequency) {
  double first = -1, last = -1;
  for (double t = 0; t + 0.05 <= wave.Seconds(); t += 0.05)
    if (ToneAmplitude(wave, frequency, t, t + 0.05) > 0.05) {
      if (first < 0) first = t;
      last = t + 0.05;
    }
  return {first, last};
}

// A quiet sine tone, so that voice and music together never clip.
void Tone(const GameFolder& game, const std::string& name, double seconds, int frequency) {
  const std::string command = "sox -q -n -r 44100 -c 1 '" + game.File(name) + "' synth " +
                              std::to_string(seconds) + " sine " + std::to_string(frequency) + " vol 0.3";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(SpokenLinesTest, LinesPlayInOrderOverDuckedMusicAndEscapeSkipsOne) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "sample");
  Tone(game, "music.ogg", 2.0, 200);
  Tone(game, "one.ogg", 0.8, 500);
  Tone(game, "two.ogg", 12.0, 700);
  Tone(game, "extra.ogg", 0.8, 1100);
  Tone(game, "three.ogg", 0.8, 900);
  game.Write("main.ks", kScript);

  test::RunOptions options;
  options.wav_file = game.File("out.wav");
  Picture speaking, after;
  test::PlayedRun run = test::RunWhilePlaying(game, 120, [&](Player& player) {
    if (!test::WaitForFile(game, "talking")) return false;
    Pause(5500);  // into the second line, past the time its text alone would stay
    speaking = player.Grab();
    player.Key("Escape");
    if (!test::WaitForFile(game, "talked")) return false;
    Pause(300);
    after = player.Grab();
    return true;
  }, options);
  ASSERT_TRUE(run.played) << run.out << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "done\n");

  const Wave wave = test::ReadWave(game.File("out.wav"));
  ASSERT_TRUE(wave.valid);
  const auto one = Heard(wave, 500), two = Heard(wave, 700), three = Heard(wave, 900);
  ASSERT_GE(one.first, 0);
  ASSERT_GE(two.first, 0);
  ASSERT_GE(three.first, 0);
  EXPECT_LT(one.second, two.first + 0.1) << "in order, one at a time";
  EXPECT_LT(two.second, three.first + 0.1);
  EXPECT_NEAR(one.second - one.first, 0.8, 0.15);
  EXPECT_LT(two.second - two.first, 9.0) << "Escape cut the second line short";
  EXPECT_NEAR(three.second - three.first, 0.8, 0.15) << "and only that line";
  EXPECT_LT(Heard(wave, 1100).first, 0) << "the optional line left out without hints";

  // The music at full volume before, a quarter lower under the lines, back
  // after them.
  const double before = ToneAmplitude(wave, 200, one.first - 0.6, one.first - 0.1);
  const double under = ToneAmplitude(wave, 200, one.first + 0.1, one.second - 0.1);
  const double back = ToneAmplitude(wave, 200, three.second + 0.2, three.second + 0.7);
  ASSERT_GT(before, 0.05);
  EXPECT_NEAR(under / before, 0.75, 0.05);
  EXPECT_NEAR(back / before, 1.0, 0.05);

  EXPECT_GT(TextInBand(speaking), 0.001) << "the line's text for as long as its voice speaks";
  EXPECT_LT(TextInBand(after), 0.0002) << "cleared at the end";
}

}  // namespace
}  // namespace kestrum
