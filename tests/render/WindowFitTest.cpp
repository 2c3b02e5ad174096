/*
 * Checks the window size and position WindowFit chooses, for a first start and for a remembered
 * window, using plain numbers without opening a window. Both tests walk a table of cases, compare
 * the result with the expected state and then test separately that it lies within a display. The
 * expectations are whole points, so a change in rounding or margins in WindowFit shows up here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "render/WindowFit.h"

namespace {

using engine::WindowState;
using render::DisplayArea;
using render::WindowFit;

bool Inside(const WindowState& w, const DisplayArea& a) {
    // Touching an edge counts as inside, and margins are not looked at: x 1920 with width 1280
    // just fits an area from 1920 to 3200.
    return w.x >= a.x && w.y >= a.y && w.x + w.widthPoints <= a.x + a.widthPoints &&
           w.y + w.heightPoints <= a.y + a.heightPoints;
}

} // namespace

TEST(WindowFit, FirstWindowFitsTheScreenCentred) {
    struct Case {
        DisplayArea area;
        WindowState window;
    };
    // The expected margins fit 4% of each side, rounded. For 1024×600 they are 41 and 24, leaving
    // 942×552; 16:9 at width 942 gives height 529, and centring gives x 41 and y 35, fractions
    // dropped.
    const Case cases[] = {
        // Room for 1280×720 and more: that size, centred.
        {{0, 0, 1920, 1080}, {320, 180, 1280, 720, false}},
        // A panel takes the top 32 points: centred on what is left.
        {{0, 32, 1920, 1048}, {320, 196, 1280, 720, false}},
        // Less room than 1280×720 with its margins: the largest 16:9 inside them.
        {{0, 0, 1024, 600}, {41, 35, 942, 529, false}},
        {{0, 0, 1280, 720}, {52, 29, 1176, 661, false}},
        {{0, 0, 1366, 768}, {55, 31, 1255, 705, false}},
        // Portrait: the area less its margins.
        {{0, 0, 720, 1280}, {29, 51, 662, 1178, false}},
        // A second display right of the first.
        {{1920, 0, 1024, 600}, {1961, 35, 942, 529, false}},
    };
    for (const Case& c : cases) {
        const WindowState w = WindowFit::FirstWindow(c.area);
        EXPECT_EQ(w, c.window) << c.area.widthPoints << "x" << c.area.heightPoints << " got " << w.x << ","
                               << w.y << " " << w.widthPoints << "x" << w.heightPoints;
        EXPECT_TRUE(Inside(w, c.area));
    }
}

TEST(WindowFit, RememberedWindowComesBackOnADisplayThatIsThere) {
    // `right` begins where `main` ends, so a window at x 1800, 800 wide, has 120 points on `main`
    // and 680 on `right`.
    const DisplayArea main{0, 0, 1920, 1080}, right{1920, 0, 1280, 1024}, small{0, 0, 1024, 600};
    struct Case {
        const char* what;
        WindowState saved;
        std::vector<DisplayArea> areas;
        WindowState window;
    };
    // Each axis is settled by itself, and one that already fits keeps its value even within the
    // margin, as the top of 10 does. One reaching out stops at the margin: 1920 - 77 - 800 = 1043.
    // The first area listed serves as the main display.
    const Case cases[] = {
        {"inside its display: as it was",
         {100, 50, 800, 600, true},
         {main, right},
         {100, 50, 800, 600, true}},
        {"on the second display: stays there",
         {2000, 100, 800, 600, false},
         {main, right},
         {2000, 100, 800, 600, false}},
        {"its display is gone: centred on the main one",
         {2000, 100, 800, 600, false},
         {main},
         {560, 240, 800, 600, false}},
        {"off every display: centred on the main one",
         {-5000, -5000, 800, 600, false},
         {main, right},
         {560, 240, 800, 600, false}},
        {"larger than the screen: shrinks to it less the margins",
         {0, 0, 1920, 1080, false},
         {small},
         {41, 24, 942, 552, false}},
        {"wider than the screen only: narrower and centred across, its height and top kept",
         {-100, 10, 1300, 500, false},
         {small},
         {41, 10, 942, 500, false}},
        {"reaching past the right edge: moves in",
         {1800, 500, 800, 400, false},
         {main},
         {1043, 500, 800, 400, false}},
        {"reaching above the top: moves down",
         {300, -200, 800, 400, false},
         {main},
         {300, 43, 800, 400, false}},
        {"mostly on the second display: moves into it",
         {1800, 100, 800, 600, false},
         {main, right},
         {1971, 100, 800, 600, false}},
        {"no display known: as it was", {-5000, 0, 800, 600, false}, {}, {-5000, 0, 800, 600, false}},
    };
    for (const Case& c : cases) {
        const WindowState w = WindowFit::Restore(c.saved, c.areas);
        EXPECT_EQ(w, c.window) << c.what << ": got " << w.x << "," << w.y << " " << w.widthPoints << "x"
                               << w.heightPoints;
        // With no areas there is nothing to be inside of, so only the equality above applies.
        if (!c.areas.empty()) {
            bool inside = false;
            for (const DisplayArea& a : c.areas)
                inside = inside || Inside(w, a);
            // One display must hold the whole window; lying across two does not pass.
            EXPECT_TRUE(inside) << c.what;
        }
    }
}
