/*
 * Fits a reference size to a screen area, converts points between screen and canvas space, and
 * finds what a tap hits. ScreenArea feeds ScaleFactor, and both feed Size and the conversions;
 * nothing is cached, so a new screen size or camera counts from the next call. Tap converts its
 * point, lets TopAt walk the tree through FindTop, and clicks the button on the object found.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {

Canvas::Canvas() {
    SetPivot({0.5f, 0.5f});
    SetSize({0, 0});
}

void Canvas::OnAttached() {
    // The base class does its own attaching before the canvas joins the registry, where others can
    // find it.
    UIElement::OnAttached();
    All().Join(*this, m_slot);
}

void Canvas::SetMatchWidthOrHeight(float match) {
    m_match = std::clamp(match, 0.0f, 1.0f);
}

void Canvas::SetScreenSize(int width, int height) {
    assert(width >= 0 && height >= 0);
    m_screen = {static_cast<float>(width), static_cast<float>(height)};
}

Rect Canvas::ScreenArea() const {
    if (!m_worldCamera) return {0, 0, m_screen.x, m_screen.y};
    Rect v = m_worldCamera->ViewportRect();
    return {v.x * m_screen.x, v.y * m_screen.y, v.width * m_screen.x, v.height * m_screen.y};
}

float Canvas::ScaleFactor() const {
    Rect a = ScreenArea();
    // Guards the divisions and logarithms below; callers take 0 as "no usable area".
    if (a.width <= 0 || a.height <= 0 || m_reference.x <= 0 || m_reference.y <= 0) return 0.0f;
    float byWidth = std::log2(a.width / m_reference.x);
    float byHeight = std::log2(a.height / m_reference.y);
    // Blending the logarithms treats doubling and halving alike. An area twice the reference width
    // at equal height gives 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * m_match);
}

Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    if (s <= 0) return {};
    Rect a = ScreenArea();
    return {a.width / s, a.height / s};
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
    float s = ScaleFactor();
    if (!(s > 0) || !std::isfinite(s)) return false;
    Rect a = ScreenArea();
    Vector2 size = Size();
    Vector2 pv = Pivot();
    // With a 1920 x 1080 area at the origin, scale 1 and a centred pivot, screen (1920, 540)
    // becomes (960, 0).
    canvasPoint = {(screen.x - a.x) / s - pv.x * size.x, (screen.y - a.y) / s - pv.y * size.y};
    return true;
}

Vector2 Canvas::CanvasToScreenPoint(Vector2 canvasPoint) const {
    float s = ScaleFactor();
    Rect a = ScreenArea();
    Vector2 size = Size();
    Vector2 pv = Pivot();
    return {a.x + (canvasPoint.x + pv.x * size.x) * s, a.y + (canvasPoint.y + pv.y * size.y) * s};
}

bool Canvas::ScreenPointToLocalPointInRectangle(const UIElement& rect, Vector2 screen, Vector2& local) const {
    if (rect.GetCanvas() != this) return false;
    Vector2 canvasPoint;
    if (!ScreenToCanvasPoint(screen, canvasPoint)) return false;
    return rect.CanvasToLocal(canvasPoint, local);
}

namespace {
bool TakesTaps(const GameObject& o) {
    const Button* b = o.GetComponent<Button>();
    if (b && b->Interactable()) return true;
    const Image* i = o.GetComponent<Image>();
    return i && i->RaycastTarget();
}
} // namespace

void Canvas::FindTop(const Transform& t, Vector2 canvasPoint, GameObject*& top) const {
    GameObject& o = t.GetGameObject();
    if (!o.ActiveInHierarchy()) return;
    // A nested canvas ends the walk for its whole branch; the starting canvas has to be exempted
    // or nothing would be searched.
    if (&t != &GetTransform() && o.GetComponent<Canvas>()) return;
    if (TakesTaps(o)) {
        const UIElement* e = o.GetComponent<UIElement>();
        // The walk goes on after a hit, so an object visited later replaces an earlier one and the
        // last is the topmost.
        if (e && e->ContainsCanvasPoint(canvasPoint)) top = &o;
    }
    // Children are searched even when the point misses their parent, as they may reach outside it.
    for (const Transform* c : t.Children())
        FindTop(*c, canvasPoint, top);
}

GameObject* Canvas::TopAt(Vector2 canvasPoint) const {
    GameObject* top = nullptr;
    FindTop(GetTransform(), canvasPoint, top);
    return top;
}

bool Canvas::Tap(Vector2 screen) {
    Vector2 canvasPoint;
    if (!ScreenToCanvasPoint(screen, canvasPoint)) return false;
    GameObject* top = TopAt(canvasPoint);
    Button* b = top ? top->GetComponent<Button>() : nullptr;
    if (!b || !b->Interactable()) return false;
    // A handler may destroy the button, so it is not used after this call.
    b->Click();
    return true;
}

void Canvas::RemapReferences(const CloneMap& map) {
    m_worldCamera = map.Remap(m_worldCamera);
}

} // namespace engine
