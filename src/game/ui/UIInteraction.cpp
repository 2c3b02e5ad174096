/*
 * Shows, hides and fills a gauge that UIFollow keeps in place.
 */
#include "game/ui/UIInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

void UIInteraction::SetActive(bool active) {
    GetGameObject().SetActive(active);
}

void UIInteraction::SetGauge(float fillAmount) {
    SetActive(true);
    if (m_gauge) m_gauge->SetFillAmount(fillAmount);
}

void UIInteraction::RemapReferences(const engine::CloneMap& map) {
    // The base remaps `target`, which this override would otherwise leave out.
    UIFollow::RemapReferences(map);
    m_gauge = map.Remap(m_gauge);
}
