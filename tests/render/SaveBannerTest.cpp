// The save's warning as a banner: on screen whole at any window size, under the top row, its text
// large enough to read, wrapped at spaces when the window is narrow; nothing without a warning.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "render/SaveBanner.h"
#include "render/UiDrawer.h"

namespace {

const char* kFull =
    "The disk is full: progress cannot be saved until space is freed. It is saved again by itself then.";

class SaveBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_ui.LoadFont(error)) << error;
        m_ui.Resize(1280, 720);
    }
    render::UiDrawer m_ui;
};

} // namespace

TEST_F(SaveBannerTest, StaysWholeOnScreenUnderTheTopRowAndReadableAtAnySize) {
    struct Case {
        int width, height;
        std::size_t lines; // the full-disk warning's
        bool badgeLower;   // the speed badge has gone one row lower
    };
    const Case cases[] = {
        {1280, 720, 1, false}, {1920, 1080, 1, false}, {3840, 2160, 1, false}, {1024, 768, 2, false},
        {800, 600, 2, false},  {540, 720, 3, true},    {360, 640, 3, true},    {320, 240, 3, false},
    };
    for (const Case& c : cases) {
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), u = h / 720.0f;
        // Under the top row, one row lower where the speed badge has gone below the money strip.
        const float top = (c.badgeLower ? 15 + 41 + 8 + 41 : 15 + 41) * u;
        const render::SaveBanner::Layout l =
            render::SaveBanner::Place(m_ui.Font(), kFull, c.width, c.height, top);
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_EQ(l.lines.size(), c.lines) << at;
        EXPECT_GE(l.textHeight, render::SaveBanner::kMinTextPixels) << at;
        EXPECT_GE(l.textHeight, 22 * u - 0.01f) << at;
        EXPECT_GE(l.x, 0) << at;
        EXPECT_LE(l.x + l.width, w) << at;
        EXPECT_GE(l.y, 0) << at;
        EXPECT_NEAR(h - (l.y + l.height), top, 0.01f) << at << ": right under the top row";
        EXPECT_GE(l.height, l.lineHeight * static_cast<float>(l.lines.size())) << at;
        std::string joined;
        for (const std::string& line : l.lines) {
            EXPECT_LE(m_ui.Font().Measure(line, l.textHeight), l.width) << at << ": " << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, kFull) << at << ": every word, in order";
    }
}

TEST_F(SaveBannerTest, AWordWiderThanTheWindowShrinksTheTextToFit) {
    const render::SaveBanner::Layout l =
        render::SaveBanner::Place(m_ui.Font(), "Unsaveable-progress-warning-of-great-length", 200, 720, 60);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_LT(l.textHeight, render::SaveBanner::kMinTextPixels);
    EXPECT_LE(l.x + l.width, 200.0f);
    EXPECT_GE(l.x, 0.0f);
}

TEST_F(SaveBannerTest, DrawsABandAndItsLinesOnlyWithAWarning) {
    m_ui.Resize(1280, 720);
    render::SaveBanner banner;
    auto quads = [&] {
        m_ui.Begin(1280, 720);
        banner.Draw(m_ui, 1280, 720, 56);
        return m_ui.QuadCount();
    };
    EXPECT_EQ(quads(), 0u);
    banner.SetText("Saved? No");
    // The band's edge and the band, then each glyph and its shadow ("Saved?" and "No": 8 glyphs).
    EXPECT_EQ(quads(), 2u + 2 * 8);
    banner.SetText("");
    EXPECT_EQ(quads(), 0u);
}

#endif
