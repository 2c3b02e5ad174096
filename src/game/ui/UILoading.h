#pragma once

#include "game/ui/UIRoot.h"

namespace engine {
class Image;
}

/// The loading screen: a gauge that glides to each target it is given.
class UILoading : public engine::Cloneable<UILoading, UIRoot> {
  public:
    engine::Image* m_loadingGauge = nullptr; // editor-set; its fill 0..1 is the gauge

    void Initialize() override {}
    /// Starts the gauge empty.
    void OnEnter(const UIParameters& parameters) override;
    /// Glides from the fill shown now to `fillAmount` in `time` seconds. Of several targets set within
    /// one frame only the last is seen.
    void SetLoadingGauge(float fillAmount, float time);
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override { m_loadingGauge = map.Remap(m_loadingGauge); }

    float CurrentRatio() const { return m_curRatio; }
    float TargetRatio() const { return m_targetRatio; }
    float MoveTime() const { return m_moveTime; }

  private:
    float m_prevRatio = 0;
    float m_curRatio = 0;
    float m_targetRatio = 0;
    float m_curTime = 0;
    float m_moveTime = 0;
};
