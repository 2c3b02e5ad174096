#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputRecord.h"
#include "engine/input/InputView.h"

namespace engine {

class Canvas;
class Scene;

/// The one place where input enters the game: each frame the loop hands it that frame's record, and
/// it feeds the player's stick, clicks the tapped buttons and runs the back action.
///
/// The stick: a pointer feed presses the stick at the record's origin (when the touch began, or when
/// the feed switched to the pointer) and drags it to the point; a direct feed tilts it; no feed lets
/// go of what held it last. Taps: the button's object is looked up by its serial and must still have
/// the recorded path (one made aside, with serial 0, by its path alone); a shown, interactable button is
/// clicked (a tap on one that has gone in the meantime does nothing), a missing or renamed one is skipped
/// with a warning.
class InputApplier : public InputView {
  public:
    explicit InputApplier(Scene& scene) : m_scene(scene) {}

    /// The stick that input feeds; nullptr for none.
    void SetStick(Joystick* stick);
    /// A canvas whose buttons take taps; a canvas added later lies above those added before.
    void AddCanvas(Canvas* canvas);
    /// What the back action does.
    void SetBackHandler(std::function<void()> handler) { m_back = std::move(handler); }

    void Apply(const InputRecord& record);

    const Joystick* Stick() const override { return m_stick; }
    TapHit HitTest(Vector2 screen) const override;

    /// The names from the root to `object`, joined by '/'.
    static std::string PathOf(const GameObject& object);
    /// The scene's non-template object with this creation serial; nullptr when there is none.
    static GameObject* FindBySerial(const Scene& scene, std::uint64_t serial);

  private:
    void ApplyStick(const StickInput& stick);
    void ApplyTap(const InputTap& tap);
    /// The object made aside (Scene::CreateAside: serial 0) with this path in one of the canvases, or
    /// nullptr.
    GameObject* FindAside(const std::string& path) const;

    Scene& m_scene;
    Joystick* m_stick = nullptr;
    std::vector<Canvas*> m_canvases;
    std::function<void()> m_back;
    StickFeed m_lastFeed = StickFeed::None;
};

} // namespace engine
