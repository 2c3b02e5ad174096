#pragma once

#include "game/ui/UIRoot.h"

class UIFollow;
class UIInteraction;
namespace engine {
class Button;
}

/// The in-game screen: the gauges of work seats and cleaning spots and the counter's markers.
class UIInGame : public engine::Cloneable<UIInGame, UIRoot> {
  public:
    ::UIInteraction* m_interaction = nullptr;        // editor-set: work seat and cleaning gauge
    ::UIInteraction* m_counterInteraction = nullptr; // editor-set: the counter's progress gauge
    UIFollow* m_counterCleaningUI = nullptr;         // editor-set: the counter's cleaning marker
    engine::Button* m_optionButton = nullptr;        // editor-set, may be empty: opens the options popup

    /// Hides both gauges and the cleaning marker; the options button opens the options popup.
    void Initialize() override;
    void OnEnter(const UIParameters&) override {}
    void RemapReferences(const engine::CloneMap& map) override;

    ::UIInteraction* UIInteraction() const { return m_interaction; }
    ::UIInteraction* UICounterInteraction() const { return m_counterInteraction; }
    UIFollow* UICounterCleaing() const { return m_counterCleaningUI; }
};
