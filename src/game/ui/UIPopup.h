#pragma once

#include "engine/core/Behaviour.h"
#include "game/ui/UIRoot.h"

namespace engine {
class Button;
}

/// The behaviour on a popup root. Its exit button closes every popup.
class UIPopup : public engine::Cloneable<UIPopup, engine::Behaviour> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    engine::Button* m_exitButton = nullptr; // editor-set

    /// Makes the exit button close every popup.
    virtual void Initialize();
    virtual void OnEnter(const UIParameters&) {}
    virtual void OnExit() {}
    void RemapReferences(const engine::CloneMap& map) override { m_exitButton = map.Remap(m_exitButton); }
};
