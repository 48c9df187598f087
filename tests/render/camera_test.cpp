/*
 * Checks the camera's steering. ComputeZones turns the width, height and control mode settings
 * into edge zones, and StepCamera turns yaw and pitch from a cursor position. Normal control ramps
 * the turn up at the screen edges, while alternate control turns by distance from a small centre
 * box. StepCamera also clamps pitch, wraps yaw and steps an eighth of a turn in slideshow.
 * EdgeZone names the edge under the cursor, and StepFieldOfView moves the vision angle. SetUp
 * resets the settings to 1024 x 768 with normal control and resets the camera, so each test starts
 * at yaw 3.14 and pitch 0.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/base/settings.h"

namespace kestrum::test {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ApplySettingsDefaults();
    SetSettingField(&Settings::width, 1024);
    SetSettingField(&Settings::height, 768);
    SetSettingField(&Settings::alternate_control, 0);
    ResetCamera();
    ComputeZones();
  }
  static float Yaw() { return Camera().yaw; }
  static float Pitch() { return Camera().pitch; }
};

TEST_F(CameraTest, ZonesForNormalAndAlternateControl) {
  // Left and right are symmetric: 153 + 871 = 1024.
  EXPECT_EQ(Zones().left, 153);
  EXPECT_EQ(Zones().right, 871);
  EXPECT_EQ(Zones().top, 150);
  EXPECT_EQ(Zones().bottom, 554);
  SetSettingField(&Settings::alternate_control, 1);
  ComputeZones();
  // Alternate control leaves only a box of a pixel or two around the centre (512, 384), from 511
  // to 513 and 383 to 385.
  EXPECT_EQ(Zones().left, 511);
  EXPECT_EQ(Zones().right, 513);
  EXPECT_EQ(Zones().top, 383);
  EXPECT_EQ(Zones().bottom, 385);
}

TEST_F(CameraTest, EdgeTurnRampsUpFromStill) {
  // The first step only starts the ramp; later steps turn faster and faster.
  EXPECT_EQ(StepCamera(10, 384), 1);
  EXPECT_FLOAT_EQ(Yaw(), 3.14f);
  StepCamera(10, 384);
  const float first = 3.14f - Yaw();
  StepCamera(10, 384);
  const float second = 3.14f - Yaw() - first;
  EXPECT_GT(first, 0.0f);
  EXPECT_GT(second, first);
  // (153 - 10) x 0.005 x 50 x 0.001 x 0.025
  EXPECT_NEAR(first, 143 * 0.005 * 0.05 * 0.025, 1e-5);

  EXPECT_EQ(StepCamera(512, 384), 0) << "centre: still";
  StepCamera(512, 384);
  // The second centre step reads the ramp after the first still step has cleared it.
  EXPECT_EQ(Camera().ramp, 0.0f) << "a still step resets the ramp";
}

TEST_F(CameraTest, PitchStopsAtItsLimits) {
  // Pitch 1.8 is already past the 1.75 limit, so a step upward leaves it there and reports no
  // move.
  SetCamera(1.0f, 1.8f);
  StepCamera(512, 10);
  EXPECT_FLOAT_EQ(Pitch(), 1.8f) << "above 1.75 no further up";
  EXPECT_EQ(Camera().moved, 0);
  SetCamera(1.0f, -1.8f);
  StepCamera(512, 700);
  EXPECT_FLOAT_EQ(Pitch(), -1.8f);
}

TEST_F(CameraTest, YawWrapsAtBothEnds) {
  // Yaw past the top end is set to exactly 0, not reduced by 6.28. The wrap happens even on a
  // still step at the centre.
  SetCamera(6.2805f, 0);
  StepCamera(512, 384);
  EXPECT_EQ(Yaw(), 0.0f);
  // Below zero it is set to 6.28.
  SetCamera(-0.0005f, 0);
  StepCamera(512, 384);
  EXPECT_FLOAT_EQ(Yaw(), 6.28f);
}

TEST_F(CameraTest, LockedCameraNeitherTurnsNorReportsZones) {
  // While locked, a step reports no move and leaves the yaw, and EdgeZone reports no edge even at
  // the left edge.
  LockCamera(true);
  EXPECT_EQ(StepCamera(1, 1), 0);
  StepCamera(1, 1);
  EXPECT_FLOAT_EQ(Yaw(), 3.14f);
  EXPECT_EQ(EdgeZone(1, 384, false), EDGE_NONE);
  LockCamera(false);
  EXPECT_EQ(EdgeZone(1, 384, false), EDGE_LEFT);
}

TEST_F(CameraTest, EdgeZoneVerticalCodesOverrideHorizontal) {
  EXPECT_EQ(EdgeZone(1000, 384, false), EDGE_RIGHT);
  EXPECT_EQ(EdgeZone(1, 10, false), EDGE_UP);
  EXPECT_EQ(EdgeZone(1000, 700, false), EDGE_DOWN);
  SetCamera(3.14f, 1.3f);
  // At pitch 1.3 the top edge no longer reports up, so the horizontal zone from x is reported
  // instead.
  EXPECT_EQ(EdgeZone(1, 10, false), EDGE_LEFT) << "already looking far up";
  EXPECT_EQ(EdgeZone(512, 384, false), EDGE_NONE);
}

TEST_F(CameraTest, AlternateControlTurnsByDistanceFromTheCentre) {
  SetSettingField(&Settings::alternate_control, 1);
  ComputeZones();
  EXPECT_EQ(StepCamera(512, 384), 0) << "exactly at the centre";
  EXPECT_FLOAT_EQ(Yaw(), 3.14f);
  EXPECT_FLOAT_EQ(Pitch(), 0.0f);
  // The distance is counted from the box edge, not the centre: 613 - 513 = 100, times 0.0003.
  EXPECT_EQ(StepCamera(613, 384), 2) << "right of the centre";
  EXPECT_NEAR(Yaw(), 3.14f + 100 * 0.0003f, 1e-5);
  // 511 - 411 = 100 turns back by the same amount, returning the yaw to 3.14.
  EXPECT_EQ(StepCamera(411, 384), 1);
  EXPECT_NEAR(Yaw(), 3.14f, 1e-5);
  StepCamera(512, 284);
  // 383 - 284 = 99, so the pitch rises by 99 x 0.0003.
  EXPECT_NEAR(Pitch(), 99 * 0.0003f, 1e-5);
}

TEST_F(CameraTest, SlideshowStepsAnEighthOfATurnAndSnapsPitch) {
  SetSettingField(&Settings::slideshow, 1);
  // One slideshow step turns 0.7855, an eighth of a turn, whatever the cursor's distance into the
  // zone.
  StepCamera(10, 384);
  EXPECT_NEAR(Yaw(), 3.14f - 0.7855f, 1e-5);
  StepCamera(1000, 384);
  EXPECT_NEAR(Yaw(), 3.14f, 1e-5);
  // An upward step from level snaps the pitch to 2.0. From looking down (-1.75) it snaps to level,
  // and from looking up (1.75) a downward step also snaps to level.
  StepCamera(512, 10);
  EXPECT_EQ(Pitch(), 2.0f);
  SetCamera(3.14f, -1.75f);
  StepCamera(512, 10);
  EXPECT_EQ(Pitch(), 0.0f) << "from looking down back to level";
  SetCamera(3.14f, 1.75f);
  StepCamera(512, 700);
  EXPECT_EQ(Pitch(), 0.0f);
}

TEST_F(CameraTest, FieldOfViewWobblesOnlyWhileSwitchedOn) {
  SetIntegerSetting(SET_VISION_ANGLE, 70);
  // Without switch 1035 the step puts the angle back to 45. With it on, each step moves the angle
  // by 0.005 and turns back at 55 and 35.
  StepFieldOfView();
  EXPECT_EQ(GetSettings().vision_angle, 45.0f) << "a script's angle is replaced";
  SetSwitch(SET_SWITCH_1035, true);
  StepFieldOfView();
  EXPECT_FLOAT_EQ(GetSettings().vision_angle, 45.005f);
  SetVisionAngle(55.0f);
  StepFieldOfView();
  StepFieldOfView();
  EXPECT_LT(GetSettings().vision_angle, 55.005f) << "turned back at 55";
  SetVisionAngle(35.0f);
  StepFieldOfView();
  StepFieldOfView();
  EXPECT_GT(GetSettings().vision_angle, 34.995f) << "turned up again at 35";
}

}  // namespace
}  // namespace kestrum::test
