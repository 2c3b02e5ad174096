#pragma once

#include "game/ui/UIFollow.h"

namespace engine {
class Image;
}

/// A follower with a fill gauge: the time the player must stand at a work spot, or counter progress.
class UIInteraction : public engine::Cloneable<UIInteraction, UIFollow> {
  public:
    engine::Image* m_gauge = nullptr; // editor-set

    /// Shows or hides the gauge's object.
    void SetActive(bool active);
    /// Shows the gauge and sets its fill.
    virtual void SetGauge(float fillAmount);
    void RemapReferences(const engine::CloneMap& map) override;
};
