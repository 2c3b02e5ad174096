#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

/// A pressable interface object. Its hit area is the UIElement on the same object. Taps reach it
/// through Canvas::Tap, which skips it while it is not interactable.
class Button : public Cloneable<Button> {
  public:
    using Handler = std::function<void()>;

    void AddOnClick(Handler handler);
    void RemoveAllListeners() { m_onClick.clear(); }
    std::size_t ListenerCount() const { return m_onClick.size(); }
    /// Runs the click handlers in the order they were added, whatever the interactable flag (this is
    /// the press itself; taps check the flag). Handlers may add or remove handlers; the change takes
    /// effect from the next click.
    void Click();

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool on) { m_interactable = on; }

    /// Shown, and the canvas point lies inside the rectangle of this object's UIElement.
    bool HitTest(Vector2 canvasPoint) const;

  private:
    std::vector<Handler> m_onClick;
    bool m_interactable = true;
};

} // namespace engine
