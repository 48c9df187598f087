// A cutscene with sound and subtitles through the real program, as a player
// meets it: the pictures on screen are the source's, the sound is heard for
// as long as it lasts, the subtitles come and go, the end fades into the
// view the cutscene started from, Escape ends one early, and a file that
// cannot play is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/harness/player.h"
#include "tests/harness/wave_file.h"

namespace kestrum::test {
namespace {

constexpr int kWidth = 640, kHeight = 480, kBand = 64;
constexpr int kVideoWidth = 320, kVideoHeight = 240, kFrames = 200;  // 8 s at 25 frames a second

void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Where the 320 x 240 video lands in the 640 x 480 window: scaled to the
// band between the interface bands, aspect kept, centred.
struct Placement {
  double scale = std::min(double(kWidth) / kVideoWidth, double(kHeight - 2 * kBand) / kVideoHeight);
  double left = (kWidth - kVideoWidth * scale) / 2;
  double top = kBand + (kHeight - 2 * kBand - kVideoHeight * scale) / 2;
};

// Mean absolute difference between the screen and reference frame `index`
// at the centres of a grid of video pixels (away from the pattern's edges,
// which scaling blurs, only by the median of the grid's differences).
double FrameDifference(const Picture& shot, const std::string& reference, int index) {
  const Placement p;
  const std::size_t frame_bytes = std::size_t(kVideoWidth) * kVideoHeight * 3;
  std::vector<int> differences;
  for (int v = 2; v < kVideoHeight; v += 6)
    for (int u = 2; u < kVideoWidth; u += 6) {
      const int x = int(p.left + (u + 0.5) * p.scale), y = int(p.top + (v + 0.5) * p.scale);
      const Rgb on_screen = shot.At(x, y);
      const auto* source =
          reinterpret_cast<const unsigned char*>(reference.data()) + index * frame_bytes + (v * kVideoWidth + u) * 3;
      differences.push_back((std::abs(on_screen.r - source[0]) + std::abs(on_screen.g - source[1]) +
                             std::abs(on_screen.b - source[2])) /
                            3);
    }
  std::nth_element(differences.begin(), differences.begin() + differences.size() / 2, differences.end());
  return differences[differences.size() / 2];
}

// The frame the screen shows, told by the white block the source moves
// 1.5 video pixels a frame along the black lower quarter; -1 when there is
// none.
int FrameOnScreen(const Picture& shot) {
  const Placement p;
  const int y = int(p.top + 189.5 * p.scale);
  for (int x = int(p.left); x < int(p.left + kVideoWidth * p.scale); ++x)
    if (const Rgb c = shot.At(x, y); c.r > 128 && c.g > 128 && c.b > 128)
      return std::min(int(std::lround((x - p.left) / p.scale / 1.5)), kFrames - 1);
  return -1;
}

// The left and right ends of the white text in the subtitle lines (just
// above the lower band, over the video's black lower quarter); -1 for none.
std::pair<int, int> SubtitleExtent(const Picture& shot) {
  int left = -1, right = -1;
  for (int y = kHeight - kBand - 40; y < kHeight - kBand; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (const Rgb c = shot.At(x, y); c.r > 200 && c.g > 200 && c.b > 200) {
        if (left < 0 || x < left) left = x;
        right = std::max(right, x);
      }
  return {left, right};
}

// The end of the audible stretch that begins at `from` (seconds): where 0.3 s
// of silence starts.
double AudibleUntil(const Wave& wave, double from) {
  for (double t = from; t + 0.3 < wave.Seconds(); t += 0.01)
    if (Rms(wave, 0, t, t + 0.3) < 0.01) return t;
  return wave.Seconds();
}

// One local timer ticks once a second throughout (local timers run during
// cutscenes): during the first cutscene it takes the screenshots, after it
// it counts the seconds to the next step.
const char kScript[] = R"(
ksDisable(1013)
ksInit()
ksCreate(ROOM, 'yard') ksBegin(ROOM)
ksCreate(NODE, 'gate') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do ksTexture(face, 'gate_' .. side .. '.jpg') end
ksEnd(NODE) ksEnd(ROOM)

local phase, shots, count = 'bars', 0, 0
function tick()
  if phase == 'bars' then
    shots = shots + 1
    ksScreenshot('during' .. shots .. '.ppm')
  else
    count = count + 1
    if phase == 'faded' and count == 3 then
      ksScreenshot('settled.ppm')
    elseif phase == 'faded' and count == 5 then
      ksFXPlayEx(14, 'hum.ogg', 1, 0)
      ksCutscene('long.ogg')
      print('long returned')
      ksScreenshot('escaped.ppm')
      phase, count = 'escaped', 0
    elseif phase == 'escaped' and count == 3 then
      ksTerminate()
    end
  end
  ksTimerCreate(1, 1, 'tick')
end
function play()
  ksCutscene('junk.ogg')
  print('junk skipped')
  ksLoadSubtitle('bars.srt')
  ksTimerCreate(1, 1, 'tick')
  ksCutscene('bars.ogg')
  phase = 'faded'
  print('bars returned')
  ksScreenshot('fade.ppm')
end
function look() ksScreenshot('node.ppm') ksTimerCreateGlobal(2, 2, 'play') end
ksTimerCreateGlobal(1, 1, 'look')
ksRun()
)";

TEST(CutsceneProgramTest, PicturesSoundSubtitlesEndAndEscapeThroughTheRealProgram) {
  GameFolder game;
  const std::string dir = game.path() + "/";
  // Colour bars over a black lower quarter, with a white block that moves
  // along it frame by frame.
  const std::string bars =
      "'testsrc=size=320x240:rate=25,drawbox=y=180:w=320:h=60:color=black:t=fill[a];"
      "color=c=white:size=16x14:rate=25[b];[a][b]overlay=x=n*1.5:y=182:shortest=1'";
  Shell("ffmpeg -v error -y -f lavfi -i " + bars + " -f lavfi -i sine=frequency=440:sample_rate=44100 -t 8 "
        "-pix_fmt yuv420p -c:v libtheora -q:v 8 -c:a libvorbis " + dir + "bars.ogg");
  Shell("ffmpeg -v error -y -f lavfi -i " + bars + " -t 8 -f rawvideo -pix_fmt rgb24 " + dir + "bars.rgb");
  Shell("ffmpeg -v error -y -f lavfi -i testsrc=size=160x120:rate=25 -f lavfi -i sine=frequency=330 -t 12 "
        "-c:v libtheora -c:a libvorbis " + dir + "long.ogg");
  Shell("ffmpeg -v error -y -f lavfi -i sine=frequency=880 -t 1 -c:a libvorbis " + dir + "hum.ogg");
  game.Write("junk.ogg", std::string(5000, 'x'));
  game.Write("bars.srt",
             "\xEF\xBB\xBF" "1\r\n00:00:00,000 --> 00:00:02,500\r\n<i>Hi</i>\r\n\r\n"
             "2\r\n00:00:03,000 --> 00:00:05,500\r\nGoodbye, colour bars\r\n");
  CopyGateFaces(game, "test-faces");
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 640 HEIGHT 480\n");
  game.Write("main.ks", kScript);

  RunOptions options;
  options.wav_file = game.File("heard.wav");
  const RunResult run = RunWhilePlaying(game, 90, [&](Player& player) {
    if (!WaitForLog(game, "Loading cutscene long.ogg")) return false;
    Pause(1500);
    player.Key("Escape");
    return true;
  }, options);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "junk skipped\nbars returned\nlong returned\n");

  const std::vector<std::string> video = LogMessagesOf(run.log, "VIDEO");
  auto logged = [&](const std::string& start) {
    for (const std::string& line : video)
      if (line.rfind(start, 0) == 0) return true;
    return false;
  };
  EXPECT_TRUE(logged("ERROR | Cutscene : junk.ogg is not an Ogg file"));
  EXPECT_TRUE(logged("Loading cutscene bars.ogg..."));
  EXPECT_TRUE(logged("Video stream: 320x240 at 25 frames a second, chroma 4:2:0"))
      << testing::PrintToString(video);
  EXPECT_TRUE(logged("Audio stream: 1 channels at 44100 Hz"));
  EXPECT_TRUE(logged("End of cutscene bars.ogg at 8.")) << testing::PrintToString(video);
  EXPECT_TRUE(logged("Stopped cutscene long.ogg at ")) << testing::PrintToString(video);

  // Frames reach the screen in the source's colours, later ones later, and
  // the subtitle due at each moment is there (the video clock and the
  // subtitle clock start within a moment of each other).
  const std::string reference = game.Read("bars.rgb");
  ASSERT_EQ(reference.size(), std::size_t(kVideoWidth) * kVideoHeight * 3 * kFrames);
  int previous = -1, shots = 0, first_cue = 0, second_cue = 0, none = 0;
  for (int i = 1; game.Exists("during" + std::to_string(i) + ".ppm"); ++i) {
    const Picture shot(game.Read("during" + std::to_string(i) + ".ppm"));
    ASSERT_FALSE(shot.empty());
    const int index = FrameOnScreen(shot);
    SCOPED_TRACE(testing::Message() << "shot " << i << " shows frame " << index);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, kFrames);
    EXPECT_LT(FrameDifference(shot, reference, index), 12);
    EXPECT_GT(index, previous);
    previous = index;
    ++shots;
    const double t = index / 25.0;
    const auto [left, right] = SubtitleExtent(shot);
    const int centre = (left + right) / 2;
    if (t > 0.3 && t < 2.2) {
      ++first_cue;
      EXPECT_LT(right - left, 30);  // "Hi": two characters, 10 units each
      EXPECT_NEAR(centre, kWidth / 2, 6);
    } else if (t > 3.3 && t < 5.2) {
      ++second_cue;
      EXPECT_NEAR(right - left, 195, 10);  // twenty characters
      EXPECT_NEAR(centre, kWidth / 2, 6);
    } else if (t > 5.8) {
      ++none;
      EXPECT_EQ(left, -1) << "the cue has ended";
    }
  }
  EXPECT_GE(shots, 6);
  EXPECT_GE(first_cue, 1);
  EXPECT_GE(second_cue, 1);
  EXPECT_GE(none, 1);

  // The end fades from the video's last picture into the node view.
  const Picture node(game.Read("node.ppm"));
  const Picture fade(game.Read("fade.ppm"));
  const Picture settled(game.Read("settled.ppm"));
  const Picture escaped(game.Read("escaped.ppm"));
  ASSERT_FALSE(node.empty() || fade.empty() || settled.empty() || escaped.empty());
  const int fade_index = FrameOnScreen(fade);
  EXPECT_GE(fade_index, kFrames - 3);
  if (fade_index >= 0) {
    EXPECT_LT(FrameDifference(fade, reference, fade_index), 16);
  }
  EXPECT_LT(ChangedShare(node, settled), 0.02);
  // Escape returns to the node view at once.
  EXPECT_LT(ChangedShare(node, escaped), 0.02);

  // The sound: the tone for the video's eight seconds; after Escape the
  // cutscene's sound and the effect on channel 14 have stopped.
  const Wave wave = ReadWave(game.File("heard.wav"));
  ASSERT_TRUE(wave.valid);
  const double start = FirstAudible(wave, 0.02);
  ASSERT_GE(start, 0);
  EXPECT_NEAR(AudibleUntil(wave, start) - start, 8.0, 0.15);
  EXPECT_NEAR(Frequency(wave, 0, start + 1, start + 7), 440, 5);
  EXPECT_LT(LastAudible(wave, 0.02), wave.Seconds() - 0.5);
}

}  // namespace
}  // namespace kestrum::test
