/*
 * Eases a gauge linearly: SetLoadingGauge records a start, a target and a duration, and Update
 * interpolates between them.
 */
#include "game/ui/UILoading.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"

void UILoading::OnEnter(const UIParameters&) {
    m_prevRatio = m_curRatio = m_targetRatio = m_curTime = m_moveTime = 0;
    if (m_loadingGauge) m_loadingGauge->SetFillAmount(0);
}

void UILoading::SetLoadingGauge(float fillAmount, float time) {
    // Starting from the current fill avoids a jump: from 0.25 to 0.75 in 2 s, it stands at 0.5
    // after 1 s.
    m_prevRatio = m_curRatio;
    m_targetRatio = fillAmount;
    m_moveTime = time;
    m_curTime = 0;
}

void UILoading::Update() {
    m_curTime += engine::Time::DeltaTime();
    // A target with no time is reached at once.
    float t = m_moveTime > 0 ? std::clamp(m_curTime / m_moveTime, 0.0f, 1.0f) : 1.0f;
    m_curRatio = m_prevRatio + (m_targetRatio - m_prevRatio) * t;
    if (m_loadingGauge) m_loadingGauge->SetFillAmount(m_curRatio);
}
