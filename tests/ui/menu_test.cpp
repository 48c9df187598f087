// The menu, its dialogs and the keys, played through the real program with
// real X input: quicksave and quickload, the settings keys, the menu opened
// by Escape with its fade through black, its buttons at their edges, saving
// and loading through its pages, the quit question; a game that starts in
// its menu, the edition question and ksAbort; Escape without a menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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
using test::TextInBand;

// The window is 1024 x 768: the main page's buttons are 128 pixels wide
// from x 448 to 576, 36 high from y 480 (Resume) down to 696 (Quit); the
// list rows are 16 high, the slot 3 row from y 530 to 546; the back button
// spans y 663 to 698; the dialog's upper answer y 736 to 752, the lower one
// 752 to 768.
constexpr int kLeft = 448, kRight = 576;

void UseFaces(const GameFolder& game) {
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "sample");
}

const char kRoom[] = R"(
ksDisable(1013)
ksInit()
ksCreate(ROOM, 'hall') ksBegin(ROOM)
ksCreate(NODE, 'centre') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do
  ksTexture(face, 'gate_' .. side .. '.jpg')
end
ksCreate(OBJECT, 'coin') ksPlace(0, 0, 1024, 1024, 1) ksOnClick(31, 'coin')
ksEnd(NODE) ksEnd(ROOM)
function ready() ksCamera(1) io.open('ready', 'w'):close() end
ksTimerCreateGlobal(1, 1, 'ready')
)";

const char kMenuGame[] = R"(
ksMenuSet('', '', '', '', '', '', '', 'full', 'epilogue')
ksMenuSetEx(3006, 'bye')
ksMenuSetSaveFunc()
score = 0
function coin() score = score + 1 print('score ' .. score) end
function save() return 'coins: ' .. score end
function bye() print('bye') end
ksRun()
)";

bool Gold(int r, int g, int b) { return r > 150 && g > 120 && b < 140 && r > b + 50; }

// The panel's gold frame at its top edge.
bool MenuShown(const Picture& picture) { return picture.Share(262, 436, 762, 444, Gold) > 0.15; }

// The Quit button's label and edge, lit once the menu has faded in whole.
bool QuitShown(const Picture& picture) { return picture.Share(450, 662, 574, 694, Gold) > 0.02; }

// Mostly black between the interface bands.
bool Dark(const Picture& picture) {
  return picture.Share(0, 64, 1023, 700, [](int r, int g, int b) { return r + g + b < 200; }) > 0.6;
}

// A saved game's settings record: after the 80-byte label and the script
// variables (a count, then records of a length and that many bytes).
std::size_t SettingsOffset(const std::string& file) {
  auto int_at = [&](std::size_t at) {
    std::int32_t value = 0;
    if (at + 4 <= file.size()) std::memcpy(&value, file.data() + at, 4);
    return value;
  };
  std::size_t at = 80;
  const int count = int_at(at);
  at += 4;
  for (int i = 0; i < count && at < file.size(); ++i) at += 4 + std::size_t(int_at(at));
  return at;
}

std::int32_t SettingAt(const std::string& file, std::size_t field) {
  std::int32_t value = -1;
  const std::size_t at = SettingsOffset(file) + field;
  if (at + 4 <= file.size()) std::memcpy(&value, file.data() + at, 4);
  return value;
}

constexpr std::size_t kWidth = 0, kHeight = 4, kGamma = 36, kCameraSpeed = 420, kTextSpeed = 424;

std::vector<std::string> MenuItems(const std::string& log) {
  std::vector<std::string> items;
  for (const std::string& message : test::LogMessagesOf(log, "MAIN"))
    if (message.rfind("Menu item", 0) == 0) items.push_back(message);
  return items;
}

TEST(MenuTest, KeysQuickSaveAndLoadTheMenuItsPagesAndTheQuitQuestion) {
  GameFolder game;
  UseFaces(game);
  game.Write("main.ks", std::string(kRoom) + kMenuGame);

  Picture after_f9, after_f5, after_f7, black, menu, saved, loaded;
  test::PlayedRun run = test::RunWhilePlaying(game, 180, [&](Player& player) {
    player.MoveTo(512, 384);
    if (!test::WaitForFile(game, "ready")) return false;
    Pause(300);
    player.Click(1);  // score 1
    Pause(300);
    player.Key("F9");  // camera speed FAST
    Pause(200);
    after_f9 = player.Grab();
    player.Key("F10");  // text speed FAST
    player.Key("F10");  // text speed SLOW
    for (int i = 0; i < 3; ++i) player.Key("F12");  // LOW, NORMAL, HIGH
    Pause(200);
    player.Key("F5");
    if (!test::WaitForFile(game, "kestrum.011")) return false;
    Pause(300);
    after_f5 = player.Grab();
    // The quicksave as if saved in an 800 x 600 window.
    std::string quick = game.Read("kestrum.011");
    const std::int32_t small[2] = {800, 600};
    quick.replace(SettingsOffset(quick) + kWidth, 8, reinterpret_cast<const char*>(small), 8);
    game.Write("kestrum.011", quick);

    player.Click(1);    // score 2
    player.Key("F9");   // camera speed SLOW
    Pause(200);
    player.Key("F7");   // back to score 1, camera speed FAST
    if (!test::WaitForLog(game, "Loading game...")) return false;
    Pause(1500);
    after_f7 = player.Grab();
    player.Click(1);  // score 2

    player.Key("Escape");
    black = player.GrabUntil(Dark, 2000);
    menu = player.GrabUntil([](const Picture& p) { return MenuShown(p) && QuitShown(p); }, 5000);
    Pause(500);
    player.ClickAt(kLeft - 1, 552, 1);     // just beside Settings: nothing
    player.ClickAt(kLeft, 552, 1);         // Settings, top-left corner
    player.ClickAt(kRight, 698, 1);        // back, bottom-right corner
    player.ClickAt(kLeft, 516, 1);         // New Game: "Start a new game?"
    Pause(300);
    player.ClickAt(100, 760, 1);           // no
    player.ClickAt(kRight, 588, 1);        // Load Game (the quicksave exists)
    player.ClickAt(kLeft, 663, 1);         // back
    player.ClickAt(kLeft, 624, 1);         // Save Game
    player.ClickAt(512, 538, 1);           // slot 3: the menu closes, saved
    Pause(3000);
    saved = player.Grab();
    player.Click(1);  // score 3

    player.Key("Escape");
    Pause(3000);
    player.ClickAt(kRight, 588, 1);  // Load Game
    player.ClickAt(512, 538, 1);     // slot 3: "Load a saved game?"
    Pause(300);
    player.ClickAt(900, 744, 1);     // yes: back to score 2
    Pause(3000);
    loaded = player.Grab();
    player.MoveTo(512, 384);
    Pause(200);
    player.Click(1);  // score 3

    player.Key("Escape");
    Pause(3000);
    player.ClickAt(kRight, 480, 1);  // Resume, top-right corner
    Pause(3000);
    player.Key("Escape");
    Pause(3000);
    player.ClickAt(kLeft, 696, 1);  // Quit, bottom-left corner
    Pause(300);
    player.ClickAt(10, 744, 1);     // yes
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "score 1\nscore 2\nscore 2\nscore 3\nscore 3\nbye\n")
      << "the quickload and the load page bring the score back; yes to the quit question calls the handler";

  EXPECT_GT(TextInBand(after_f9), 0.001) << "camera speed FAST";
  EXPECT_GT(TextInBand(after_f5), 0.001) << "Game saved";
  EXPECT_GT(TextInBand(after_f7), 0.001) << "Game loaded";
  EXPECT_GT(TextInBand(saved), 0.001) << "Game saved";
  EXPECT_GT(TextInBand(loaded), 0.001) << "Game loaded";
  ASSERT_FALSE(after_f7.empty());
  EXPECT_GT(after_f7.Share(1000, 100, 1023, 600, [](int r, int g, int b) { return r + g + b > 60; }), 0.9)
      << "a game saved at 800 x 600 still fills the 1024-wide window";
  EXPECT_TRUE(Dark(black)) << "Escape fades through black";
  EXPECT_TRUE(MenuShown(menu)) << "the panel's frame";
  EXPECT_TRUE(QuitShown(menu)) << "the Quit button's label and edge";

  const std::vector<std::string> expected = {
      "Menu item 2 on page 0", "Menu item 0 on page 4", "Menu item 1 on page 0", "Menu item 3 on page 0",
      "Menu item 0 on page 1", "Menu item 4 on page 0", "Menu item 9 on page 2", "Menu item 3 on page 0",
      "Menu item 9 on page 1", "Menu item 0 on page 0", "Menu item 5 on page 0"};
  EXPECT_EQ(MenuItems(run.log), expected);
  const std::vector<std::string> main = test::LogMessagesOf(run.log, "MAIN");
  EXPECT_GE(std::count(main.begin(), main.end(), "Switching to ZOOM black..."), 8)
      << "every opening and closing fades through the black zoom";

  const std::string quick = game.Read("kestrum.011");
  EXPECT_EQ(quick.substr(0, 10), std::string("quicksave\0", 10));
  const std::string slot3 = game.Read("kestrum.003");
  EXPECT_EQ(slot3.substr(0, 9), std::string("coins: 2\0", 9)) << "the save function's label";
  EXPECT_EQ(SettingAt(slot3, kCameraSpeed), 75) << "F9 to FAST, saved, SLOW, then back by F7";
  EXPECT_EQ(SettingAt(slot3, kTextSpeed), 25) << "F10 twice: FAST, then SLOW";
  EXPECT_EQ(SettingAt(slot3, kGamma), 3) << "F12 three times: LOW, NORMAL, HIGH";
  EXPECT_EQ(SettingAt(slot3, kWidth), 1024) << "a load keeps the window's size";
  EXPECT_EQ(SettingAt(slot3, kHeight), 768);
}

const char kStartMenuGame[] = R"(
ksMenuSet('', '', '', '', '', '', '', 'full', 'epilogue')
ksMenuSetEx(3012, 'theme.ogg')
function epilogue() print('epilogue') ksFXPlayEx(15, 'hum.ogg', 0, 1) end
function full() print('full') end
function coin() print('abort') ksAbort() end
ksRun()
)";

// A game that starts in its menu: the edition question, the game of the
// answer clicked, ksAbort back to the menu with every sound stopped.
TEST(MenuTest, StartMenuEditionQuestionAndAbort) {
  GameFolder game;
  UseFaces(game);
  test::MakeTone(game.File("theme.ogg"), 4, 440);
  test::MakeTone(game.File("hum.ogg"), 4, 220);
  game.Write("main.ks", "ksEnable(1027) -- start with the menu\n" + std::string(kRoom) + kStartMenuGame);

  Picture start, question, aborted;
  test::PlayedRun run = test::RunWhilePlaying(game, 120, [&](Player& player) {
    player.MoveTo(512, 300);
    start = player.GrabUntil(MenuShown, 5000);
    Pause(300);
    player.ClickAt(512, 534, 1);  // New Game: the edition question
    Pause(300);
    question = player.Grab();
    player.ClickAt(512, 760, 1);  // the lower answer: the Epilogue
    if (!test::WaitForFile(game, "ready")) return false;
    player.MoveTo(512, 384);
    Pause(300);
    player.Click(1);  // ksAbort
    Pause(1000);
    aborted = player.GrabUntil(MenuShown, 5000);
    Pause(300);
    player.Key("Escape");  // nothing in the menu
    Pause(300);
    player.ClickAt(512, 534, 1);  // New Game: the question again
    Pause(300);
    player.ClickAt(512, 744, 1);  // the upper answer: the Full Edition
    Pause(3000);
    player.Close();
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "epilogue\nabort\nfull\n");

  EXPECT_TRUE(MenuShown(start)) << "the menu shows first";
  EXPECT_GT(TextInBand(question), 0.002) << "the edition question";
  EXPECT_TRUE(MenuShown(aborted)) << "ksAbort shows the menu";

  const std::string& log = run.log;
  EXPECT_LT(log.find("Switching to ZOOM black..."), log.find("Entering main loop..."));
  EXPECT_NE(log.find("Loading theme.ogg at channel 7"), std::string::npos) << "the menu's music";
  const std::size_t abort_at = log.find("Loading hum.ogg at channel 15");
  ASSERT_NE(abort_at, std::string::npos);
  EXPECT_NE(log.find("Unloading channel 15", abort_at), std::string::npos) << "ksAbort stops every channel";
  EXPECT_EQ(MenuItems(log), (std::vector<std::string>{"Menu item 1 on page 0", "Menu item 1 on page 0"}));
}

// Without a menu Escape ends the game; Print Screen keeps a picture of the
// frame in the game folder.
TEST(MenuTest, EscapeWithoutAMenuEndsTheGame) {
  GameFolder game;
  UseFaces(game);
  game.Write("main.ks", std::string(kRoom) + "function coin() end\nksRun()\nprint('ran')\n");

  test::PlayedRun run = test::RunWhilePlaying(game, 60, [&](Player& player) {
    if (!test::WaitForFile(game, "ready")) return false;
    player.Key("Print");
    if (!test::WaitForFile(game, "screenshots/shot_0001.bmp")) return false;
    player.Key("Escape");
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "ran\n") << "ksRun returns to the script";
  EXPECT_EQ(game.Read("screenshots/shot_0001.bmp").substr(0, 2), "BM");
}

}  // namespace
}  // namespace kestrum
