#include <gtest/gtest.h>

#include "engine/input/Joystick.h"

using namespace engine;

namespace {

class JoystickTest : public ::testing::Test {
  protected:
    JoystickTest() {
        stick.SetHandleRange(100);
        stick.SetDeadZone(0.2f);
    }
    static void ExpectNear(Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
    }
    Joystick stick;
};

} // namespace

TEST_F(JoystickTest, DragTiltsFromThePressPointAndClampsToFullTilt) {
    EXPECT_FALSE(stick.TouchDown());
    stick.Press({500, 300});
    EXPECT_TRUE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
    ExpectNear(stick.Center(), {500, 300});

    stick.Drag({550, 300}); // half the range to the right
    ExpectNear(stick.Direction(), {0.5f, 0});
    ExpectNear(stick.Handle(), {550, 300});

    stick.Drag({500 + 300, 300 + 400}); // five times the range: full tilt, handle on the rim
    ExpectNear(stick.Direction(), {0.6f, 0.8f});
    ExpectNear(stick.Handle(), {560, 380});
    EXPECT_LE(stick.Direction().Magnitude(), 1.0f);

    stick.Release();
    EXPECT_FALSE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
    stick.Drag({600, 300}); // a drag without a press does nothing
    EXPECT_FALSE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
}

TEST_F(JoystickTest, InsideTheDeadZoneTheStickIsHeldButPointsNowhere) {
    stick.Press({0, 0});
    stick.Drag({-12, 12}); // about 0.17 of full tilt
    EXPECT_TRUE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
    ExpectNear(stick.Handle(), {-12, 12}); // the handle still shows the finger
    stick.Drag({0, -25});                  // just past the dead zone: kept as it is, not rescaled
    ExpectNear(stick.Direction(), {0, -0.25f});

    stick.SetDirect(true, {0.1f, 0.1f});
    EXPECT_TRUE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
    stick.SetDirect(true, {3, 4});
    ExpectNear(stick.Direction(), {0.6f, 0.8f});
    stick.SetDirect(false, {1, 0});
    EXPECT_FALSE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
}

TEST_F(JoystickTest, SwitchingOffDropsTheTouchAndIgnoresInputUntilOnAndPressedAgain) {
    stick.Press({100, 100});
    stick.Drag({180, 100});
    ASSERT_TRUE(stick.TouchDown());

    stick.Enable(false);
    EXPECT_FALSE(stick.IsEnabled());
    EXPECT_FALSE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});
    ExpectNear(stick.Handle(), stick.Center());

    stick.Drag({200, 100});
    stick.Press({300, 300});
    stick.SetDirect(true, {1, 0});
    EXPECT_FALSE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 0});

    stick.Enable(true);
    stick.Drag({200, 100}); // the finger that was down before does not count
    EXPECT_FALSE(stick.TouchDown());
    stick.Press({300, 300});
    stick.Drag({300, 400});
    EXPECT_TRUE(stick.TouchDown());
    ExpectNear(stick.Direction(), {0, 1});
}
