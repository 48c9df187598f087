// The game checker through the real program, as an author meets it: a game
// with one planted fault of each kind gets exactly one line for each, at the
// script line that set the fault; the games that ship check clean; the
// command line is refused with status 2 when it is wrong.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/game_folder.h"
#include "tests/harness/process.h"
#include "tests/harness/sound_files.h"

namespace kestrum::test {
namespace {

// Each planted fault ends its line with a marker comment, `-- @name`; the
// expected report names the marker instead of the line number.
const char kScript[] = R"lua(
ksInit()

local function goStudy()
  ksSwitch(NODE, "study")
end

function onStudyDoor()
  goStudy()
end

function takeKey()
  ksBind(ITEM, "key")
  ksInventoryAdd()
end

function openChest()
  ksSwitch(ZOOM, "chest")
  ksCutscene("intro.ogv") -- @cutscene
end

function ringBell()
  ksFXPlay("loose.ogg") -- @loose
end

function peek()
  ksSwitch(ZOOM, "nowhere") -- @nozoom
end

function toGarden()
  ksSwitch(ROOM, "garden")
end

function enterGarden()
  ksSetLastVisited("shed")
end

lucky = 7

ksCreate(ITEM, "key")
ksInventorySet("key.tga", "A key", "No.")
ksCreate(ITEM, "coin") -- @coin
ksInventorySet("big.tga", "A coin", "No.") -- @bigicon

ksCreate(ROOM, "garden")
ksOnEnter("enterGarden")
ksBegin(ROOM)
ksCreate(NODE, "lawn")
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksEnd(NODE)
ksCreate(NODE, "shed")
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksEnd(NODE)
ksEnd(ROOM)

ksCreate(ROOM, "house")
ksBegin(ROOM)
ksCreate(NODE, "hall")
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksTexture(2, "hall_s.jpg")
ksTexture(3, "missing.jpg") -- @face
ksTexture(4, "hall_w.jpg") -- @mask
ksTexture(5, "hall_up.jpg")
ksTexture(6, "hall_down.jpg")
ksFootstep("steps.ogg") -- @notogg
ksCreate(OBJECT, "door")
ksPlace(0, 0, 100, 100, 1)
ksOnClick(NODE, "kitchen") -- @target
ksReaction("key", SHOW_TEXT, "Locked.") -- @reaction
ksCreate(OBJECT, "desk")
ksPlace(200, 0, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "openChest")
ksReaction("key", CALL_FUNCTION, "ringBell")
ksCreate(OBJECT, "lamp")
ksPlace(400, 0, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "noSuchFunction") -- @undefined
ksCreate(OBJECT, "clock")
ksPlace(600, 0, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "lucky") -- @number
ksCreate(OBJECT, "rug")
ksPlace(800, 0, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "takeKey")
ksCreate(OBJECT, "arch")
ksPlace(800, 200, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "onStudyDoor")
ksCreate(OBJECT, "gate")
ksPlace(800, 400, 100, 100, 1)
ksOnClick(CALL_FUNCTION, "toGarden")
ksEnd(NODE)
ksCreate(NODE, "study")
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksEnd(NODE)
ksCreate(NODE, "cellar") -- @cellar
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksEnd(NODE)
ksCreate(ZOOM, "chest")
ksBegin(ZOOM)
ksTexture(ZOOM, "broken.jpg") -- @broken
ksCreate(OBJECT, "lid")
ksPlace(10, 10, 50, 50, 0)
ksOnClick(CALL_FUNCTION, "peek")
ksEnd(ZOOM)
ksCreate(ZOOM, "drawer") -- @drawer
ksBegin(ZOOM)
ksTexture(ZOOM, "hall_n.jpg")
ksEnd(ZOOM)
ksBegin(ROOM) -- @level
ksEnd(ROOM)

ksCreate(ROOM, "attic") -- @attic
ksBegin(ROOM)
ksCreate(NODE, "beams")
ksBegin(NODE)
ksTexture(1, "hall_n.jpg")
ksEnd(NODE)
ksEnd(ROOM)

ksCreate(ROOM, "void") -- @void

ksCreate(TRACK, "music")
ksTrackSet3D("tone.ogg", "left.ogg", "tone.ogg", 0) -- @surround
ksLoadSubtitle("intro.srt") -- @subtitles

ksSwitch(ROOM, "house")
ksRun()
)lua";

// What each marked line gets, in the order of the script.
const std::vector<std::pair<std::string, std::string>> kExpected = {
    {"cutscene", "cutscene 'intro.ogv' is missing: it is not in the archive ./game.res"},
    {"loose", "sound 'loose.ogg' is missing: it is not in the archive ./game.res"},
    {"nozoom", "ksSwitch names zoom 'nowhere', but no zoom has that name"},
    {"coin",
     "item 'coin' is never added to the inventory: no ksInventoryAdd follows ksBind(ITEM, 'coin') in the script "
     "or a handler"},
    {"bigicon", "item icon 'big.tga' is 128 x 128 pixels, larger than its slot (64)"},
    {"face", "node face 'missing.jpg' is missing: it is not in the archive ./game.res"},
    {"mask", "mask 'hall_w_msk.tga' of node face 'hall_w.jpg' cannot be decoded as a TGA picture"},
    {"notogg", "sound 'steps.ogg' is not an Ogg Vorbis file"},
    {"target", "object 'door' switches to node 'kitchen', but room 'house' has no node of that name"},
    {"reaction",
     "the reaction of object 'door' to item 'key' never runs: the object's click is a switch to node 'kitchen' "
     "(reactions run only for clicks that show a text or call a function)"},
    {"undefined", "handler 'noSuchFunction' is not a global function when ksRun is reached"},
    {"number", "handler 'lucky' is a number, not a function, when ksRun is reached"},
    {"cellar", "node 'cellar' cannot be reached from the start: no switch or ksSetLastVisited leads to it"},
    {"broken", "zoom picture 'broken.jpg' cannot be decoded (JPEG datastream contains no image)"},
    {"drawer", "zoom 'drawer' cannot be reached from the start: no switch leads to it"},
    {"level", "ksBegin: rooms can only be created at world level!"},
    {"attic", "room 'attic' cannot be reached from the start: no switch leads to it"},
    {"void", "room 'void' has no entry node: no node was built in it"},
    {"surround", "sound 'left.ogg' is missing: it is not in the archive ./game.res"},
    {"subtitles", "subtitles 'intro.srt': malformed cue in intro.srt at line 5"},
};

int MarkerLine(const std::string& marker) {
  std::istringstream script(kScript);
  std::string line;
  for (int number = 1; std::getline(script, line); ++number)
    if (line.size() >= marker.size() + 4 && line.compare(line.size() - marker.size() - 4, std::string::npos, "-- @" + marker) == 0)
      return number;
  ADD_FAILURE() << "no marker " << marker;
  return 0;
}

// getline yields no empty piece after a final newline, so output ending in "\n" gives exactly its
// lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// An uncompressed 32-bit TGA of one grey.
std::string Tga(int side) {
  // A standard 18-byte TGA header: type 2 is uncompressed true colour, bytes 12 to 15 hold width
  // and height low byte first, and pixels are 32 bits with 8 alpha bits in the descriptor. For
  // side 128 the width bytes are 0x80 and 0x00, followed by 128 × 128 × 4 pixel bytes.
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = char(side & 0xFF), bytes[13] = char(side >> 8);
  bytes[14] = char(side & 0xFF), bytes[15] = char(side >> 8);
  bytes[16] = 32;
  bytes[17] = 8;
  return bytes + std::string(std::size_t(side) * side * 4, '\x80');
}

// The sample game sits beside the directory of the binaries.
std::string SampleDir() { return BinDir() + "/../sample"; }

// Collects the arguments and a timeout for RunProgram, 30 seconds unless one is given.
RunOptions Args(std::vector<std::string> args, double timeout_seconds = 30) {
  RunOptions options;
  options.args = std::move(args);
  options.timeout_seconds = timeout_seconds;
  return options;
}

TEST(GameCheck, EachPlantedFaultGetsItsLineAtTheScriptLineThatSetIt) {
  GameFolder game;
  GameFolder media;
  // The sample's gate pictures become the hall faces; missing.jpg is never added, which gives the
  // @face report.
  for (const char* side : {"n", "s", "w", "up", "down"})
    media.CopyIn(SampleDir() + "/gate_" + std::string(side) + ".jpg", "hall_" + std::string(side) + ".jpg");
  // The 32-pixel icon fits the 64-pixel slot; the 128-pixel one gives @bigicon.
  media.Write("key.tga", Tga(32));
  media.Write("big.tga", Tga(128));
  // Each of these files is present but bad, giving @mask, @broken and @notogg; the JPEG bytes
  // begin with the start-of-image and APP0 markers, so only decoding finds the fault.
  media.Write("hall_w_msk.tga", "not a picture");
  media.Write("broken.jpg", std::string("\xFF\xD8\xFF\xE0", 4) + "no picture follows");
  media.Write("steps.ogg", "not a sound");
  // A real tone serves as the centre and right of the surround track; left.ogg is never made,
  // which gives @surround.
  MakeTone(media.File("tone.ogg"), 0.2, 440);
  // RunProgram packs the media folder into game.res, the archive the checker reads.
  RunResult pack = RunProgram(RespackPath(), media.path(), Args({"--create", game.File("game.res"), "--from", "."}));
  ASSERT_EQ(pack.exit_status, 0) << pack.err;
  // Loose beside the archive, which the game does not look at.
  MakeTone(game.File("loose.ogg"), 0.2, 440);
  game.Write("intro.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:0x,000 --> bad\nBroken\n");
  game.Write("main.lua", kScript);

  // Exit status 1 means problems were found.
  RunResult run = RunProgram(KestrumPath(), SourceDir(), Args({"--check", game.path()}));
  EXPECT_EQ(run.exit_status, 1) << run.err;
  std::vector<std::string> expected;
  // Each report line is the script path, the marker's line and the message, in script order.
  for (const auto& [marker, message] : kExpected)
    expected.push_back(game.path() + "/main.lua:" + std::to_string(MarkerLine(marker)) + ": " + message);
  EXPECT_EQ(Lines(run.out), expected);
  // The summary goes to stderr with the count, 20 here.
  EXPECT_EQ(run.err, "kestrum: " + std::to_string(kExpected.size()) + " problems found\n");
  // A check leaves nothing behind: no log, no saved game.
  EXPECT_FALSE(game.Exists("kestrum.log"));
  EXPECT_FALSE(game.Exists("kestrum.000"));
}

// Names a handler computes could be any: a switch through a helper may go
// to every node, and on from there; an item bound by a parameter may be any
// item. Nothing is called out of reach then.
TEST(GameCheck, NamesComputedAtRunTimeLeaveNothingOutOfReach) {
  GameFolder game;
  game.Write("lamp.tga", Tga(32));
  // Both helpers take names as parameters. The cellar is reached only through go, the lamp is
  // added only through give, and the crate is reached only from the cellar; a clean run shows that
  // none of them is reported.
  game.Write("main.lua",
             "ksDisable(1013)\n"
             "ksInit()\n"
             "local function go(kind, name) ksSwitch(kind, name) end\n"
             "local function give(name) ksBind(ITEM, name) ksInventoryAdd() end\n"
             "function onDoor() go(NODE, 'cellar') end\n"
             "function onShelf() give('lamp') end\n"
             "ksCreate(ITEM, 'lamp') ksInventorySet('lamp.tga', 'A lamp.', 'No.')\n"
             "ksCreate(ROOM, 'house') ksBegin(ROOM)\n"
             "ksCreate(NODE, 'hall') ksBegin(NODE)\n"
             "ksCreate(OBJECT, 'door') ksPlace(0, 0, 100, 100, 1) ksOnClick(CALL_FUNCTION, 'onDoor')\n"
             "ksCreate(OBJECT, 'shelf') ksPlace(200, 0, 100, 100, 1) ksOnClick(CALL_FUNCTION, 'onShelf')\n"
             "ksEnd(NODE)\n"
             "ksCreate(NODE, 'cellar') ksBegin(NODE)\n"
             "ksCreate(OBJECT, 'hatch') ksPlace(0, 0, 100, 100, 1) ksOnClick(ZOOM, 'crate')\n"
             "ksEnd(NODE)\n"
             "ksCreate(ZOOM, 'crate')\n"
             "ksEnd(ROOM)\n"
             "ksSwitch(ROOM, 'house')\n"
             "ksRun()\n");
  // The game runs inside its folder with no path after --check.
  RunResult run = RunProgram(KestrumPath(), game.path(), Args({"--check"}));
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(GameCheck, AGameThatHaltsIsReportedUpToTheLineItStopsAt) {
  GameFolder game;
  // The second ksBegin(ROOM) is reported and the script goes on; binding a node that does not
  // exist halts the game, and the check stops with it, reporting the halt at the same line.
  game.Write("main.lua",
             "ksInit()\n"
             "ksCreate(ROOM, 'r')\n"
             "ksBegin(ROOM)\n"
             "ksBegin(ROOM)\n"
             "ksBind(NODE, 'nowhere')\n"
             "ksRun()\n");
  RunResult run = RunProgram(KestrumPath(), game.path(), Args({"--check"}));
  EXPECT_EQ(run.exit_status, 1) << run.err;
  EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                "main.lua:4: ksBegin: rooms can only be created at world level!",
                                "main.lua:5: ERROR | RetrieveID : ID not found for 'nowhere'!",
                                "main.lua:5: the game ends here: Critical error found in core module. Halting program.",
                            }));
  // A halted check also writes no log.
  EXPECT_FALSE(game.Exists("kestrum.log"));
}

TEST(GameCheck, TheGamesThatShipCheckClean) {
  // The sample is checked from the binaries' directory by its path; a clean game prints nothing on
  // stdout and a summary on stderr.
  RunResult sample = RunProgram(KestrumPath(), BinDir(), Args({"--check", SampleDir()}));
  EXPECT_EQ(sample.exit_status, 0) << sample.out << sample.err;
  EXPECT_EQ(sample.out, "");
  EXPECT_EQ(sample.err, "kestrum: no problems found\n");
  const std::string demo = SourceDir() + "/games/demo";
  // A demo with neither script file is skipped rather than failed; a demo that has one gets a
  // 120-second timeout.
  if (ReadFile(demo + "/main.lua").empty() && ReadFile(demo + "/main.ks").empty())
    GTEST_SKIP() << "the demo has no script yet";
  RunResult run = RunProgram(KestrumPath(), SourceDir(), Args({"--check", "games/demo"}, 120));
  EXPECT_EQ(run.exit_status, 0) << run.out << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(GameCheck, AWrongCommandLineIsRefused) {
  // A second path, or an unknown option after --check, gives status 2 and the usage text on
  // stderr.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--check", "a", "b"}, std::vector<std::string>{"--check", "--loud"}}) {
    RunResult run = RunProgram(KestrumPath(), BinDir(), Args(args));
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_NE(run.err.find("Usage: kestrum"), std::string::npos);
  }
}

}  // namespace
}  // namespace kestrum::test
