// Labels on the screen: none overlaps another or leaves the screen; a label moves or shrinks before it
// is hidden, and only a label of higher priority hides it; names and affordable prices always show.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "render/LabelLayout.h"

namespace {

using render::LabelLayout;
using render::ScreenRect;
using Outcome = LabelLayout::Outcome;

// Feeds hand-made labels to LabelLayout::Place and checks the rectangle, scale and outcome that
// come back for each. Box and Room build the labels and the screen, ExpectTidy checks a whole
// result for overlaps, and each test then bends one or two fields, such as reach, floor scale,
// area or slide, to leave the layout a single way out. Results are read by the index of the label
// in the input list, so a test that reorders its list has to map the indices back. The last test
// stands apart and checks LabelLayout::BoxInside on plain corner points.
constexpr float kWidth = 1280, kHeight = 720, kMargin = 6, kGap = 2;

/// The kinds of label as the game gives them (priority, kept or not).
struct Kind {
    const char* name;
    int priority;
    // A label with this set is still shown when no free spot is left, marked crowded, where one
    // without it is hidden.
    bool keep;
};
// The five priorities all differ, so between two kinds the priority alone decides; the key matters
// only between labels of one kind.
constexpr Kind kAffordable{"affordable price", 60, true}, kSign{"sign", 50, true}, kPrice{"price", 45, false},
    kStaff{"staff", 40, false}, kBubble{"bubble", 20, false};
constexpr Kind kKinds[] = {kAffordable, kSign, kPrice, kStaff, kBubble};

// Gives a label that may shrink to half its size and move by one and a half times its height,
// which is 36 pixels for the usual 24. Tests that need a stricter label change the fields
// afterwards.
LabelLayout::Label Box(float x, float y, const Kind& kind, std::uint64_t key, float w = 100, float h = 24) {
    LabelLayout::Label l;
    l.anchorX = x;
    l.anchorY = y;
    l.widthPixels = w;
    l.heightPixels = h;
    l.minScale = 0.5f;
    l.priority = kind.priority;
    l.keep = kind.keep;
    l.key = key;
    l.reachPixels = h * 1.5f;
    return l;
}

// The parameter is a view and owns no rectangles, so the array behind it has to live until Place
// has returned. By default nothing is taken.
LabelLayout::Screen Room(std::span<const ScreenRect> taken = {}) {
    LabelLayout::Screen s;
    s.widthPixels = kWidth;
    s.heightPixels = kHeight;
    s.marginPixels = kMargin;
    s.gapPixels = kGap;
    s.taken = taken;
    return s;
}

// Touching the bounds counts as inside, with a thousandth of a pixel allowed for rounding. A NaN
// in the rectangle fails every comparison it enters and so gives false.
bool Inside(const ScreenRect& r, const ScreenRect& bounds) {
    constexpr float e = 1e-3f;
    return r.x >= bounds.x - e && r.y >= bounds.y - e && r.x + r.width <= bounds.x + bounds.width + e &&
           r.y + r.height <= bounds.y + bounds.height + e;
}
// The screen less its margin: x runs from 6 to 1274 and y from 6 to 714.
const ScreenRect kOnScreen{kMargin, kMargin, kWidth - 2 * kMargin, kHeight - 2 * kMargin};
float CentreX(const ScreenRect& r) {
    return r.x + r.width * 0.5f;
}
float CentreY(const ScreenRect& r) {
    return r.y + r.height * 0.5f;
}

/// No two shown labels overlap (nor come closer than the gap), and all lie on the screen.
void ExpectTidy(const std::vector<LabelLayout::Placed>& placed, std::span<const ScreenRect> taken = {}) {
    // Hidden and off-screen labels are skipped, as their rectangles are not on show. Use this only
    // where no label is expected to be crowded, since a crowded one may overlap others.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (placed[i].outcome != Outcome::Shown) continue;
        EXPECT_TRUE(Inside(placed[i].rect, kOnScreen)) << "label " << i << " leaves the screen";
        for (const ScreenRect& t : taken)
            EXPECT_FALSE(Overlap(placed[i].rect, t)) << "label " << i << " covers what was there before";
        // Starting at i + 1 compares each pair once and keeps a label from being tested against
        // itself.
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (placed[j].outcome == Outcome::Shown) {
                EXPECT_FALSE(Overlap(placed[i].rect, placed[j].rect)) << "labels " << i << " and " << j;
            }
    }
}

TEST(LabelLayout, OfTwoLabelsOnOneSpotTheHigherStaysAndTheLowerMovesOrShrinksOrHides) {
    LabelLayout layout;
    for (const Kind& high : kKinds)
        for (const Kind& low : kKinds) {
            // Of the 25 pairings this leaves the 10 in which the second kind is strictly lower;
            // equal kinds are settled by key in the next test.
            if (low.priority >= high.priority) continue;
            SCOPED_TRACE(std::string(high.name) + " over " + low.name);
            // The lower is listed first: the order of the list does not decide.
            const LabelLayout::Label free[] = {Box(640, 360, low, 1), Box(640, 360, high, 2)};
            // This result is not read again after the next Place call; a test that compares
            // several layouts stores them as vectors of its own.
            const auto& moved = layout.Place(free, Room());
            ASSERT_EQ(moved[0].outcome, Outcome::Shown);
            ASSERT_EQ(moved[1].outcome, Outcome::Shown);
            EXPECT_FLOAT_EQ(CentreX(moved[1].rect), 640);
            EXPECT_FLOAT_EQ(CentreY(moved[1].rect), 360);
            EXPECT_FLOAT_EQ(moved[1].scale, 1);
            // Two boxes 24 high with a gap of 2 are clear of each other once their centres are 26
            // pixels apart, so the reach of 36 is enough to step aside at full size.
            EXPECT_LE(std::fabs(CentreY(moved[0].rect) - 360), 24 * 1.5f + 1e-3f) << "moved too far";
            EXPECT_FALSE(moved[0].crowded);
            ExpectTidy(moved);

            // Pinned to its anchor at its full size, the lower has nowhere to go.
            LabelLayout::Label pinned[] = {Box(640, 360, low, 1), Box(640, 360, high, 2)};
            // A reach of 0 rules out moving and a floor scale of 1 rules out shrinking, so hiding
            // or overlapping is all that remains.
            pinned[0].reachPixels = 0;
            pinned[0].minScale = 1;
            const auto& held = layout.Place(pinned, Room());
            EXPECT_EQ(held[1].outcome, Outcome::Shown);
            EXPECT_FLOAT_EQ(CentreY(held[1].rect), 360);
            // Among these pairs only the sign under an affordable price takes this branch. It then
            // lies on top of the other label, which is why ExpectTidy is not called on this
            // result.
            if (low.keep) {
                EXPECT_EQ(held[0].outcome, Outcome::Shown) << "a label to keep was hidden";
            } else {
                EXPECT_EQ(held[0].outcome, Outcome::Hidden);
            }
        }
}

TEST(LabelLayout, ALabelOfEqualPriorityYieldsByItsKeyWhateverTheOrderOfTheList) {
    LabelLayout layout;
    LabelLayout::Label a = Box(640, 360, kStaff, 7), b = Box(640, 360, kStaff, 3);
    // Both are pinned on the same point at full size, so just one of them can be shown.
    a.reachPixels = b.reachPixels = 0;
    a.minScale = b.minScale = 1;
    for (bool swapped : {false, true}) {
        const LabelLayout::Label list[] = {swapped ? b : a, swapped ? a : b};
        const auto& placed = layout.Place(list, Room());
        // Finds each label again by where it was put: b, with key 3, is at index 0 when swapped
        // and at index 1 otherwise. The smaller key wins in both orders.
        const LabelLayout::Placed& keyThree = placed[swapped ? 0 : 1];
        const LabelLayout::Placed& keySeven = placed[swapped ? 1 : 0];
        EXPECT_EQ(keyThree.outcome, Outcome::Shown) << swapped;
        EXPECT_EQ(keySeven.outcome, Outcome::Hidden) << swapped;
    }
}

TEST(LabelLayout, LabelsAtTheScreensEdgesArePushedInsideAndOffScreenAnchorsAreNotShown) {
    struct Case {
        float x, y;
        Outcome outcome;
    };
    // An anchor exactly on the border, such as 0 or 1280, still counts as on the screen, while one
    // pixel beyond it does not. A NaN anchor must end as off screen too, although every ordering
    // comparison with it is false.
    const Case cases[] = {
        {0, 360, Outcome::Shown},       {1280, 360, Outcome::Shown},    {640, 0, Outcome::Shown},
        {640, 720, Outcome::Shown},     {2, 3, Outcome::Shown},         {1279, 719, Outcome::Shown},
        {-1, 360, Outcome::OffScreen},  {640, 721, Outcome::OffScreen}, {1400, -50, Outcome::OffScreen},
        {NAN, 360, Outcome::OffScreen},
    };
    LabelLayout layout;
    for (const Case& c : cases) {
        // At 300 by 40 the box sticks out at each border anchor: around x = 0 it would run from
        // -150 to 150, so it has to be pushed right until its left edge is at 6.
        const LabelLayout::Label one[] = {Box(c.x, c.y, kSign, 1, 300, 40)};
        const auto& placed = layout.Place(one, Room());
        EXPECT_EQ(placed[0].outcome, c.outcome) << c.x << "," << c.y;
        if (c.outcome != Outcome::Shown) continue;
        EXPECT_TRUE(Inside(placed[0].rect, kOnScreen)) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(placed[0].scale, 1) << "pushed in, not shrunk: " << c.x << "," << c.y;
    }
    // Wider than the screen: shrunk to fit it, even below its floor size.
    const LabelLayout::Label wide[] = {Box(640, 360, kSign, 1, 4000, 40)};
    // The usable width is 1268, so the scale has to drop to about 0.317; at the floor of 0.5 the
    // label would still be 2000 pixels wide.
    const auto& placed = layout.Place(wide, Room());
    ASSERT_EQ(placed[0].outcome, Outcome::Shown);
    EXPECT_TRUE(Inside(placed[0].rect, kOnScreen));
}

TEST(LabelLayout, APriceStaysInsideItsZoneShrinkingToFitOrTakesItsFloorSizeWhenItCannot) {
    struct Case {
        const char* what;
        ScreenRect area;
        float anchorX; // the zone's centre
        bool inside;   // the price lies in the area
        float scale;   // its size
    };
    // The scale is the tighter of the two fits: 80 / 100 gives 0.8 and 18 / 24 gives 0.75. The
    // tiny zone would need 0.2, below the floor, so 0.5 is used and the price sticks out. In the
    // last row the zone is seen from x = 6 to 100, which leaves 94 pixels for a price of 100.
    const Case cases[] = {
        {"roomy zone: full size", {500, 300, 300, 120}, 650, true, 1.0f},
        {"narrow zone: shrunk to its width", {580, 300, 80, 120}, 620, true, 0.8f},
        {"low zone: shrunk to its height", {500, 348, 300, 18}, 650, true, 0.75f},
        {"tiny zone: floor size", {630, 355, 20, 10}, 640, false, 0.5f},
        {"zone half off the screen: inside the visible part", {-100, 300, 250, 120}, 25, true, 1.0f},
        {"zone's centre off the screen: on the part still seen", {-200, 300, 300, 120}, -50, true, 0.94f},
    };
    LabelLayout layout;
    for (const Case& c : cases) {
        LabelLayout::Label price = Box(c.anchorX, 360, kAffordable, 1);
        // With an area the anchor may lie off the screen: at x = -50 the price is still shown,
        // about 103 pixels away, which is further than its reach of 36.
        price.hasArea = true;
        price.area = c.area;
        const LabelLayout::Label one[] = {price};
        const auto& placed = layout.Place(one, Room());
        ASSERT_EQ(placed[0].outcome, Outcome::Shown) << c.what;
        EXPECT_NEAR(placed[0].scale, c.scale, 1e-4f) << c.what;
        EXPECT_TRUE(Inside(placed[0].rect, kOnScreen)) << c.what;
        if (c.inside) {
            EXPECT_TRUE(Inside(placed[0].rect, c.area)) << c.what;
        } else {
            // A price too big for its zone is not pushed to one side but stays centred on its
            // anchor.
            EXPECT_FLOAT_EQ(CentreX(placed[0].rect), price.anchorX) << c.what;
        }
    }
}

TEST(LabelLayout, ACrowdLeavesNoOverlapsKeepsNamesAndAffordablePricesAndIsTheSameEveryTime) {
    // Forty labels of every kind crowding round a few spots, as the halls look from far away.
    std::vector<LabelLayout::Label> crowd;
    for (int i = 0; i < 40; ++i) {
        // 37 % 9 and 11 % 5 are both 1, so the column is i % 9 and the row is i % 5. The row index
        // also picks the kind, so each kind starts on a row of its own, and no two of the forty
        // anchors coincide.
        const float x = 200 + static_cast<float>((i * 37) % 9) * 40,
                    y = 150 + static_cast<float>((i * 11) % 5) * 30;
        // The keys fall from 100 to 61 and are all different, so every tie has one answer and the
        // layout can't depend on the order of the list.
        crowd.push_back(Box(x, y, kKinds[i % 5], static_cast<std::uint64_t>(100 - i), 60 + (i % 4) * 20, 20));
    }
    const ScreenRect badge{150, 140, 80, 80}; // an edge badge already there
    LabelLayout layout;
    // Copied into a vector because it is compared below with the results of two later calls on the
    // same layout.
    const std::vector<LabelLayout::Placed> first = layout.Place(crowd, Room({&badge, 1}));
    ExpectTidy(first, {&badge, 1});
    int hidden = 0;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        if (crowd[i].keep) {
            EXPECT_EQ(first[i].outcome, Outcome::Shown) << i;
            EXPECT_FALSE(first[i].crowded) << i;
        }
        if (first[i].outcome != Outcome::Hidden) continue;
        ++hidden;
        // Its own spot, even at its floor size, is held by a label of no lower priority (or the badge).
        const float w = crowd[i].widthPixels * crowd[i].minScale + 2 * kGap;
        const float h = crowd[i].heightPixels * crowd[i].minScale + 2 * kGap;
        const ScreenRect own{crowd[i].anchorX - w * 0.5f, crowd[i].anchorY - h * 0.5f, w, h};
        bool held = Overlap(own, badge);
        for (std::size_t j = 0; j < crowd.size(); ++j)
            held = held || (first[j].outcome == Outcome::Shown && crowd[j].priority >= crowd[i].priority &&
                            Overlap(own, first[j].rect));
        EXPECT_TRUE(held) << "label " << i << " was hidden with its own spot free";
    }
    // Without a hidden label the check above would never run and the test would pass without
    // proving anything.
    EXPECT_GT(hidden, 0) << "the crowd is meant to be too big for its room";
    // The same input gives the same layout, and so does the same crowd listed backwards.
    std::vector<LabelLayout::Label> backwards(crowd.rbegin(), crowd.rend());
    const std::vector<LabelLayout::Placed> again = layout.Place(crowd, Room({&badge, 1}));
    const std::vector<LabelLayout::Placed> reversed = layout.Place(backwards, Room({&badge, 1}));
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        // Entry i of the crowd is entry 39 - i of the backwards list, so the index is turned round
        // before comparing.
        const LabelLayout::Placed& r = reversed[crowd.size() - 1 - i];
        for (const LabelLayout::Placed* other : {&again[i], &r}) {
            EXPECT_EQ(other->outcome, first[i].outcome) << i;
            EXPECT_FLOAT_EQ(other->rect.x, first[i].rect.x) << i;
            EXPECT_FLOAT_EQ(other->rect.y, first[i].rect.y) << i;
            EXPECT_FLOAT_EQ(other->scale, first[i].scale) << i;
        }
    }
}

TEST(LabelLayout, LabelsToKeepOverlapOnlyWhenNoSpotIsLeftAnywhereNear) {
    // A wall of badges leaves no room: the sign still shows, marked crowded.
    std::vector<ScreenRect> wall;
    // Tiles of 39 pixels on a grid of 40 leave slits one pixel wide, while the sign at its floor
    // size still needs 50 by 12.
    for (float y = 0; y < kHeight; y += 40)
        for (float x = 0; x < kWidth; x += 40)
            wall.push_back({x, y, 39, 39});
    const LabelLayout::Label sign[] = {Box(640, 360, kSign, 1)};
    LabelLayout layout;
    const auto& placed = layout.Place(sign, Room(wall));
    ASSERT_EQ(placed[0].outcome, Outcome::Shown);
    EXPECT_TRUE(placed[0].crowded);
    // The sign gives up its size before it accepts an overlap, so a crowded label is at its floor
    // scale.
    EXPECT_FLOAT_EQ(placed[0].scale, 0.5f);
}

TEST(LabelLayout, EdgeBadgesOnOneSpotStandSideBySideAlongTheirEdge) {
    struct Case {
        const char* edge;
        float x, y;
        LabelLayout::Slide slide;
    };
    const Case cases[] = {
        {"top", 640, 60, LabelLayout::Slide::AlongX},
        {"bottom", 30, 660, LabelLayout::Slide::AlongX}, // in the corner: they line up to one side
        {"left", 60, 360, LabelLayout::Slide::AlongY},
        {"right", 1220, 700, LabelLayout::Slide::AlongY},
    };
    LabelLayout layout;
    for (const Case& c : cases) {
        std::vector<LabelLayout::Label> badges;
        for (int i = 0; i < 4; ++i) {
            LabelLayout::Label b = Box(c.x, c.y, kSign, static_cast<std::uint64_t>(i), 92, 92);
            // Without keep a badge that found no room would be hidden, so finding all four shown
            // proves that they really fitted.
            b.keep = false;
            b.minScale = 1;
            b.slide = c.slide;
            // The reach spans the whole screen so that it can't be what stops a badge: four of 92
            // with three gaps of 2 need 374 pixels along the edge.
            b.reachPixels = c.slide == LabelLayout::Slide::AlongX ? kWidth : kHeight;
            badges.push_back(b);
        }
        const auto& placed = layout.Place(badges, Room());
        ExpectTidy(placed);
        // The second case starts at x = 30, where a badge would begin at -16, and the last at y =
        // 700, where it would end at 746. Both have to be pushed in and the others lined up from
        // there.
        for (const LabelLayout::Placed& p : placed) {
            ASSERT_EQ(p.outcome, Outcome::Shown) << c.edge;
            EXPECT_FLOAT_EQ(p.scale, 1) << c.edge;
            // Along the edge only: the other axis stays where the badges belong.
            if (c.slide == LabelLayout::Slide::AlongX)
                EXPECT_FLOAT_EQ(CentreY(p.rect), placed[0].rect.y + 46) << c.edge;
            else
                EXPECT_FLOAT_EQ(CentreX(p.rect), placed[0].rect.x + 46) << c.edge;
        }
    }
}

TEST(LabelLayout, TheRoomOnAZoneSquareIsTheLargestBoxOfTheTextsShapeInsideIt) {
    struct Case {
        const char* what;
        float corners[4][2];
        // The box is centred on x and y; width and height give only its proportions, so the result
        // may be larger than they are.
        float x, y, width, height;
        ScreenRect box;
    };
    const Case cases[] = {
        {"square, round either way",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}},
         50,
         50,
         40,
         20,
         {0, 25, 100, 50}},
        {"the other way round", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, 50, 50, 20, 40, {25, 0, 50, 100}},
        // A square seen from above at a slant: narrower at the far (upper) edge.
        {"trapezoid", {{20, 0}, {80, 0}, {100, 60}, {0, 60}}, 50, 30, 60, 20, {14, 18, 72, 24}},
        {"centre outside", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 50, 50, 40, 20, {50, 50, 0, 0}},
    };
    for (const Case& c : cases) {
        // In the trapezoid the upper corners set the limit: at y = 18 the left side has come in to
        // x = 14 and the right side to 86, which is a width of 72, and at three to one a height of
        // 24. A centre outside the corners gives an empty box at that centre.
        const ScreenRect r = LabelLayout::BoxInside(c.corners, c.x, c.y, c.width, c.height);
        EXPECT_NEAR(r.x, c.box.x, 0.01f) << c.what;
        EXPECT_NEAR(r.y, c.box.y, 0.01f) << c.what;
        EXPECT_NEAR(r.width, c.box.width, 0.01f) << c.what;
        EXPECT_NEAR(r.height, c.box.height, 0.01f) << c.what;
    }
}

} // namespace

#endif
