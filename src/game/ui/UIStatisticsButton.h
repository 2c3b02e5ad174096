#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
class Transform;
class UIElement;
} // namespace engine

/// Marks the in-game button that opens the statistics panel (its Button sits on the same object). Made
/// aside, it stays out of the state hash as the panel does, and is a piece of the interface that the
/// layout keeps apart from the others (the speed badge, the labels).
class UIStatisticsButton : public engine::Cloneable<UIStatisticsButton> {
  public:
    /// Makes the button aside (Scene::CreateAside): a small bar chart on a rounded square of the size of
    /// the options button `beside`, just below it (clear of the money strip at the top of a narrow
    /// screen), or at the top right of `fallback` when there is no options button. Its clicks are the
    /// panel's to handle.
    static engine::Button* Build(const engine::UIElement* beside, engine::Transform& fallback);
};
