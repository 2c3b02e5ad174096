// The gamepad stick's dead zone and the UTF-8 reading and measuring of interface text.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "render/FontAtlas.h"
#include "render/InputRouter.h"

TEST(InputFeed, GamepadStickHasARoundDeadZoneAndFullRange) {
    struct Case {
        int x, y;
        float wantX, wantY;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {3000, -3000, 0, 0},               // inside the dead zone
        {32767, 0, 1, 0},                  // full right
        {0, -32768, 0, 1},                 // full up (SDL's y runs down)
        {32767, 32767, 0.7071f, -0.7071f}, // a corner is clamped to length one
        {19660, 0, 0.5f, 0},               // 60 % of the way: half of what lies past the dead zone
    };
    for (const Case& c : cases) {
        engine::Vector2 v = render::StickWithDeadZone(c.x, c.y, 0.2f);
        EXPECT_NEAR(v.x, c.wantX, 1e-3f) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.wantY, 1e-3f) << c.x << "," << c.y;
    }
}

TEST(InputFeed, Utf8IsReadOneCodepointAtATime) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"$12", U"$12"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x98\x85!", U"\u2605!"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xC3", U"a\uFFFD"}, // cut short
        {"\x80z", U"\uFFFDz"}, // a stray continuation byte
    };
    for (const auto& [text, want] : cases) {
        std::u32string got;
        for (std::size_t i = 0; i < text.size();)
            got += render::NextCodepoint(text, i);
        EXPECT_EQ(got, want) << text;
    }
}

TEST(InputFeed, TextWidthAddsUpAndScalesWithSize) {
    render::FontAtlas font;
    std::string error;
    ASSERT_TRUE(font.Load(std::string(BATHHOUSE_FONT_DIR) + "/DejaVuSans.ttf", error)) << error;
    ASSERT_TRUE(font.Bake(32));
    const float ab = font.Measure("ab", 32);
    EXPECT_GT(ab, 0);
    EXPECT_FLOAT_EQ(ab, font.Measure("a", 32) + font.Measure("b", 32));
    EXPECT_FLOAT_EQ(font.Measure("ab", 64), 2 * ab);
    EXPECT_FLOAT_EQ(font.Measure("ab\nlonger line", 32), ab);               // one line
    EXPECT_FLOAT_EQ(font.Measure("\U0001F600", 32), font.Measure("?", 32)); // not in the font
    EXPECT_FALSE(font.Load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

#endif
