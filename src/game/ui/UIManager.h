#pragma once

#include <vector>

#include "game/core/GameEnums.h"
#include "game/core/SceneSingleton.h"
#include "game/ui/UIRoot.h"

namespace engine {
class Camera;
class Canvas;
class Joystick;
} // namespace engine

class UIDebug;
class UIGlobal;
class UIPopup;

/// Owns the interface: the screen roots (one per GameStep), the popups (one per PopupType), the money
/// strip and the joystick. Shows exactly one screen root at a time and opens or closes popups.
class UIManager : public engine::Cloneable<UIManager, SceneSingleton<UIManager>> {
  public:
    engine::UpdatePhase Phase() const override { return engine::UpdatePhase::Presentation; }
    // Editor-set.
    std::vector<UIRoot*> uis;     // indexed by GameStep: loading, in-game, result
    std::vector<UIPopup*> popups; // indexed by PopupType: options
    engine::Camera* uiCamera = nullptr;
    engine::Canvas* uiCanvas = nullptr;
    ::UIGlobal* uiGlobal = nullptr;
    engine::Joystick* joystick = nullptr;
    ::UIDebug* uiDebug = nullptr; // the developers' debug panel

    /// The load step: initialises every screen root, then every popup, then the debug panel, then the
    /// money strip.
    void Load(Complete complete) override;

    /// Hides every screen root, shows the one of `gameStep` and enters it with `parameres`.
    void SetUI(GameStep gameStep, const UIParameters& parameres);
    /// With `allOff` hides every popup; then, unless `popupType` is None, shows and enters that one.
    void SetPopup(PopupType popupType, const UIParameters& parameters, bool allOff);
    /// The back action (Escape): opens the options popup, or closes every popup when it is open, as its
    /// own close button would.
    void Back();

    /// The first screen root that is a T, or nullptr.
    template <class T> T* GetUI() const {
        for (UIRoot* ui : uis)
            if (T* t = dynamic_cast<T*>(ui)) return t;
        return nullptr;
    }
    /// The first popup that is a T, or nullptr.
    template <class T> T* GetPopup() const {
        for (UIPopup* p : popups)
            if (T* t = dynamic_cast<T*>(p)) return t;
        return nullptr;
    }

    engine::Camera* UICamera() const { return uiCamera; }
    engine::Canvas* UICanvas() const { return uiCanvas; }
    ::UIGlobal* UIGlobal() const { return uiGlobal; }
    engine::Joystick* Joystick() const { return joystick; }
    ::UIDebug* UIDebug() const { return uiDebug; }

    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

  private:
    bool m_backWarned = false;
};
