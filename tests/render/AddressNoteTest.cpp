// The address no browser opened: under the options popup, whole inside the window at any size, its
// text large enough to read; an address wider than the window breaks into lines.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "render/AddressNote.h"
#include "render/UiDrawer.h"

TEST(AddressNote, SitsUnderThePopupWholeInTheWindowAtAnySize) {
    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    ui.Resize(1280, 720);
    const std::string shortAddress = "https://bathhouse.example.org/privacy";
    const std::string longAddress =
        "https://publisher.example.org/legal/games/bathhouse/privacy-policy-2027-01";
    struct Case {
        int width, height;
        float popupBottom; // pixels above the screen's bottom
        const std::string* address;
        std::size_t addressLines;
        bool underPopup;
    };
    const Case cases[] = {
        {1280, 720, 154, &shortAddress, 1, true}, {1920, 1080, 231, &longAddress, 1, true},
        {480, 640, 120, &shortAddress, 1, true},  {360, 640, 200, &longAddress, 3, true},
        {200, 400, 100, &longAddress, 4, false},  // taller than the room under the popup
        {1280, 720, 10, &shortAddress, 1, false}, // no room under the popup: over its lower edge
    };
    for (const Case& c : cases) {
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        const render::AddressNote::Box b =
            render::AddressNote::Place(ui.Font(), *c.address, c.width, c.height, w / 2, c.popupBottom);
        EXPECT_GE(b.x, 0) << at;
        EXPECT_LE(b.x + b.width, w) << at;
        EXPECT_GE(b.y, 0) << at;
        EXPECT_LE(b.y + b.height, h) << at;
        EXPECT_GE(b.textHeight, render::AddressNote::kMinTextPixels) << at;
        EXPECT_EQ(b.addressLines.size(), c.addressLines) << at;
        std::string joined;
        for (const std::string& line : b.addressLines) {
            EXPECT_LE(ui.Font().Measure(line, b.textHeight), b.width) << at << ": " << line;
            joined += line;
        }
        EXPECT_EQ(joined, *c.address) << at << ": every character, in order";
        for (const std::string& line : b.leadLines)
            EXPECT_LE(ui.Font().Measure(line, b.textHeight * 0.8f), b.width) << at << ": " << line;
        EXPECT_EQ(b.y + b.height <= c.popupBottom, c.underPopup) << at;
    }
    EXPECT_EQ(render::AddressNote::Place(ui.Font(), "", 1280, 720, 640, 154).width, 0) << "nothing to show";
}

#endif
