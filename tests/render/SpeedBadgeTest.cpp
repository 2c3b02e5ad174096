// The speed badge: nothing at x1, a pill with its text otherwise, in the top row beside the options
// button, one row lower on a screen too narrow to keep it clear of the money strip.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "engine/core/GameSpeed.h"
#include "render/SpeedBadge.h"
#include "render/UiDrawer.h"

TEST(SpeedBadge, ShowsTheSpeedOrThePauseAndNothingAtNormalSpeed) {
    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    ui.Resize(1280, 720);
    render::SpeedBadge badge;
    auto quads = [&] {
        ui.Begin(1280, 720);
        badge.Draw(ui, 1280, 720);
        return ui.QuadCount();
    };
    struct Case {
        const char* presses;
        std::size_t quads; // the pill, then each glyph and its shadow
    };
    const Case cases[] = {{"", 0}, {"3", 1 + 2 * 2}, {"4", 1 + 2 * 2}, {"p", 1 + 2 * 6}};
    for (const Case& c : cases) {
        engine::GameSpeed speed;
        for (const char* k = c.presses; *k; ++k)
            *k == 'p' ? speed.TogglePause() : void(speed.PressSpeedKey(*k - '0'));
        badge.SetText(speed.Label());
        EXPECT_EQ(quads(), c.quads) << c.presses;
    }
}

TEST(SpeedBadge, StaysClearOfTheMoneyStripAndTheOptionsButton) {
    struct Case {
        int width, height;
        bool topRow;
    };
    const Case cases[] = {{1280, 720, true}, {1920, 1080, true}, {800, 600, true}, {540, 720, false}};
    for (const Case& c : cases) {
        // The pieces of the top row as the canvas lays them out: the money strip in the middle, the
        // options button at the right, 40 units from the top.
        const float u = render::UiDrawer::ScaleFor(c.width, c.height), w = static_cast<float>(c.width);
        const std::vector<render::ScreenLayout::Piece> pieces = {
            {"Global", {w / 2 - 260 * u, 40 * u, 520 * u, 110 * u}},
            {"OptionButton", {w - 140 * u, 40 * u, 110 * u, 110 * u}}};
        const float text = 80 * u;
        const render::SpeedBadge::Box b = render::SpeedBadge::Place(text, c.width, c.height, u, pieces);
        const float top = static_cast<float>(c.height) - (b.y + b.height);
        EXPECT_NEAR(top, c.topRow ? 40 * u : (40 + 110 + 24) * u, 0.01f) << c.width << "x" << c.height;
        EXPECT_GE(b.x, 0);
        if (c.topRow) {
            EXPECT_LE(b.x + b.width, w - 140 * u) << "under the options button";
            EXPECT_GE(b.x, w / 2 + 260 * u) << "over the money strip";
        } else {
            EXPECT_LE(b.x + b.width, w);
        }
    }
}

#endif
