// The interface's gauges and signs: a gauge shows its empty part, the cleaning sign carries a broom,
// the counter's other signs a padlocked locker and "FULL".
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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

#endif
