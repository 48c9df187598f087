/*
 * Checks that each mouse event, whatever its button or action, stores its position as the cursor
 * position, held within a window size taken from settings. The fixture resets settings to defaults
 * and sets 800 by 600 before each test, so every test clamps against that size.
 */
#include "engine/ui/pointer.h"

#include <gtest/gtest.h>

#include "engine/base/settings.h"
#include "engine/platform/platform.h"
#include "engine/render/cursors.h"

namespace kestrum {
namespace {

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplySettingsDefaults();
    SetIntegerSetting(SET_WIDTH, 800);
    SetIntegerSetting(SET_HEIGHT, 600);
  }
};

TEST_F(PointerTest, EveryMessageStoresThePosition) {
  MouseEvent(MOUSE_NONE, MOUSE_MOVE, 10, 20);
  EXPECT_EQ(CursorX(), 10);
  EXPECT_EQ(CursorY(), 20);
  MouseEvent(MOUSE_RIGHT, MOUSE_RELEASE, 799, 1);
  EXPECT_EQ(CursorX(), 799);
  EXPECT_EQ(CursorY(), 1);
}

TEST_F(PointerTest, PositionsOutsideTheConfiguredWindowAreKeptAtItsEdges) {
  MouseEvent(MOUSE_NONE, MOUSE_MOVE, 900, 700);
  // 900, 700 is held at 800, 600. The limit is the width and height themselves, not one less, as
  // the move to 800, 0 below confirms.
  EXPECT_EQ(CursorX(), 800);
  EXPECT_EQ(CursorY(), 600);
  MouseEvent(MOUSE_LEFT, MOUSE_PRESS, -5, -1);
  EXPECT_EQ(CursorX(), 0);
  EXPECT_EQ(CursorY(), 0);
  // The edges themselves are inside.
  MouseEvent(MOUSE_NONE, MOUSE_MOVE, 800, 0);
  EXPECT_EQ(CursorX(), 800);
  EXPECT_EQ(CursorY(), 0);
}

}  // namespace
}  // namespace kestrum
