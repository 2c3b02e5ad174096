// Text in lines that fit: words wrap at spaces and at line breaks; a word too wide for any line (an
// address, a path) breaks after a '/' or where the width ends, and the parts put together are the word.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "render/TextWrap.h"
#include "render/UiDrawer.h"

namespace {

class TextWrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_ui.LoadFont(error)) << error;
        m_ui.Resize(1280, 720);
    }
    float Width(const std::string& text) const { return m_ui.Font().Measure(text, 18); }
    render::UiDrawer m_ui;
};

} // namespace

TEST_F(TextWrapTest, WordsWrapAtSpacesAndLineBreaks) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", 100, {}},
        {"one two three", 1000, {"one two three"}},
        {"one two three", Width("one two") + 1, {"one two", "three"}},
        {"one  two\nthree", 1000, {"one two", "three"}},
        {"unbreakable", 10, {"unbreakable"}}, // a word keeps a line of its own
    };
    for (const Case& c : cases)
        EXPECT_EQ(render::WrapText(m_ui.Font(), c.text, 18, c.width), c.lines) << c.text;
}

TEST_F(TextWrapTest, ALineTooWideBreaksAfterASlashOrWhereTheWidthEnds) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"https://a.example/privacy", 1000, {"https://a.example/privacy"}},
        {"/home/player/saves", Width("/home/player/s") + 1, {"/home/player/", "saves"}},
        {"abcdefgh", Width("abcd") + 1, {"abcd", "efgh"}},
        {"abc", 1, {"a", "b", "c"}}, // at least a character a line
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = render::BreakLine(m_ui.Font(), c.text, 18, c.width);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

#endif
