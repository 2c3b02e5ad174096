/*
 * Makes the button that opens the statistics panel, placing it from the options button's own
 * anchor, pivot and size, and draws its icon from plain rectangles. It attaches no click handler;
 * the caller receives the Button and does that.
 */
#include "game/ui/UIStatisticsButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"

engine::Button* UIStatisticsButton::Build(const engine::UIElement* beside, engine::Transform& fallback) {
    using engine::Vector2;
    engine::Transform& screen =
        beside && beside->GetTransform().Parent() ? *beside->GetTransform().Parent() : fallback;
    engine::GameObject* b = screen.GetGameObject().GetScene().CreateAside("StatisticsButton", &screen);
    auto* e = b->AddComponent<engine::UIElement>();
    e->SetAnchor(beside ? beside->AnchorMin() : Vector2{1, 1});
    e->SetPivot(beside ? beside->Pivot() : Vector2{1, 1});
    const Vector2 size = beside ? beside->SizeDelta() : Vector2{110, 110};
    e->SetSize(size);
    // Positions grow upwards, so this is one button height plus 20 lower: 130 units for a 110-unit
    // button. The offset only compares because anchor and pivot were copied above.
    e->SetAnchoredPosition(beside ? beside->AnchoredPosition() - Vector2{0, size.y + 20}
                                  : Vector2{-30, -170});
    b->AddComponent<UIStatisticsButton>();
    engine::Button* button = b->AddComponent<engine::Button>();
    auto* face = b->AddComponent<engine::Image>();
    face->SetColor({0.23f, 0.29f, 0.36f, 1});
    face->SetSliced(true);
    // Three bars of a chart, the middle one gold.
    const float heights[3] = {0.35f, 0.7f, 0.5f};
    // The bottom pivot stands the bars on one line. i - 1 runs from -1 to 1, so on a 110-unit
    // button they are 24.2 apart and 17.6 wide.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* bar = b->GetScene().CreateAside("Bar", &b->GetTransform());
        auto* be = bar->AddComponent<engine::UIElement>();
        be->SetPivot({0.5f, 0});
        be->SetAnchoredPosition({size.x * 0.22f * static_cast<float>(i - 1), -size.y * 0.32f});
        be->SetSize({size.x * 0.16f, size.y * 0.64f * heights[i]});
        bar->AddComponent<engine::Image>()->SetColor(i == 1 ? engine::Color{0.83f, 0.60f, 0.11f, 1}
                                                            : engine::Color{0.93f, 0.95f, 0.97f, 1});
    }
    return button;
}
