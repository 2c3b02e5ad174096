// The on-screen stick is drawn as its base and handle; its numbers are the developer overlay's.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "render/DevOverlay.h"
#include "render/UiDrawer.h"

TEST(StickReadout, TheGameScreenShowsTheHeldStickWithoutNumbersAndTheOverlayHasThem) {
    engine::Scene scene;
    engine::Joystick* stick = scene.CreateObject("Stick")->AddComponent<engine::Joystick>();
    stick->Press({400, 300});
    stick->Drag({460, 300});
    ASSERT_TRUE(stick->PointerHeld());

    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    ui.Resize(1280, 720);
    ui.Begin(1280, 720);
    ui.AddScene(scene, {}, render::ViewSetup{}, stick);
    // Two rings for the base, two for the handle, and no glyphs.
    EXPECT_EQ(ui.QuadCount(), 4u);

    render::FrameStats stats;
    stats.stickDown = stick->TouchDown();
    stats.stick = stick->Direction();
    char want[64];
    std::snprintf(want, sizeof want, "Joystick direction %.2f %.2f", static_cast<double>(stats.stick.x),
                  static_cast<double>(stats.stick.y));
    render::DevOverlay overlay;
    const std::vector<std::string> lines = overlay.PanelLines(stats, 1280, 720);
    EXPECT_NE(std::find(lines.begin(), lines.end(), want), lines.end()) << want;
    EXPECT_GT(stats.stick.x, 0.2f);
    // The overlay's line is the one the log had: hundredths, a tiny negative as 0.00.
    const struct {
        bool down;
        engine::Vector2 direction;
        const char* line;
    } cases[] = {
        {true, {-0.001f, 0.7071f}, "Joystick direction 0.00 0.71"},
        {true, {-0.7071f, -0.004f}, "Joystick direction -0.71 0.00"},
        {true, {1.0f, -1.0f}, "Joystick direction 1.00 -1.00"},
        {false, {0.3f, 0.3f}, "Joystick released"},
    };
    for (const auto& c : cases) {
        render::FrameStats held;
        held.stickDown = c.down;
        held.stick = c.direction;
        const std::vector<std::string> shown = overlay.PanelLines(held, 1280, 720);
        EXPECT_NE(std::find(shown.begin(), shown.end(), c.line), shown.end()) << c.line;
    }

    // The overlay draws only while it is shown.
    ui.Begin(1280, 720);
    overlay.DrawPanel(stats, ui, 1280, 720);
    EXPECT_EQ(ui.QuadCount(), 0u);
}

#endif
