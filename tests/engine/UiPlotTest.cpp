// A plot's value axis: its top is a nice number above the largest value, shares split each point's
// sum, and what is not a count (below 0, not a number) plots as 0.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Plot.h"

using engine::Plot;
using engine::PlotKind;

TEST(UiPlot, NiceCeilingIsTheSmallestOneTwoTwoAndAHalfOrFiveStepAtOrAbove) {
    struct Case {
        float value, top;
    };
    const Case cases[] = {
        {0, 1},       {-3, 1},      {0.3f, 0.5f}, {1, 1},       {1.01f, 2},     {2, 2},
        {2.2f, 2.5f}, {2.5f, 2.5f}, {3, 5},       {7, 10},      {10, 10},       {45, 50},
        {99.5f, 100}, {120, 200},   {240, 250},   {1200, 2000}, {24000, 25000},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Plot::NiceCeiling(c.value), c.top) << c.value;
    EXPECT_FLOAT_EQ(Plot::NiceCeiling(std::numeric_limits<float>::quiet_NaN()), 1);
}

TEST(UiPlot, LinesAndBarsReachTheirValueOverTheTopSharesTheirPartOfThePoint) {
    engine::Scene scene;
    Plot* plot = scene.CreateObject("Plot")->AddComponent<Plot>();
    EXPECT_EQ(plot->PointCount(), 0u);
    EXPECT_FLOAT_EQ(plot->AxisTop(), 1); // nothing yet
    const std::vector<float> busy{30, 0, 45, -5}, idle{30, 0, 15};
    plot->SetSeries(0, {}, busy);
    plot->SetSeries(1, {}, idle);
    EXPECT_EQ(plot->PointCount(), 4u);
    EXPECT_FLOAT_EQ(plot->AllSeries()[0].values[3], 0); // below 0 is 0

    for (PlotKind kind : {PlotKind::Line, PlotKind::Bars}) {
        plot->SetKind(kind);
        EXPECT_FLOAT_EQ(plot->AxisTop(), 50);
        EXPECT_FLOAT_EQ(plot->Reach(0, 0), 0.6f);
        EXPECT_FLOAT_EQ(plot->Reach(0, 2), 0.9f);
        EXPECT_FLOAT_EQ(plot->Reach(1, 3), 0); // beyond the shorter series' end
        EXPECT_FLOAT_EQ(plot->Reach(2, 0), 0); // no such series
    }
    plot->SetKind(PlotKind::StackedShares);
    EXPECT_FLOAT_EQ(plot->AxisTop(), 1);
    EXPECT_FLOAT_EQ(plot->Reach(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(plot->Reach(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(plot->Reach(0, 1), 0); // a point whose sum is 0 has no shares
    EXPECT_FLOAT_EQ(plot->Reach(0, 2), 0.75f);
    EXPECT_FLOAT_EQ(plot->Reach(1, 2), 0.25f);

    const std::vector<float> odd{std::numeric_limits<float>::quiet_NaN(), 2};
    plot->SetSeries(1, {}, odd);
    EXPECT_FLOAT_EQ(plot->AllSeries()[1].values[0], 0);
    plot->KeepSeries(1);
    EXPECT_EQ(plot->AllSeries().size(), 1u);
    EXPECT_FLOAT_EQ(plot->Reach(0, 0), 1);
}
