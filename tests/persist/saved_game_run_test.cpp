// Saved games through the real program: a game saved in one run comes back
// whole in a fresh process, past damaged and hostile slot files, and in an
// updated version of the game that has inserted rooms and items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"
#include "tests/harness/sound_files.h"
#include "tests/harness/wave_file.h"

namespace kestrum::test {
namespace {

using Lines = std::vector<std::string>;

// One script for every run: PHASE says what the run does, UPDATED builds
// the next version of the game, with a room and two items before the old
// ones.
const char kGame[] = R"(
ksDisable(1013)
ksSet(1012, 0)
ksInit()
if os.getenv("UPDATED") then
  ksCreate(ROOM, "attic")
  ksBegin(ROOM)
    ksCreate(NODE, "beam")
    ksBegin(NODE)
    ksEnd(NODE)
  ksEnd(ROOM)
  ksCreate(ZOOM, "skylight")
  ksCreate(ITEM, "apple")
  ksCreate(ITEM, "pear")
  ksInventoryAdd()
end
ksCreate(ROOM, "garden")
ksBegin(ROOM)
  ksCreate(NODE, "pond")
  ksBegin(NODE)
  ksEnd(NODE)
  ksTimerCreate(5, 30, "never")
ksEnd(ROOM)
-- The room created last is where the player starts.
ksCreate(ROOM, "hall")
ksBegin(ROOM)
  ksCreate(NODE, "door")
  ksBegin(NODE)
    ksCreate(OBJECT, "lamp")
    ksPlace(10, 20, 30, 40, FRONT)
  ksEnd(NODE)
  ksCreate(NODE, "window")
  ksBegin(NODE)
  ksEnd(NODE)
  ksCreate(ZOOM, "desk")
  ksBegin(ZOOM)
    ksTexture(2002, "desk.tga")
  ksEnd(ZOOM)
  ksCreate(ZOOM, "letter")
  ksBegin(ZOOM)
    ksTexture(2002, "letter.tga")
  ksEnd(ZOOM)
  ksTimerCreate(1, 2, "saveit")
  ksTimerCreate(2, 4, "report")
ksEnd(ROOM)
ksCreate(ITEM, "coin")
ksInventorySet("coin.tga", "A coin.", "It won't fit.")
ksCreate(ITEM, "key")
ksInventorySet("key.tga", "A key.", "No.")
ksCreate(TRACK, "theme")
ksTrackSet("theme.ogg", 1)
ksTrackSetEx(42, 2)

function ring() print("ring") end
function report()
  print("report", score, type(answer), answer, title, ksGet(1017), ksGet(1029), ksGet(ROOM), ksGet(NODE))
  ksDumpWorld(INVENTORY)
  ksDumpWorld(TIMERS)
  ksDumpWorld(ROOM)
  ksDumpWorld(ZOOM)
  ksScreenshot("loaded.ppm")
  ksTimerCreate(3, 1, "ksTerminate")
end

local phase = os.getenv("PHASE")
if phase == "save" then
  score = 12
  answer = "42"
  title = "kept by the running game"
  ksSet(1017, 75)
  ksDisable(1029)
  ksEnable(1010)
  ksBind(ITEM, "coin") ksInventoryAdd()
  ksBind(ITEM, "key") ksInventoryAdd()
  ksTimerCreateGlobal(10, 1, "ring")
  ksTimerCreateGlobal(11, 60, "ring")
  ksTrackPlay("theme")
  function saveit()
    ksSwitch(NODE, "window")
    ksSwitch(ZOOM, "desk")
    ksSwitch(ZOOM, "letter")
    ksSaveGame(1, "first save")
    ksTerminate()
  end
else
  score = 1
  answer = "not yet"
  title = "this run's title"
  ksTimerCreate(9, 1, "load_good")
  function load_good()
    print("untouched", score, answer, ksGet(1017))
    ksDisable(1010)
    ksLoadGame(3)
  end
  ksLoadGame(tonumber(os.getenv("FIRST_SLOT")))
end
ksRun()
)";

// A 1024 x 768 TGA picture of one colour, as a zoom's picture is.
std::string SolidTga(int r, int g, int b) {
  std::string tga(18, '\0');
  tga[2] = 2;  // uncompressed true colour
  tga[13] = 1024 >> 8;
  tga[14] = char(768 & 0xff);
  tga[15] = 768 >> 8;
  tga[16] = 24;
  for (int i = 0; i < 1024 * 768; ++i) tga += {char(b), char(g), char(r)};
  return tga;
}

// The colour, as "r g b" in quarters, of a binary PPM picture a quarter of
// the way across and half way down (clear of the cursor in the middle).
std::string PictureColour(const std::string& ppm) {
  int width = 0, height = 0, max = 0, offset = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &offset) != 3) return "no picture";
  const std::size_t at = std::size_t(offset) + 1 + (std::size_t(height / 2) * width + width / 4) * 3;
  if (at + 3 > ppm.size()) return "no picture";
  const auto* p = reinterpret_cast<const unsigned char*>(ppm.data() + at);
  return std::to_string(p[0] / 64) + " " + std::to_string(p[1] / 64) + " " + std::to_string(p[2] / 64);
}

std::string Bytes(const std::string& file, std::size_t from, std::size_t count) { return file.substr(from, count); }

// Little-endian int32 at an offset.
int Word(const std::string& file, std::size_t at) {
  const auto* p = reinterpret_cast<const unsigned char*>(file.data() + at);
  return int(unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24);
}

std::string LengthWord(std::size_t n) {
  std::string word(4, '\0');
  for (int i = 0; i < 4; ++i) word[i] = static_cast<char>((n >> (8 * i)) & 0xff);
  return word;
}

bool Has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines from the first occurrence of `first` on, `count` of them.
Lines From(const Lines& lines, const std::string& first, std::size_t count) {
  auto start = std::find(lines.begin(), lines.end(), first);
  if (start == lines.end()) return {};
  auto end = lines.end() - start > static_cast<long>(count) ? start + static_cast<long>(count) : lines.end();
  return Lines(start, end);
}

RunResult RunGame(const GameFolder& game, std::vector<std::pair<std::string, std::string>> env,
              const std::string& wav = "") {
  std::remove(game.File("kestrum.log").c_str());
  RunOptions options;
  options.display = true;
  options.env = std::move(env);
  options.wav_file = wav;
  return RunKestrum(game, options);
}

TEST(SavedGameRunTest, AGameComesBackWholeInAFreshProcessPastHostileFilesAndInAnUpdatedGame) {
  GameFolder game;
  MakeTone(game.File("theme.ogg"), 1.5, 440);
  game.Write("desk.tga", SolidTga(0, 0, 255));
  game.Write("letter.tga", SolidTga(255, 0, 0));
  game.Write("kestrum.cfg", "LOG 1\n");
  game.Write("main.lua", kGame);

  RunResult saving = RunGame(game, {{"PHASE", "save"}});
  ASSERT_EQ(saving.exit_status, 0) << saving.err;
  EXPECT_EQ(saving.out, "ring\n");
  const std::string saved = game.Read("kestrum.001");
  ASSERT_GT(saved.size(), 46000u);
  EXPECT_EQ(Bytes(saved, 0, 11), std::string("first save\0", 11));
  // ksRun kept the start of the game in slot 0.
  EXPECT_EQ(Bytes(game.Read("kestrum.000"), 0, 4), std::string("new\0", 4));
  EXPECT_TRUE(From(LogMessagesOf(saving.log, "MAIN"), "Saving game...", 2) == (Lines{"Saving game...", "OK!"}));

  // Slot 2: cut short. Slot 3: the saved game with records that are code
  // before its own.
  game.Write("kestrum.002", saved.substr(0, 50000));
  const std::size_t variables = 80;
  std::string hostile = saved.substr(0, variables) + LengthWord(Word(saved, variables) + 3);
  for (std::string record : {"os.exit(3)", "x=os.execute(\"touch pwned\")", "score=os.exit(3)"})
    hostile += LengthWord(record.size() + 1) + record + std::string(1, '\0');
  hostile += saved.substr(variables + 4);
  game.Write("kestrum.003", hostile);

  RunResult loading = RunGame(game, {{"PHASE", "load"}, {"FIRST_SLOT", "2"}}, game.File("out.wav"));
  ASSERT_EQ(loading.exit_status, 0) << loading.err;
  EXPECT_FALSE(game.Exists("pwned"));
  EXPECT_EQ(loading.out,
            "untouched\t1\tnot yet\t50\n"
            "report\t12\tnumber\t42\tthis run's title\t75\t0\thall\twindow\n");
  const Lines main = LogMessagesOf(loading.log, "MAIN");
  const Lines refused = From(main, "Loading game...", 3);
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[1], "Could not load game!");
  EXPECT_EQ(refused[2].rfind("WARNING | LoadGame : kestrum.002: rooms count 2 needs 4788 bytes", 0), 0u) << refused[2];
  // The log was off when the good game loaded; the game turned it on again.
  EXPECT_EQ(std::count(main.begin(), main.end(), "Loading game..."), 1);
  EXPECT_TRUE(Has(main, "OK!"));
  EXPECT_TRUE(Has(main, "Executing local timer with id 2..."));
  // The saved view entered again: the room at its node, the letter shown
  // over the desk with the stack as saved.
  EXPECT_EQ(From(main, "Switching to ROOM 'hall'", 2), (Lines{"Switching to ROOM 'hall'", "Switching to NODE 'window'"}));
  EXPECT_EQ(From(main, "Switching to ZOOM letter...", 3),
            (Lines{"Switching to ZOOM letter...", "Zooming out...", "Switching to ZOOM letter..."}));
  EXPECT_EQ(PictureColour(game.Read("loaded.ppm")), "3 0 0");
  const Lines core = LogMessagesOf(loading.log, "CORE");
  EXPECT_TRUE(Has(core, "Current zoom: 3"));
  EXPECT_EQ(From(core, "Taken: 2", 3), (Lines{"Taken: 2", "Slot 0: 0", "Slot 1: 1"}));
  EXPECT_TRUE(Has(core, "Slot 2: 2"));
  // The global timers as saved: ring fired, the long one running.
  EXPECT_EQ(From(core, "------- Timer content -------", 7),
            (Lines{"------- Timer content -------", "Timer 0 | ''", "Enabled: 0", "Elapsed: 0", "Timer 10 | 'ring'",
                   "Enabled: 0", "Elapsed: 0"}));
  EXPECT_EQ(From(core, "Timer 11 | 'ring'", 2), (Lines{"Timer 11 | 'ring'", "Enabled: 1"}));
  // The looping theme plays again after the load.
  Wave wave = ReadWave(game.File("out.wav"));
  ASSERT_TRUE(wave.valid);
  const double end = LastAudible(wave, 0.02);
  EXPECT_GT(AudibleSeconds(wave, 0.02), 2.0);
  EXPECT_NEAR(Frequency(wave, 0, end - 1.0, end - 0.2), 440, 10);

  // The next version of the game loads the old save: the hall is room 3,
  // the coin and the key are items 3 and 4.
  RunResult updated = RunGame(game, {{"PHASE", "load"}, {"FIRST_SLOT", "1"}, {"UPDATED", "1"}});
  ASSERT_EQ(updated.exit_status, 0) << updated.err;
  EXPECT_EQ(updated.out, "report\t12\tnumber\t42\tthis run's title\t75\t0\thall\twindow\n");
  const Lines updated_core = LogMessagesOf(updated.log, "CORE");
  EXPECT_EQ(From(updated_core, "Taken: 2", 4), (Lines{"Taken: 2", "Slot 0: 0", "Slot 1: 3", "Slot 2: 4"}));
  EXPECT_TRUE(Has(updated_core, "Current room: 3"));
  EXPECT_TRUE(Has(updated_core, "Current zoom: 4"));
  EXPECT_EQ(PictureColour(game.Read("loaded.ppm")), "3 0 0");
}

}  // namespace
}  // namespace kestrum::test
