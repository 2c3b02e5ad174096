/*
 * Initialises the screens, popups, debug panel and money strip, then switches between them. SetUI
 * and SetPopup turn an enum value into a list index and activate the object before calling its
 * OnEnter. Back is built on SetPopup.
 */
#include "game/ui/UIManager.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameEnumNames.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIPopup.h"

void UIManager::Load(Complete complete) {
    for (UIRoot* ui : uis)
        if (ui) ui->Initialize();
    for (UIPopup* popup : popups)
        if (popup) popup->Initialize();
    if (uiDebug) uiDebug->Initialize();
    if (uiGlobal) uiGlobal->Initialize();
    // Called last, so whoever waits on the load finds every part initialised; it may be empty.
    if (complete) complete();
}

void UIManager::SetUI(GameStep gameStep, const UIParameters& parameres) {
    // A bad step is caught before any screen is hidden, so the current one stays up. A negative
    // value would become a huge unsigned number and fail the same range test.
    const auto index = static_cast<std::size_t>(gameStep);
    if (index >= uis.size() || !uis[index]) {
        engine::Log::Error("UIManager: the scene has no screen root for step " + engine::EnumText(gameStep));
        return;
    }
    for (UIRoot* ui : uis)
        if (ui) ui->GetGameObject().SetActive(false);
    uis[index]->GetGameObject().SetActive(true);
    uis[index]->OnEnter(parameres);
}

void UIManager::SetPopup(PopupType popupType, const UIParameters& parameters, bool allOff) {
    if (allOff)
        for (UIPopup* popup : popups)
            if (popup) popup->GetGameObject().SetActive(false);
    // None is not used as an index: with `allOff` it closes everything, without it the call does
    // nothing.
    if (popupType == PopupType::None) return;
    const auto index = static_cast<std::size_t>(popupType);
    if (index >= popups.size() || !popups[index]) {
        engine::Log::Error("UIManager: the scene has no popup " + engine::EnumText(popupType));
        return;
    }
    popups[index]->GetGameObject().SetActive(true);
    popups[index]->OnEnter(parameters);
}

void UIManager::Back() {
    const auto option = static_cast<std::size_t>(PopupType::Option);
    if (popups.size() <= option || !popups[option]) {
        // Logged once, however often the action is repeated.
        if (!m_backWarned) engine::Log::Info("Escape: the game has no options popup");
        m_backWarned = true;
        return;
    }
    if (popups[option]->GetGameObject().ActiveInHierarchy())
        SetPopup(PopupType::None, {}, true);
    else
        SetPopup(PopupType::Option, {}, false);
}

// Clears the shared canvas only if it is still this manager's. The pointer is static and outlives
// the manager, and UIFollow::Initialize looks for a new canvas only when it is null.
void UIManager::OnDestroy() {
    SceneSingleton<UIManager>::OnDestroy();
    // The followers' shared canvas belongs to this interface.
    if (UIFollow::canvas == uiCanvas) UIFollow::canvas = nullptr;
}

void UIManager::RemapReferences(const engine::CloneMap& map) {
    for (UIRoot*& ui : uis)
        ui = map.Remap(ui);
    for (UIPopup*& popup : popups)
        popup = map.Remap(popup);
    uiCamera = map.Remap(uiCamera);
    uiCanvas = map.Remap(uiCanvas);
    uiGlobal = map.Remap(uiGlobal);
    joystick = map.Remap(joystick);
    uiDebug = map.Remap(uiDebug);
}
