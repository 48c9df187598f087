// The journal through the real program with real X input: entries wrapped
// into its lines once per identifier, opened from the inventory item
// "journal" and by the script, pages turned by clicks on either half,
// closed by a click below the pages, the right button and Escape, each
// with its sound, and its state carried through a saved game into a fresh
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/player.h"
#include "tests/harness/process.h"
#include "tests/harness/sound_files.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::Pause;
using test::Picture;
using test::Player;

bool Ink(int r, int g, int b) { return r < 100 && g < 100 && b < 100; }
bool Parchment(int r, int g, int b) { return r > 190 && g > 175 && b > 130 && r > b + 25; }
bool IconRed(int r, int g, int b) { return r > 190 && g < 70 && b < 70; }
bool PaleGreen(int r, int g, int b) { return g > 200 && r < 190 && b < 190; }

// Whether line `row` (0 to 37) of a column holds text: the glyphs stand on
// y 100 + 16 row and rise 16 units.
bool LineHasInk(const Picture& page, int column, int row) {
  const int x0 = column == 0 ? 32 : 512, y = 100 + 16 * row;
  return page.Share(x0, y - 15, x0 + 390, y - 1, Ink) > 0.002;
}

// The last row of the column that holds text, or -1.
int LastLine(const Picture& page, int column) {
  for (int row = 37; row >= 0; --row)
    if (LineHasInk(page, column, row)) return row;
  return -1;
}

// Loads on the voice channel, in order: the journal's sounds.
std::vector<std::string> JournalSounds(const std::string& log) {
  std::vector<std::string> sounds;
  for (const std::string& line : test::LogMessagesOf(log, "AUDIO"))
    if (line.find("at channel 13") != std::string::npos) sounds.push_back(line.substr(8, line.find(' ', 8) - 8));
  return sounds;
}

// One script for both runs; PHASE=load is the fresh process that loads the
// game the first run saved.
const char kScript[] = R"(
ksDisable(1013)
ksInit()
ksCreate(ITEM, 'journal') ksInventorySet('book.tga', 'My notes.', 'Not with that.') ksInventoryAdd()
ksCreate(ROOM, 'hall') ksBegin(ROOM)
ksCreate(NODE, 'centre') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do ksTexture(face, 'gate_' .. side .. '.jpg') end
ksCreate(OBJECT, 'desk') ksPlace(256, 256, 512, 512, 1) ksOnClick(31, 'desk')
ksEnd(NODE) ksEnd(ROOM)

local loading = os.getenv('PHASE') == 'load'
if loading then
  -- The game's own page, and a font picture that is missing.
  ksJournalSet('green.tga', 'missing_font.tga', 'open.ogg', 'page.ogg', 'close.ogg')
else
  ksJournalSet('', '', 'open.ogg', 'page.ogg', 'close.ogg')
  ksJournalAdd(7, "Mrs Hale rang from the village. She says Grandmother kept the tower key safe where the water keeps its secrets: in the well\tbucket.\nThe lighthouse-keepers'-association-of-Greywell wrote too.")
  ksJournalAdd(7, 'Added twice: never shown.')
  for i = 10, 40 do ksJournalAdd(i, 'Entry ' .. i .. '. The storm is coming in from the sea tonight.') end
  ksJournalAdd(1000, 'No such entry.')
  ksJournalAdd(-1, 'No such entry.')
end

local clicks = 0
function desk()
  clicks = clicks + 1
  if not loading then
    ksSaveGame(5, 'journal')
    print('saved')
  elseif clicks == 1 then
    ksJournalAdd(7, 'Added again after loading: never shown.')
    ksJournalAdd(500, 'A new entry after loading.')
    ksJournalShow()
    print('shown')
  else
    ksJournalAdd(600, string.rep('word ', 9000))
    print('filled')
  end
end
function ready()
  if loading then ksLoadGame(5) end
  ksCamera(1)
  io.open('ready', 'w'):close()
end
ksTimerCreateGlobal(1, 1, 'ready')
ksRun()
)";

TEST(JournalTest, WrapsPagesClosesAndComesBackFromASavedGame) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "test-faces");
  game.Write("book.tga", test::SolidIcon(230, 30, 30));
  game.Write("green.tga", test::SolidIcon(170, 235, 170));
  test::MakeTone(game.File("open.ogg"), 0.2, 440);
  test::MakeTone(game.File("page.ogg"), 0.2, 660);
  test::MakeTone(game.File("close.ogg"), 0.2, 880);
  game.Write("main.ks", kScript);

  const int kCentreX = 512, kCentreY = 384;
  const int kJournalCellX = 64, kCellY = 96;  // inventory slot 1
  const int kLeftHalfX = 200, kRightHalfX = 800, kPageY = 300, kBelowPagesY = 650;
  const int kOffPageX = 1000, kOffPageY = 20;  // the cursor clear of the lines

  // First run: the journal from the inventory, paged and closed three ways;
  // the game saved on page 2.
  Picture page1, page2, beyond, back, closed, node, right_closed, escaped;
  test::PlayedRun run = test::RunWhilePlaying(game, 150, [&](Player& player) {
    player.MoveTo(kCentreX, kCentreY);
    if (!test::WaitForFile(game, "ready")) return false;
    Pause(300);
    player.Click(3);  // the inventory
    Pause(600);
    player.ClickAt(kJournalCellX, kCellY, 1);  // the journal item opens it
    // Each click on a page, then the pointer off the lines.
    auto turn = [&](int x) {
      player.ClickAt(x, kPageY, 1);
      player.MoveTo(kOffPageX, kOffPageY);
      Pause(500);
    };
    player.MoveTo(kOffPageX, kOffPageY);
    Pause(800);
    page1 = player.Grab();
    turn(kRightHalfX);
    page2 = player.Grab();
    turn(kRightHalfX);  // no page after the last
    beyond = player.Grab();
    turn(kLeftHalfX);
    back = player.Grab();
    turn(kRightHalfX);  // saved on page 2
    player.ClickAt(kCentreX, kBelowPagesY, 1);  // closes, back to the inventory
    Pause(600);
    closed = player.Grab();
    player.Click(3);  // the inventory leaves to the node, not the journal
    player.MoveTo(kCentreX, kCentreY);
    Pause(1500);
    node = player.Grab();
    player.Click(1);  // the desk saves the game
    Pause(500);
    player.Click(3);
    Pause(600);
    player.ClickAt(kJournalCellX, kCellY, 1);
    Pause(600);
    player.ClickAt(kCentreX, kPageY, 3);  // the right button closes it
    Pause(600);
    right_closed = player.Grab();
    player.ClickAt(kJournalCellX, kCellY, 1);
    Pause(600);
    player.Key("Escape");
    Pause(600);
    escaped = player.Grab();
    player.Close();
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "saved\n");

  // Page 1 holds 76 lines in two columns on the engine's parchment; page 2
  // the last 23 lines in the first column.
  ASSERT_FALSE(page1.empty());
  EXPECT_GT(page1.Share(40, 720, 900, 740, Parchment), 0.5) << "the parchment under the pages";
  EXPECT_EQ(LastLine(page1, 0), 36) << "(line 37 is the empty line before an entry)";
  EXPECT_EQ(LastLine(page1, 1), 37);
  EXPECT_TRUE(LineHasInk(page1, 0, 6));
  EXPECT_FALSE(LineHasInk(page1, 0, 7)) << "an empty line after the first entry";
  EXPECT_LT(page1.Share(426, 84, 505, 692, Ink), 0.0005) << "no line runs past 39 characters";
  EXPECT_EQ(LastLine(page2, 0), 22);
  EXPECT_EQ(LastLine(page2, 1), -1);
  EXPECT_EQ(LastLine(beyond, 0), 22) << "a click past the last page stays on it";
  EXPECT_EQ(LastLine(back, 1), 37) << "back to page 1";
  EXPECT_GT(closed.Share(36, 68, 92, 124, IconRed), 0.9) << "closed back to the inventory";
  EXPECT_LT(closed.Share(40, 200, 900, 600, Parchment), 0.05);
  EXPECT_LT(node.Share(40, 200, 900, 600, Parchment), 0.05) << "the inventory left to the node view";
  EXPECT_GT(right_closed.Share(36, 68, 92, 124, IconRed), 0.9) << "the right button closes it";
  EXPECT_GT(escaped.Share(36, 68, 92, 124, IconRed), 0.9) << "Escape closes it";
  EXPECT_LT(escaped.Share(40, 200, 900, 600, Parchment), 0.05);

  const std::vector<std::string> sounds = JournalSounds(run.log);
  EXPECT_EQ(sounds, (std::vector<std::string>{"open.ogg", "page.ogg", "page.ogg", "page.ogg", "close.ogg", "open.ogg",
                                              "close.ogg", "open.ogg", "close.ogg"}))
      << "a sound for each opening, page turned and closing; none for a page that is not there";
  const std::vector<std::string> main = test::LogMessagesOf(run.log, "MAIN");
  for (const char* warning : {"WARNING | JournalAdd : entry 1000 is outside 0 to 999",
                              "WARNING | JournalAdd : entry -1 is outside 0 to 999"})
    EXPECT_NE(std::find(main.begin(), main.end(), warning), main.end()) << warning;

  // The saved lines: wrapped between words into at most 39 bytes and a
  // terminator in each 40-byte field, a word longer than a line cut; the
  // entry added twice appears once.
  const std::string saved = game.Read("kestrum.005");
  const std::vector<std::string> expected = {"Mrs Hale rang from the village. She",
                                             "says Grandmother kept the tower key",
                                             "safe where the water keeps its secrets:",
                                             "in the well bucket.",
                                             "The",
                                             "lighthouse-keepers'-association-of-Grey",
                                             "well wrote too.",
                                             "",
                                             "Entry 10. The storm is coming in from",
                                             "the sea tonight."};
  const std::size_t first = saved.find(expected[0] + '\0');
  ASSERT_NE(first, std::string::npos);
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::string(saved.c_str() + first + 40 * i), expected[i]) << "line " << i;
  EXPECT_EQ(saved.find("Added twice"), std::string::npos);

  // Second run, a fresh process: the loaded journal opens on page 2 as it was
  // left, on the game's own page; the entry already added stays out, a new
  // one follows an empty line; a text past the last line is cut.
  Picture reopened;
  test::RunOptions options;
  options.env = {{"PHASE", "load"}};
  run = test::RunWhilePlaying(game, 150, [&](Player& player) {
    if (!test::WaitForLog(game, "Loading game...")) return false;
    player.MoveTo(kCentreX, kCentreY);
    Pause(1500);
    player.Click(1);  // the desk shows the journal
    player.MoveTo(kOffPageX, kOffPageY);
    Pause(1000);
    reopened = player.Grab();
    player.Key("Escape");
    player.MoveTo(kCentreX, kCentreY);
    Pause(1000);
    player.Click(1);  // the desk fills the journal
    Pause(500);
    player.Close();
    return true;
  }, options);
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.out, "shown\nfilled\n");
  ASSERT_FALSE(reopened.empty());
  EXPECT_GT(reopened.Share(40, 720, 900, 740, PaleGreen), 0.9) << "the game's journal page";
  EXPECT_EQ(LastLine(reopened, 0), 24) << "page 2 as saved, then an empty line and the new entry";
  EXPECT_FALSE(LineHasInk(reopened, 0, 23));
  EXPECT_TRUE(LineHasInk(reopened, 0, 22)) << "readable in the game's font when the journal's is missing";
  const std::vector<std::string> messages = test::LogMessages(run.log);
  for (const char* warning : {"RENDER WARNING | JournalSet : picture missing_font.tga not loaded, the game's font is used",
                              "MAIN WARNING | JournalAdd : journal full, entry 600 cut to 898 of 1125 lines"})
    EXPECT_NE(std::find(messages.begin(), messages.end(), warning), messages.end()) << warning << "\n" << run.log;
}

}  // namespace
}  // namespace kestrum
