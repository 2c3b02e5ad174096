// The interface's gauges and signs: a gauge shows its empty part, the cleaning sign carries a broom,
// the counter's other signs a padlocked locker and "FULL".
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Plot.h"
#include "engine/ui/UIElement.h"
#include "render/UiDrawer.h"

TEST(UiDrawer, GaugesShowATrackUnderTheirFillAndTheCleaningSignABroom) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("UI");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScreenSize(1280, 720);
    engine::GameObject* shown = scene.CreateObject("Image", &root->GetTransform());
    shown->AddComponent<engine::UIElement>()->SetSize({120, 120});
    auto* image = shown->AddComponent<engine::Image>();

    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    ui.Resize(1280, 720);
    auto quads = [&] {
        ui.Begin(1280, 720);
        ui.AddScene(scene, {}, render::ViewSetup{}, nullptr);
        return ui.QuadCount();
    };
    struct Case {
        engine::FillMethod method;
        float fill;
        const char* sprite;
        std::size_t quads;
    };
    const Case cases[] = {
        {engine::FillMethod::None, 0, "", 1},             // a plain image
        {engine::FillMethod::Horizontal, 0, "", 1},       // an empty bar: its track only
        {engine::FillMethod::Horizontal, 0.5f, "", 2},    // track and fill
        {engine::FillMethod::Radial360, 1, "", 2},        // a full ring gauge
        {engine::FillMethod::None, 0, "broom", 7},        // badge, handle, band and four bristle tufts
        {engine::FillMethod::None, 0, "CleaningSign", 7}, // named by what it is for
        // badge; cabinet, door, three slits, handle; shackle sides and top, rim, body, keyhole
        {engine::FillMethod::None, 0, "locker-padlock", 14},
        {engine::FillMethod::None, 0, "line-full", 7}, // badge, white rim, red disc, four letters
    };
    for (const Case& k : cases) {
        image->SetFillMethod(k.method);
        image->SetFillAmount(k.fill);
        image->SetSprite(k.sprite);
        EXPECT_EQ(quads(), k.quads) << static_cast<int>(k.method) << " " << k.fill << " " << k.sprite;
    }
    shown->SetActive(false);
    EXPECT_EQ(quads(), 0u);
}

TEST(UiDrawer, PlotsDrawTheirGridTheirBaseAndEachLineBarOrShare) {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("UI");
    root->AddComponent<engine::Canvas>()->SetScreenSize(1280, 720);
    engine::GameObject* o = scene.CreateObject("Plot", &root->GetTransform());
    o->AddComponent<engine::UIElement>()->SetSize({1200, 600});
    auto* plot = o->AddComponent<engine::Plot>();

    render::UiDrawer ui;
    std::string error;
    ASSERT_TRUE(ui.LoadFont(error)) << error;
    ui.Resize(1280, 720);
    auto quads = [&] {
        ui.Begin(1280, 720);
        ui.AddScene(scene, {}, render::ViewSetup{}, nullptr);
        return ui.QuadCount();
    };
    EXPECT_EQ(quads(), 5u); // no values: three grid lines, the top line and the base
    const std::vector<float> a{4, 0, 6}, b{2, 2, 0};
    plot->SetSeries(0, {1, 0, 0, 1}, a);
    struct Case {
        engine::PlotKind kind;
        std::size_t series, quads;
    };
    const Case cases[] = {
        {engine::PlotKind::Bars, 1, 5 + 2},           // a bar for each value above 0
        {engine::PlotKind::Bars, 2, 5 + 2 + 2},       // side by side
        {engine::PlotKind::StackedShares, 2, 5 + 4},  // a share of each point with a sum
        {engine::PlotKind::Line, 1, 5 + 2 + 3},       // two segments and a dot on each point
        {engine::PlotKind::Line, 2, 5 + 2 * (2 + 3)}, // a line for each series
    };
    for (const Case& c : cases) {
        plot->SetKind(c.kind);
        if (c.series == 2)
            plot->SetSeries(1, {0, 0, 1, 1}, b);
        else
            plot->KeepSeries(1);
        EXPECT_EQ(quads(), c.quads) << static_cast<int>(c.kind) << " " << c.series;
    }
    plot->SetHorizontal(true); // the same shares, down the plot
    EXPECT_EQ(quads(), 5u + 2 * (2 + 3));
}

#endif
