/*
 * Places interface elements by their anchors and maps points between an element and its canvas.
 * ToParent and FromParent are exact opposites for one level of the tree; LocalToCanvas repeats the
 * first going up, and FromSpace repeats the second coming down. Both include the fit set by the
 * layout, so hit tests follow a piece that was shrunk or moved. Sizes are derived from the parents
 * on each call, so nothing here needs refreshing when a parent changes.
 */
#include "engine/ui/UIElement.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

const UIElement* ParentElement(const Transform& t) {
    const Transform* p = t.Parent();
    return p ? p->GetGameObject().GetComponent<UIElement>() : nullptr;
}

// Where the anchoring puts the object's origin in its parent's space, beyond its local position.
Vector2 AnchorOffset(const Transform& t) {
    const UIElement* e = t.GetGameObject().GetComponent<UIElement>();
    const UIElement* parent = ParentElement(t);
    if (!e || !parent) return {};
    Vector2 ps = parent->Size();
    Vector2 pp = parent->Pivot();
    Vector2 lo = e->AnchorMin(), hi = e->AnchorMax(), pv = e->Pivot();
    // The element's own pivot picks the reference point between its anchors. In a 1000 x 600
    // parent with a centred pivot, both anchors at (1, 1) give an offset of (500, 300), the top
    // right corner; anchors from 0 to 1 with a centred pivot give none.
    float refX = lo.x + (hi.x - lo.x) * pv.x;
    float refY = lo.y + (hi.y - lo.y) * pv.y;
    return {(refX - pp.x) * ps.x, (refY - pp.y) * ps.y};
}

// The layout's shrink and shift of an element (none for other objects).
float FitScale(const Transform& t) {
    const UIElement* e = t.GetGameObject().GetComponent<UIElement>();
    return e ? e->FitScale() : 1.0f;
}
Vector3 FitShift(const Transform& t) {
    const UIElement* e = t.GetGameObject().GetComponent<UIElement>();
    return e ? Vector3{e->FitShift().x, e->FitShift().y, 0} : Vector3{};
}

Vector3 ToParent(const Transform& t, Vector3 p) {
    // Scale comes first, then the turn, then the moves. The fit's scale therefore works about the
    // element's pivot and leaves it in place, which KeepPiecesApart relies on.
    Vector2 a = AnchorOffset(t);
    return Vector3{a.x, a.y, 0} + t.LocalPosition() + FitShift(t) +
           t.LocalRotation() * Vector3::Scale(t.LocalScale(), p * FitScale(t));
}

bool FromParent(const Transform& t, Vector3 p, Vector3& out) {
    Vector3 s = t.LocalScale() * FitScale(t);
    // A zero scale on any axis flattens the element, and no inverse exists.
    if (s.x == 0 || s.y == 0 || s.z == 0) return false;
    Vector2 a = AnchorOffset(t);
    Vector3 q = t.LocalRotation().Inverse() * (p - Vector3{a.x, a.y, 0} - t.LocalPosition() - FitShift(t));
    out = {q.x / s.x, q.y / s.y, q.z / s.z};
    return true;
}

// A point of the space of `stop` (the canvas) into the local space of `t`.
bool FromSpace(const Transform& t, const Transform& stop, Vector3 p, Vector3& out) {
    if (&t == &stop) {
        out = p;
        return true;
    }
    Vector3 inParent;
    // Goes up to `stop` first and undoes the levels on the way back, outermost first. It fails if
    // the root is reached without meeting `stop`.
    if (!t.Parent() || !FromSpace(*t.Parent(), stop, p, inParent)) return false;
    return FromParent(t, inParent, out);
}

} // namespace

Vector2 UIElement::AnchoredPosition() const {
    Vector3 p = GetTransform().LocalPosition();
    return {p.x, p.y};
}

void UIElement::SetAnchoredPosition(Vector2 p) {
    Transform& t = GetTransform();
    // Keeps the depth, which the anchored position does not cover.
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

Vector2 UIElement::Size() const {
    // The recursion ends at the canvas, which overrides Size, or at an element without a parent
    // element, where only the size delta counts. Stretched across a parent 1000 wide with a delta
    // of -40, the width is 960.
    const UIElement* parent = ParentElement(GetTransform());
    Vector2 ps = parent ? parent->Size() : Vector2{};
    return {m_sizeDelta.x + (m_anchorMax.x - m_anchorMin.x) * ps.x,
            m_sizeDelta.y + (m_anchorMax.y - m_anchorMin.y) * ps.y};
}

void UIElement::SetAnchors(Vector2 min, Vector2 max) {
    m_anchorMin = min;
    m_anchorMax = max;
}

bool UIElement::IsShown() const {
    return GetGameObject().ActiveInHierarchy();
}

Canvas* UIElement::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

Rect UIElement::LocalRect() const {
    Vector2 s = Size();
    return {-m_pivot.x * s.x, -m_pivot.y * s.y, s.x, s.y};
}

Vector3 UIElement::LocalToCanvas(Vector3 local) const {
    const Canvas* canvas = GetCanvas();
    const Transform* stop = canvas ? &canvas->GetTransform() : nullptr;
    // The canvas's own transform is left out, since its local space is canvas space. Without a
    // canvas the walk goes on to the root.
    for (const Transform* t = &GetTransform(); t && t != stop; t = t->Parent())
        local = ToParent(*t, local);
    return local;
}

std::array<Vector3, 4> UIElement::CanvasCorners() const {
    Rect r = LocalRect();
    return {LocalToCanvas({r.x, r.y, 0}), LocalToCanvas({r.x, r.y + r.height, 0}),
            LocalToCanvas({r.x + r.width, r.y + r.height, 0}), LocalToCanvas({r.x + r.width, r.y, 0})};
}

Rect UIElement::CanvasRect() const {
    auto c = CanvasCorners();
    // The box around all four corners, so a turned element gets a larger rectangle than its own.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UIElement::CanvasToLocal(Vector2 canvasPoint, Vector2& local) const {
    const Canvas* canvas = GetCanvas();
    if (!canvas) return false;
    // Two points on the line of sight through the canvas point, then where it meets our plane.
    Vector3 a, b;
    const Transform& stop = canvas->GetTransform();
    if (!FromSpace(GetTransform(), stop, {canvasPoint.x, canvasPoint.y, 0}, a)) return false;
    if (!FromSpace(GetTransform(), stop, {canvasPoint.x, canvasPoint.y, 1}, b)) return false;
    Vector3 dir = b - a;
    // The line of sight runs along the element's plane, which is seen edge on, so there is no
    // single meeting point.
    if (std::fabs(dir.z) < 1e-6f) return false;
    // The plane is z = 0 in local space: with a.z = 2 and dir.z = -1 the line meets it at a + dir
    // * 2.
    Vector3 hit = a + dir * (-a.z / dir.z);
    local = {hit.x, hit.y};
    return true;
}

bool UIElement::ContainsCanvasPoint(Vector2 canvasPoint) const {
    Vector2 local;
    // Tested in local space, so a turned element is hit only within its true outline, not anywhere
    // in its CanvasRect.
    return IsShown() && CanvasToLocal(canvasPoint, local) && LocalRect().Contains(local);
}

} // namespace engine
