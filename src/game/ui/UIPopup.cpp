/*
 * Wires a popup's exit button, if it has one, to UIManager's close-all call.
 */
#include "game/ui/UIPopup.h"

#include "engine/ui/Button.h"
#include "game/ui/UIManager.h"

void UIPopup::Initialize() {
    if (!m_exitButton) return;
    m_exitButton->AddOnClick([] {
        if (UIManager* ui = UIManager::instance()) ui->SetPopup(PopupType::None, {}, true);
    });
}
