/*
 * Answers the window's questions by finding the scene's UIManager and picking popups out of its
 * list by PopupType. Most calls search afresh; only NewGameRequested and SaveNotice keep what they
 * found, in mutable members, because they are asked every frame. A manager, popup or strip that is
 * not there gives false or nullptr.
 */
#include "game/ui/RenderView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElement.h"
#include "game/core/GameManager.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIPopup_Option.h"
#include "game/ui/UIPopup_Statistics.h"

namespace {

// Hands the manager back through `ui` as well, since ToggleOptions needs it to switch popups. A
// non-null result implies a non-null `ui`, but not the reverse: the list may be too short or its
// entry empty.
UIPopup* OptionsPopup(const engine::Scene& scene, UIManager*& ui) {
    ui = scene.FindObjectOfType<UIManager>();
    const auto option = static_cast<std::size_t>(PopupType::Option);
    return ui && ui->popups.size() > option ? ui->popups[option] : nullptr;
}

UIPopup_Statistics* StatisticsPanel(const engine::Scene& scene) {
    const UIManager* ui = scene.FindObjectOfType<UIManager>();
    const auto index = static_cast<std::size_t>(PopupType::Statistics);
    return ui && ui->popups.size() > index ? dynamic_cast<UIPopup_Statistics*>(ui->popups[index]) : nullptr;
}

} // namespace

int RenderView::TargetFrameRate() {
    return GameManager::TargetFrameRate();
}

bool RenderView::ScreenNeverSleeps() {
    return GameManager::ScreenNeverSleeps();
}

void RenderView::SetAddressOpener(std::function<void(const std::string& url)> open) {
    UIPopup_Option::OpenUrl = std::move(open);
}

bool RenderView::HasOptions() const {
    UIManager* ui = nullptr;
    return OptionsPopup(m_scene, ui) != nullptr;
}

bool RenderView::OptionsOpen() const {
    UIManager* ui = nullptr;
    UIPopup* popup = OptionsPopup(m_scene, ui);
    return popup && popup->GetGameObject().ActiveInHierarchy();
}

bool RenderView::OptionsOnScreen(float& centreX, float& bottom) const {
    UIManager* ui = nullptr;
    UIPopup* popup = OptionsPopup(m_scene, ui);
    if (!popup || !popup->GetGameObject().ActiveInHierarchy()) return false;
    const engine::UIElement* element = popup->GetGameObject().GetComponent<engine::UIElement>();
    const engine::Canvas* canvas = element ? element->GetCanvas() : nullptr;
    // Up to here neither output has been written, so on false the caller's values are unchanged.
    if (!canvas) return false;
    const engine::Rect r = element->CanvasRect();
    const engine::Vector2 lo = canvas->CanvasToScreenPoint(r.Min()),
                          hi = canvas->CanvasToScreenPoint(r.Max());
    centreX = (lo.x + hi.x) * 0.5f;
    // Taking the lower of the two mapped corners gives the bottom edge whichever way up the canvas
    // maps.
    bottom = std::min(lo.y, hi.y);
    return true;
}

bool RenderView::ToggleOptions() {
    UIManager* ui = nullptr;
    UIPopup* popup = OptionsPopup(m_scene, ui);
    if (!popup) return false;
    // Closing passes None with allOff set, which hides every popup; opening leaves allOff unset,
    // so popups already shown stay.
    if (popup->GetGameObject().ActiveInHierarchy())
        ui->SetPopup(PopupType::None, {}, true);
    else
        ui->SetPopup(PopupType::Option, {}, false);
    return true;
}

bool RenderView::StatisticsOpen() const {
    const UIPopup_Statistics* panel = StatisticsPanel(m_scene);
    return panel && panel->IsOpen();
}

bool RenderView::ToggleStatistics() {
    UIPopup_Statistics* panel = StatisticsPanel(m_scene);
    if (!panel) return false;
    panel->Toggle();
    return true;
}

bool RenderView::NewGameRequested() const {
    // The flag, not the pointer, records the lookup, so a scene without an options popup is
    // searched once and the miss is kept as well.
    if (!m_optionsLooked) {
        UIManager* ui = nullptr;
        m_options = dynamic_cast<const UIPopup_Option*>(OptionsPopup(m_scene, ui));
        m_optionsLooked = true;
    }
    return m_options && m_options->NewGameRequested();
}

engine::Joystick* RenderView::Stick() const {
    const UIManager* ui = m_scene.FindObjectOfType<UIManager>();
    return ui ? ui->Joystick() : nullptr;
}

const engine::Text* RenderView::SaveNotice() const {
    // Unlike the options lookup, a miss is tried again on the next call. Once found, the strip is
    // never looked up again, so it must outlive its use here.
    if (!m_strip) {
        const UIManager* ui = m_scene.FindObjectOfType<UIManager>();
        m_strip = ui ? ui->UIGlobal() : nullptr;
    }
    const engine::Text* notice = m_strip ? m_strip->noticeText : nullptr;
    if (!notice || !notice->GetGameObject().ActiveInHierarchy() || notice->GetText().empty()) return nullptr;
    return notice;
}
