// Playing through the real program with real X input: hot spots, the
// inventory, items on objects and on each other, feedback texts and hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/harness/player.h"
#include "tests/harness/process.h"

namespace kestrum {
namespace {

using test::GameFolder;
using test::Pause;
using test::Picture;
using test::Player;
using test::Rgb;
using test::TextInBand;

const char kScript[] = R"(
ksDisable(1013)
ksSet(1017, 103) -- fast texts
ksEnable(1029)   -- the player wants hints
ksInit()
ksHints(1)
ksHintsSet(2, 'A right click shows what you carry.')

ksCreate(ITEM, 'key') ksInventorySet('key.tga', 'A small iron key.', 'The key does not fit there.')
ksCreate(ITEM, 'oil') ksInventorySet('oil.tga', 'A flask of lamp oil.', 'Oil would only make a mess.')
ksInventoryReaction('key', 31, 'mixed')

ksCreate(ROOM, 'hall') ksBegin(ROOM)
ksCreate(NODE, 'centre') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do
  ksTexture(face, 'gate_' .. side .. '.jpg')
end
-- Front: two hot spots on the same place; the first attached wins.
ksCreate(OBJECT, 'bell') ksPlace(256, 256, 512, 512, 1) ksOnClick(31, 'ring') ksOnHover(22)
ksCreate(OBJECT, 'cover') ksPlace(256, 256, 512, 512, 1) ksOnClick(31, 'covered')
-- Left: a disabled object over a sign.
ksCreate(OBJECT, 'ghost') ksPlace(256, 256, 512, 512, 3) ksOnClick(31, 'haunt') ksDisable(OBJECT)
ksCreate(OBJECT, 'sign') ksPlace(256, 256, 512, 512, 3) ksOnClick(31, 'sign')
-- Right: a chest that the key opens.
ksCreate(OBJECT, 'chest') ksPlace(256, 256, 512, 512, 4) ksOnClick(31, 'opened')
ksReaction('key', 31, 'unlock')
ksEnd(NODE) ksEnd(ROOM)

function ring()
  print('ring')
  ksBind(ITEM, 'key') ksInventoryAdd()
  ksBind(ITEM, 'oil') ksInventoryAdd()
  ksCamera(3)
end
function sign() print('sign') ksFeedback('Mind the step.') ksCamera(4) end
function covered() print('covered') end
function haunt() print('haunt') end
function opened() print('opened') end
function unlock() print('unlock') end
function mixed() print('mixed') end
function ready() ksCamera(1) io.open('ready', 'w'):close() end
ksTimerCreateGlobal(1, 1, 'ready')
ksRun()
)";

// The window is 1024 x 768 and alternate control is on (the default): in
// the node view the cursor is held at the centre, so every click there
// picks what the centre shows; the handlers turn the view to the next
// object.
TEST(PlayTest, HotSpotsInventoryItemsAndFeedbackTexts) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "test-faces");
  game.Write("key.tga", test::SolidIcon(230, 30, 30));
  game.Write("oil.tga", test::SolidIcon(30, 60, 230));
  game.Write("main.ks", kScript);

  const int kCentreX = 512, kCentreY = 384;
  const int kKeyCellX = 64, kOilCellX = 160, kCellY = 96;  // slots 1 and 2
  Picture text, cleared, inventory, held, hint_again, refusal;
  test::PlayedRun run = test::RunWhilePlaying(game, 120, [&](Player& player) {
    player.MoveTo(kCentreX, kCentreY);
    if (!test::WaitForFile(game, "ready")) return false;
    Pause(300);
    player.Click(3);  // nothing carried: no inventory
    Pause(300);
    player.Click(1);  // the bell, not the cover; the items come
    Pause(400);
    player.Click(1);  // the sign through the disabled ghost
    Pause(400);
    text = player.Grab();
    Pause(2500);
    cleared = player.Grab();

    player.Click(3);  // the inventory, with hint 2
    Pause(500);
    inventory = player.Grab();
    player.ClickAt(kKeyCellX, kCellY, 1);  // the key in hand
    player.MoveTo(700, 500);
    Pause(300);
    held = player.Grab();
    player.Click(3);
    player.MoveTo(kCentreX, kCentreY);
    Pause(500);
    player.Click(1);  // the key on the chest: its reaction
    Pause(400);

    player.Click(3);  // the inventory again: no hint this time
    Pause(500);
    hint_again = player.Grab();
    player.ClickAt(kOilCellX, kCellY, 1);
    player.Click(3);
    player.MoveTo(kCentreX, kCentreY);
    Pause(500);
    player.Click(1);  // the oil on the chest: no reaction, the oil's refusal
    Pause(400);
    refusal = player.Grab();

    player.Click(3);  // the key on the oil, then the oil on the key
    Pause(400);
    player.ClickAt(kKeyCellX, kCellY, 1);
    player.ClickAt(kOilCellX, kCellY, 1);
    Pause(200);
    player.ClickAt(kOilCellX, kCellY, 1);
    player.ClickAt(kKeyCellX, kCellY, 1);
    Pause(400);
    player.Close();
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;

  EXPECT_EQ(run.out, "ring\nsign\nunlock\nmixed\nmixed\n")
      << "the earlier hot spot, never a disabled one; the key's reaction, the oil's refusal, one pair reaction both ways";
  const std::vector<std::string> main = test::LogMessagesOf(run.log, "MAIN");
  EXPECT_NE(std::find(main.begin(), main.end(), "Clicked on bell"), main.end());
  EXPECT_EQ(std::find(main.begin(), main.end(), "Clicked on cover"), main.end());

  EXPECT_GT(TextInBand(text), 0.001) << "ksFeedback shows its text in the band";
  EXPECT_LT(TextInBand(cleared), 0.0002) << "and it clears";
  ASSERT_FALSE(inventory.empty());
  EXPECT_GT(inventory.Share(36, 68, 92, 124, Rgb{230, 30, 30}), 0.9) << "the key's icon in slot 1";
  EXPECT_GT(inventory.Share(132, 68, 188, 124, Rgb{30, 60, 230}), 0.9) << "the oil's icon in slot 2";
  EXPECT_GT(TextInBand(inventory), 0.001) << "hint 2 on opening the inventory";
  EXPECT_GT(held.Share(680, 480, 720, 520, Rgb{230, 30, 30}), 0.9) << "the key is the cursor";
  EXPECT_LT(TextInBand(hint_again), 0.0002) << "hint 2 shows once";
  EXPECT_GT(TextInBand(refusal), 0.001) << "the oil's refusal";
}

const char kZoomScript[] = R"(
ksDisable(1013)
ksInit()
ksCreate(ROOM, 'study') ksBegin(ROOM)
ksCreate(NODE, 'chair') ksBegin(NODE)
for face, side in ipairs({'n', 's', 'w', 'e', 'up', 'down'}) do
  ksTexture(face, 'gate_' .. side .. '.jpg')
end
ksCreate(OBJECT, 'desk') ksPlace(0, 0, 1024, 1024, 1) ksOnClick(ZOOM, 'drawer')
ksEnd(NODE)
-- Rectangles in 800 x 600 picture units; the screen shows them 1.28 times
-- larger, 64 pixels down.
ksCreate(ZOOM, 'drawer') ksBegin(ZOOM) ksTexture(ZOOM, 'black.jpg')
ksCreate(OBJECT, 'lid') ksPlace(300, 200, 200, 100) ksOnClick(31, 'lid')
ksCreate(OBJECT, 'box') ksPlace(300, 200, 200, 100) ksOnClick(31, 'box')
ksCreate(OBJECT, 'hidden') ksPlace(50, 50, 100, 100) ksOnClick(31, 'hidden') ksDisable(OBJECT)
ksCreate(OBJECT, 'floor') ksPlace(0, 500, 800, 100) ksOnClick(31, 'floor')
ksCreate(OBJECT, 'ceiling') ksPlace(0, -64, 800, 50) ksOnClick(31, 'ceiling')
ksEnd(ZOOM)
ksEnd(ROOM)
ksCreate(OVERLAY, 'note') ksOverlay('note.tga', '', '')

local noted = false
function lid()
  print('lid')
  if not noted then noted = true ksSwitch(OVERLAY, 'note') end
end
function box() print('box') end
function hidden() print('hidden') end
function floor() print('floor') end
function ceiling() print('ceiling') end
function ready() ksCamera(1) io.open('ready', 'w'):close() end
ksTimerCreateGlobal(1, 1, 'ready')
ksRun()
)";

// Holding Tab reveals the hot spots: the node's quads added in cyan, the
// zoom's enabled rectangles outlined; letting go hides them again.
bool Cyan(int r, int g, int b) { return r > 90 && r < 170 && g > 235 && b > 235; }
bool Saturated(int, int g, int b) { return g > 245 && b > 245; }

// A zoom is clicked by rectangles: the first attached of two overlapping
// ones, never a disabled one nor one in the bands above and below the
// picture; an overlay opened from it closes on a click. Outside the node
// view the cursor is drawn where the pointer is, alternate control or not.
// The hot spots show while Tab is held, in the node and in the zoom.
TEST(PlayTest, ZoomRectanglesDeadBandsAndAnOverlayClosedByAClick) {
  GameFolder game;
  game.Write("kestrum.cfg", "LOG 1 FULLSCREEN 0 WIDTH 1024 HEIGHT 768\n");
  test::CopyGateFaces(game, "test-faces");
  game.Write("note.tga", test::SolidIcon(240, 220, 160));
  game.Write("main.ks", kZoomScript);

  Picture pointer, node_plain, node_revealed, node_hidden, zoom_revealed, zoom_hidden;
  test::PlayedRun run = test::RunWhilePlaying(game, 120, [&](Player& player) {
    player.MoveTo(512, 384);
    if (!test::WaitForFile(game, "ready")) return false;
    Pause(300);
    node_plain = player.Grab();
    player.KeyDown("Tab");
    Pause(300);
    node_revealed = player.Grab();
    player.KeyUp("Tab");
    Pause(300);
    node_hidden = player.Grab();
    player.Click(1);  // the desk: into the zoom
    if (!test::WaitForLog(game, "Switching to ZOOM drawer...")) return false;
    Pause(1000);
    player.KeyDown("Tab");
    Pause(300);
    zoom_revealed = player.Grab();
    player.KeyUp("Tab");
    Pause(300);
    zoom_hidden = player.Grab();
    player.ClickAt(512, 400, 3);  // nothing carried: no inventory
    Pause(300);
    player.ClickAt(128, 210, 1);  // the disabled object
    player.ClickAt(512, 740, 1);  // the floor, in the lower band
    player.ClickAt(512, 40, 1);   // the ceiling, in the upper band
    player.MoveTo(800, 300);
    Pause(400);
    pointer = player.Grab();
    player.ClickAt(512, 400, 1);  // the lid, not the box: the note opens
    Pause(800);
    player.Click(1);  // closes the note
    Pause(800);
    player.Click(1);  // the lid again
    Pause(400);
    player.Close();
    return true;
  });
  ASSERT_TRUE(run.played) << run.log << run.err;
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.out, "lid\nlid\n");
  const std::vector<std::string> main = test::LogMessagesOf(run.log, "MAIN");
  EXPECT_EQ(std::count(main.begin(), main.end(), "Switching to OVERLAY note..."), 1);
  EXPECT_EQ(std::count(main.begin(), main.end(), "Clicked on lid"), 2);
  // The default arrow, white on the black zoom, with its point at the pointer.
  ASSERT_FALSE(pointer.empty());
  EXPECT_GT(pointer.Share(800, 300, 815, 330, [](int r, int g, int b) { return r + g + b > 600; }), 0.05);
  EXPECT_LT(pointer.Share(490, 370, 530, 400, [](int r, int g, int b) { return r + g + b > 600; }), 0.01);

  // The desk covers the front face: held, Tab adds cyan to all of it.
  ASSERT_FALSE(node_revealed.empty() || node_plain.empty() || node_hidden.empty());
  EXPECT_GT(node_revealed.Share(100, 150, 400, 300, Saturated), 0.95) << "the desk's hot spot shows";
  EXPECT_LT(node_plain.Share(100, 150, 400, 300, Saturated), 0.5) << "hot spots are hidden by default";
  EXPECT_LT(node_hidden.Share(100, 150, 400, 300, Saturated), 0.5) << "and hidden again when Tab is let go";
  // On the black zoom: the lid's left edge (x 384, rows 338 to 466) is
  // outlined, the disabled object's (x 64, rows 146 to 274) is not.
  ASSERT_FALSE(zoom_revealed.empty() || zoom_hidden.empty());
  EXPECT_GT(zoom_revealed.Share(382, 360, 389, 440, Cyan), 0.2) << "the lid's rectangle is outlined";
  EXPECT_GT(zoom_revealed.Share(300, 718, 700, 726, Cyan), 0.1) << "the floor's rectangle is outlined";
  EXPECT_EQ(zoom_revealed.Share(60, 170, 70, 250, Cyan), 0) << "a disabled object shows nothing";
  EXPECT_EQ(zoom_hidden.Share(382, 360, 389, 440, Cyan), 0) << "the outlines go when Tab is let go";
}

}  // namespace
}  // namespace kestrum
