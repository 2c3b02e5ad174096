/*
 * Resets the in-game screen to its idle state: gauges and marker hidden, the options button wired
 * to UIManager.
 */
#include "game/ui/UIInGame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/GameEnums.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UIManager.h"

void UIInGame::Initialize() {
    if (m_interaction) m_interaction->SetActive(false);
    if (m_counterInteraction) m_counterInteraction->SetActive(false);
    if (m_counterCleaningUI) m_counterCleaningUI->GetGameObject().SetActive(false);
    if (m_optionButton) {
        // Earlier listeners go first, so running Initialize again does not stack a second handler
        // on the button.
        m_optionButton->RemoveAllListeners();
        // The manager is looked up at click time, not captured.
        m_optionButton->AddOnClick([] {
            if (UIManager* ui = UIManager::instance()) ui->SetPopup(PopupType::Option, {}, true);
        });
    }
}

void UIInGame::RemapReferences(const engine::CloneMap& map) {
    m_interaction = map.Remap(m_interaction);
    m_counterInteraction = map.Remap(m_counterInteraction);
    m_counterCleaningUI = map.Remap(m_counterCleaningUI);
    m_optionButton = map.Remap(m_optionButton);
}
