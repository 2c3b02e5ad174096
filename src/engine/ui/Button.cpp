#include "engine/ui/Button.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/ui/UIElement.h"

namespace engine {

void Button::AddOnClick(Handler handler) {
    assert(handler);
    m_onClick.push_back(std::move(handler));
}

void Button::Click() {
    if (m_onClick.empty()) return;
    // A handler may change the list (or close the popup that owns this button): run a copy.
    std::vector<Handler> handlers = m_onClick;
    for (auto& h : handlers)
        h();
}

bool Button::HitTest(Vector2 canvasPoint) const {
    const UIElement* e = GetGameObject().GetComponent<UIElement>();
    return e && e->ContainsCanvasPoint(canvasPoint);
}

} // namespace engine
