// View switching as a game meets it: one run of the real program walks
// through nodes, zooms, overlays and rooms on timers, taking pictures of what
// the screen shows, while OpenAL's wave writer records what is heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/harness/picture.h"
#include "tests/harness/process.h"
#include "tests/harness/wave_file.h"
#include "tests/render/render_helpers.h"

namespace kestrum::test {
namespace {

RunOptions OnDisplay() {
  RunOptions options;
  options.display = true;
  options.env = {{"SDL_VIDEODRIVER", "x11"}, {"LIBGL_ALWAYS_SOFTWARE", "1"}};
  options.timeout_seconds = 150;
  return options;
}

void Tone(const GameFolder& game, const std::string& name, double seconds, int frequency) {
  const std::string command = "sox -q -n -r 44100 -c 1 '" + game.File(name) + "' synth " +
                              std::to_string(seconds) + " sine " + std::to_string(frequency);
  ASSERT_EQ(std::system(command.c_str()), 0) << "sox makes the test sounds";
}

// Whether `wanted` occurs in `lines` in this order (other lines may come
// between).
bool InOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted) {
  auto at = lines.begin();
  for (const std::string& line : wanted) {
    at = std::find(at, lines.end(), line);
    if (at == lines.end()) return false;
    ++at;
  }
  return true;
}

// The log's error and warning lines, to explain a failure.
std::string Complaints(const std::string& log) {
  std::string found;
  for (const std::string& line : LogMessages(log))
    if (line.find("ERROR") != std::string::npos || line.find("WARNING") != std::string::npos) found += line + "\n";
  return found;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
  return int(std::count(lines.begin(), lines.end(), line));
}

// The sounds heard, in order: the frequency of each audible stretch.
std::vector<int> SoundsHeard(const Wave& wave) {
  std::vector<int> heard;
  const double window = 0.01, threshold = 0.05;
  double start = -1, last = -1;
  auto close = [&] {
    if (start >= 0 && last - start > 0.1) heard.push_back(int(Frequency(wave, 0, start + 0.02, last - 0.02)));
  };
  for (double t = 0; t + window <= wave.Seconds(); t += window) {
    if (Rms(wave, 0, t, t + window) < threshold) continue;
    if (start < 0 || t - last > 0.1) {
      close();
      start = t;
    }
    last = t + window;
  }
  close();
  return heard;
}

const Rgb kRed{255, 0, 0}, kGreen{0, 200, 0}, kOrange{255, 140, 0}, kYellow{255, 255, 0};
const Rgb kMagenta{255, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kBlue{0, 0, 255};
const Rgb kCyan{0, 255, 255};

TEST(ViewSwitchTest, APlayerWalksThroughNodesZoomsOverlaysAndRooms) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  auto face = [&](const char* name, Rgb c) { WriteBytes(game, name, SolidJpeg(1024, 1024, c.r, c.g, c.b)); };
  face("red.jpg", kRed);
  face("green.jpg", kGreen);
  face("orange.jpg", kOrange);
  face("grey.jpg", {128, 128, 128});
  face("blue.jpg", kBlue);
  face("cyan.jpg", kCyan);
  WriteBytes(game, "yellow.jpg", SolidJpeg(1024, 640, 255, 255, 0));
  WriteBytes(game, "magenta.jpg", SolidJpeg(512, 512, 255, 0, 255));
  WriteBytes(game, "note.tga", MakeTga(2, 128, 128, 32, Bytes(128 * 128 * 4, 255)));
  Tone(game, "step.ogg", 0.3, 220);
  Tone(game, "desk_in.ogg", 0.4, 440);
  Tone(game, "drawer_in.ogg", 0.4, 660);
  Tone(game, "note_in.ogg", 0.3, 550);
  Tone(game, "drawer_out.ogg", 0.3, 880);
  Tone(game, "desk_out.ogg", 0.3, 330);
  Tone(game, "splash.ogg", 0.3, 770);
  game.Write("main.ks", R"(
ksDisable(1013)
ksSet(1018, 103)
ksInit()
local function node(name, faces, footstep)
  ksCreate(NODE, name) ksBegin(NODE)
  for i, file in ipairs(faces) do ksTexture(i, file) end
  if footstep then ksFootstep(footstep) end
  ksEnd(NODE)
end
ksCreate(ROOM, 'house') ksBegin(ROOM)
node('hall', {'red.jpg', 'red.jpg', 'red.jpg', 'red.jpg', 'red.jpg', 'red.jpg'})
node('cellar', {'green.jpg', 'green.jpg', 'orange.jpg', 'green.jpg', 'green.jpg', 'green.jpg'}, 'step.ogg')
ksEnd(ROOM)
ksCreate(ROOM, 'garden') ksBegin(ROOM) ksOnEnter('entered')
node('lawn', {'grey.jpg', 'grey.jpg', 'grey.jpg', 'grey.jpg', 'grey.jpg', 'grey.jpg'}, 'missing.ogg')
node('pond', {'blue.jpg', 'nothing.jpg', 'blue.jpg', 'blue.jpg', 'blue.jpg', 'blue.jpg'}, 'splash.ogg')
ksEnd(ROOM)
ksCreate(ZOOM, 'desk') ksTexture(ZOOM, 'yellow.jpg') ksAudio(ZOOM, 'desk_in.ogg') ksAudio(ZOOM_OUT, 'desk_out.ogg')
ksCreate(ZOOM, 'drawer') ksTexture(ZOOM, 'magenta.jpg') ksAudio(ZOOM, 'drawer_in.ogg') ksAudio(ZOOM_OUT, 'drawer_out.ogg')
ksCreate(OVERLAY, 'note') ksOverlay('note.tga', 'note_in.ogg', '')
ksSwitch(ROOM, 'house')

-- The room's handler finds the player at the room's node, and moves on.
function entered()
  print('entered ' .. ksGet(NODE))
  ksSwitch(NODE, 'pond')
end

-- A picture is of the first frame after the step's own actions. A step
-- that switches is given three seconds, so that its fade has ended (at
-- fade speed 75: fourteen frames at 60 per second, more when the machine is
-- slow) before the next picture.
local steps = {
  {function() ksCamera(LEFT) ksScreenshot('hall.ppm') ksSwitch(ZOOM_OUT, '') ksSwitch(ZOOM_BACK, '') end, 1},
  {function() ksSwitch(NODE, 'cellar') ksScreenshot('cellar_first.ppm') end, 3},
  {function() ksScreenshot('cellar.ppm') end, 1},
  {function() ksCamera(FRONT) ksSwitch(ZOOM, 'desk') end, 3},
  {function() ksScreenshot('desk.ppm') end, 1},
  {function() ksSwitch(ZOOM, 'drawer') end, 3},
  {function() ksScreenshot('drawer.ppm') end, 1},
  {function() ksSwitch(OVERLAY, 'note') end, 3},
  {function() ksScreenshot('note_on_zoom.ppm') end, 1},
  {function() ksSwitch(ZOOM_OUT, '') end, 3},
  {function() ksScreenshot('desk_again.ppm') end, 1},
  {function() ksSwitch(ZOOM_OUT, '') end, 3},
  {function() ksScreenshot('cellar_again.ppm') end, 1},
  {function() ksSwitch(OVERLAY, 'note') end, 3},
  {function() ksScreenshot('note_on_node.ppm') end, 1},
  {function() ksSwitch(ROOM, 'garden') end, 3},
  {function() ksScreenshot('pond.ppm') end, 1},
  {function() ksTextureUpdate(FRONT, 'cyan.jpg', 1) end, 3},
  {function() ksScreenshot('cyan.ppm') end, 1},
}
local step = 0
function tick()
  step = step + 1
  if not steps[step] then ksTerminate() end
  steps[step][1]()
  -- Room timers run in every view.
  ksBind(ROOM, ksGet(ROOM))
  ksTimerCreate(1, steps[step][2], 'tick')
end
ksTimerCreate(1, 1, 'tick')
ksRun()
)");
  RunOptions options = OnDisplay();
  options.wav_file = game.File("heard.wav");
  RunResult run = RunKestrum(game, options);
  ASSERT_FALSE(run.timed_out) << run.log;
  EXPECT_EQ(run.exit_status, 0) << run.err << Complaints(run.log);
  EXPECT_EQ(run.out, "entered lawn\n");

  // Zooming out with no zoom open only says so; the hall stays, unfaded.
  const std::vector<std::string> main = LogMessagesOf(run.log, "MAIN");
  EXPECT_TRUE(InOrder(main, {"Zooming out...", "Zooming back...", "Switching to NODE 'cellar'"}));
  Picture hall(game.Read("hall.ppm"));
  ASSERT_FALSE(hall.empty());
  EXPECT_GT(hall.Share(100, 100, 900, 650, kRed), 0.95);

  // A node switch: its steps in order; the first frame still shows the old
  // picture whole, a second later the new node at the same heading.
  EXPECT_TRUE(InOrder(main, {"Switching to NODE 'cellar'", "Loading main texture set...",
                             "Loading mask texture set...", "Creating objects..."}));
  EXPECT_GT(Picture(game.Read("cellar_first.ppm")).Share(100, 100, 900, 650, kRed), 0.95);
  EXPECT_GT(Picture(game.Read("cellar.ppm")).Share(100, 100, 900, 650, kOrange), 0.95) << "yaw kept";

  // Zooms: a 1024-wide picture one to one in the view, a narrower one
  // stretched by 1.28 over what the slot was cleared to.
  Picture desk(game.Read("desk.ppm")), drawer(game.Read("drawer.ppm"));
  EXPECT_GT(desk.Share(0, 70, 1023, 700, kYellow), 0.95);
  EXPECT_GT(drawer.Share(0, 70, 640, 700, kMagenta), 0.95);
  EXPECT_GT(drawer.Share(680, 70, 1023, 700, kBlack), 0.95);

  // The overlay over the view it came from: a zoom, then a node.
  Picture on_zoom(game.Read("note_on_zoom.ppm")), on_node(game.Read("note_on_node.ppm"));
  // The square shows stretched after the narrow drawer, one to one after the
  // desk.
  EXPECT_GT(on_zoom.Share(10, 70, 150, 220, kWhite), 0.95);
  EXPECT_GT(on_zoom.Share(300, 300, 600, 600, kMagenta), 0.95);
  EXPECT_GT(on_node.Share(10, 70, 120, 185, kWhite), 0.95);
  EXPECT_GT(on_node.Share(140, 70, 150, 185, kGreen), 0.95);
  EXPECT_GT(on_node.Share(300, 300, 900, 600, kGreen), 0.95);

  // Zooming out of the drawer shows the desk again; out of the desk, the node.
  EXPECT_GT(Picture(game.Read("desk_again.ppm")).Share(0, 70, 1023, 700, kYellow), 0.95);
  EXPECT_GT(Picture(game.Read("cellar_again.ppm")).Share(100, 100, 900, 650, kGreen), 0.95);

  // A room: its entry node loads before its handler runs, and the handler's
  // own switch completes; a face that does not load is only reported.
  EXPECT_TRUE(InOrder(main, {"Switching to ROOM 'garden'", "Switching to NODE 'lawn'", "Creating objects...",
                             "Calling Lua function...", "Switching to NODE 'pond'", "Creating objects..."}));
  EXPECT_GT(Picture(game.Read("pond.ppm")).Share(100, 100, 900, 650, kBlue), 0.95);
  const std::vector<std::string> render = LogMessagesOf(run.log, "RENDER");
  EXPECT_EQ(Count(render, "WARNING | LoadTexture : texture nothing.jpg not loaded"), 1);

  // A face changed in place.
  EXPECT_GT(Picture(game.Read("cyan.ppm")).Share(100, 100, 900, 650, kCyan), 0.95);

  // The end fades through the black zoom.
  EXPECT_TRUE(InOrder(main, {"Switching to ZOOM black...", "Zooming out...", "Terminating...",
                             "*** Log file finished ***"}));

  // What was heard: the footstep, both zooms' enter sounds, the overlay, the
  // drawer's exit with no second enter of the desk, the desk's exit, the
  // overlay again, the pond's footstep (the lawn's is missing).
  const std::vector<std::string> audio = LogMessagesOf(run.log, "AUDIO");
  EXPECT_EQ(Count(audio, "Loading step.ogg at channel 8"), 1);
  EXPECT_EQ(Count(audio, "Loading desk_in.ogg at channel 14"), 1);
  EXPECT_EQ(Count(audio, "Loading drawer_out.ogg at channel 14"), 1);
  Wave wave = ReadWave(game.File("heard.wav"));
  ASSERT_TRUE(wave.valid);
  const std::vector<int> expected = {220, 440, 660, 550, 880, 330, 550, 770};
  const std::vector<int> heard = SoundsHeard(wave);
  ASSERT_EQ(heard.size(), expected.size()) << ::testing::PrintToString(heard);
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(heard[i], expected[i], expected[i] * 0.05) << i;
}

TEST(ViewSwitchTest, ASwitchToANameThatDoesNotExistHalts) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 640 HEIGHT 480\n");
  game.Write("main.ks",
             "ksInit()\n"
             "ksCreate(ROOM, 'house') ksBegin(ROOM) ksCreate(NODE, 'hall') ksEnd(ROOM)\n"
             "ksSwitch(NODE, 'nowhere')\n"
             "print('not reached')\n");
  RunResult run = RunKestrum(game, OnDisplay());
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Count(LogMessagesOf(run.log, "CORE"), "ERROR | RetrieveID : ID not found for 'nowhere'!"), 1)
      << Complaints(run.log);
}

}  // namespace
}  // namespace kestrum::test
