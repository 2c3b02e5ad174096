/*
 * Fits an interface tree to the screen, routes taps into it and keeps its movable parts from
 * covering each other. Sizes and point conversions go through ScreenArea and then ScaleFactor,
 * worked out afresh on each call, so a change of screen, viewport or reference size shows at the
 * next query. A tap goes from screen pixels to canvas space, then down the tree to the topmost
 * taker, whose button is clicked. KeepPiecesApart gathers the pieces in tree order, settles the
 * top and bottom rows first, and then fits the middle groups into the space the rows leave.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine {

Canvas::Canvas() {
    SetPivot({0.5f, 0.5f});
    SetSize({0, 0});
}

void Canvas::OnAttached() {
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

// The viewport is in fractions of the screen: {0.5, 0, 0.5, 1} on 1920 x 1080 pixels gives the
// right half, {960, 0, 960, 1080}.
Rect Canvas::ScreenArea() const {
    if (!m_worldCamera) return {0, 0, m_screen.x, m_screen.y};
    Rect v = m_worldCamera->ViewportRect();
    return {v.x * m_screen.x, v.y * m_screen.y, v.width * m_screen.x, v.height * m_screen.y};
}

float Canvas::ScaleFactor() const {
    Rect a = ScreenArea();
    // Empty sizes leave here, before the divisions and logarithms below and before the least scale
    // could turn "no area" into a usable factor.
    if (a.width <= 0 || a.height <= 0 || m_reference.x <= 0 || m_reference.y <= 0) return 0.0f;
    if (m_matchShortSide)
        return std::max(m_leastScale, std::min(a.width, a.height) / std::min(m_reference.x, m_reference.y));
    // Blending the logarithms makes doubling and halving cancel out. With a reference of 1920 x
    // 1080, an area of 3840 x 1080 and a match of 0.5, the logs are 1 and 0, so the factor is
    // 2^0.5, about 1.41.
    float byWidth = std::log2(a.width / m_reference.x);
    float byHeight = std::log2(a.height / m_reference.y);
    return std::max(m_leastScale, std::exp2(byWidth + (byHeight - byWidth) * m_match));
}

// Replaces the anchor-based size of UIElement, so the recursion through parent sizes ends here
// with the real area in canvas units.
Vector2 Canvas::Size() const {
    float s = ScaleFactor();
    if (s <= 0) return {};
    Rect a = ScreenArea();
    return {a.width / s, a.height / s};
}

bool Canvas::ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const {
    float s = ScaleFactor();
    // Written as a negation so that a NaN factor is refused too.
    if (!(s > 0) || !std::isfinite(s)) return false;
    Rect a = ScreenArea();
    Vector2 size = Size();
    Vector2 pv = Pivot();
    // The area's corner is taken off in pixels before dividing, the pivot's share in units after
    // it. On a full 1920 x 1080 screen at scale 1 with a centred pivot, pixel (960, 540) becomes
    // (0, 0).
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
// A button that is switched off does not count by itself, but an image on the same object that is
// a raycast target still does; Tap then finds that object on top and clicks nothing.
bool TakesTaps(const GameObject& o) {
    const Button* b = o.GetComponent<Button>();
    if (b && b->Interactable()) return true;
    const Image* i = o.GetComponent<Image>();
    return i && i->RaycastTarget();
}
} // namespace

// Visits parents before children and siblings in order, and each hit replaces the last, so what
// remains is the topmost. An inactive object or a nested canvas hides its whole branch. Children
// are tried even when the point misses their parent, since they may stick out of it.
void Canvas::FindTop(const Transform& t, Vector2 canvasPoint, GameObject*& top) const {
    GameObject& o = t.GetGameObject();
    if (!o.ActiveInHierarchy()) return;
    if (&t != &GetTransform() && o.GetComponent<Canvas>()) return;
    if (TakesTaps(o)) {
        const UIElement* e = o.GetComponent<UIElement>();
        if (e && e->ContainsCanvasPoint(canvasPoint)) top = &o;
    }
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
    // The handlers may close the popup that owns this button, so `b` must not be used after this
    // call.
    b->Click();
    return true;
}

bool Canvas::IsStretched(const GameObject& o) {
    const UIElement* e = o.GetComponent<UIElement>();
    if (!e) return false;
    const Transform& t = o.GetTransform();
    const Vector3 p = t.LocalPosition(), s = t.LocalScale();
    const Quaternion q = t.LocalRotation();
    // The comparisons are exact: an offset of even 0.5 units makes the element a piece candidate
    // instead of a layer to look through. The pivot plays no part.
    return e->AnchorMin() == Vector2{0, 0} && e->AnchorMax() == Vector2{1, 1} &&
           e->SizeDelta() == Vector2{0, 0} && p.x == 0 && p.y == 0 && s.x == 1 && s.y == 1 && q.x == 0 &&
           q.y == 0 && q.z == 0;
}

bool Canvas::IsPiece(const GameObject& o) {
    if (!o.GetComponent<UIElement>() || o.GetComponent<Canvas>() || IsStretched(o)) return false;
    for (const auto& c : o.Components())
        if (c->IsPresentation()) return false;
    // The canvas must be reached through stretched parents alone. A label inside a popup stops at
    // the popup, which is not stretched, and so moves with it instead of being laid out
    // separately.
    for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) {
        const GameObject& above = t->GetGameObject();
        if (above.GetComponent<Canvas>()) return true;
        if (!IsStretched(above)) return false;
    }
    return false;
}

// Descends through stretched elements only; what lies below a piece is left to follow it. The
// order found here decides which of two overlapping edge pieces gives way.
void Canvas::CollectPieces(const Transform& t) {
    for (const Transform* child : t.Children()) {
        const GameObject& o = child->GetGameObject();
        if (o.GetComponent<Canvas>()) continue; // its own tree
        if (IsStretched(o)) {
            CollectPieces(*child);
        } else if (IsPiece(o)) {
            m_pieces.push_back(o.GetComponent<UIElement>());
        }
    }
}

namespace {

// Strict comparisons: rectangles that merely touch do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

/// The piece's rectangle with the rectangles of everything below it (a note hung under a strip).
Rect Bounds(const UIElement& e) {
    Rect r = e.CanvasRect();
    auto grow = [&r](const Transform& t, auto& self) -> void {
        for (const Transform* c : t.Children()) {
            if (const UIElement* ce = c->GetGameObject().GetComponent<UIElement>()) {
                const Rect b = ce->CanvasRect();
                // The far edges are taken before r.x and r.y change, because the old width and
                // height are measured from the old corner.
                const float x1 = std::max(r.x + r.width, b.x + b.width),
                            y1 = std::max(r.y + r.height, b.y + b.height);
                r.x = std::min(r.x, b.x);
                r.y = std::min(r.y, b.y);
                r.width = x1 - r.x;
                r.height = y1 - r.y;
            }
            self(*c, self);
        }
    };
    grow(e.GetTransform(), grow);
    return r;
}

} // namespace

void Canvas::KeepPiecesApart() {
    m_pieces.clear();
    CollectPieces(GetTransform());
    // Clears the previous layout first. Otherwise the rectangles measured below would include the
    // last run's shrink and shift, and repeated calls would add up.
    for (UIElement* e : m_pieces)
        e->SetFit(1, {});
    const Rect area = LocalRect();
    const float top = area.y + area.height, bottom = area.y;
    float topRow = top, bottomRow = bottom; // how far the edges' rows reach into the screen

    // The edges' pieces, in the order of the tree: each shrinks to the screen's width if it is wider,
    // comes inside the sides, then moves off its edge past the earlier ones it overlaps (rows stack).
    const float left = area.x + kPieceGap, right = area.x + area.width - kPieceGap;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        UIElement& e = *m_pieces[i];
        const float anchorY = e.AnchorMin().y;
        if (e.AnchorMin().y != e.AnchorMax().y || (anchorY != 0 && anchorY != 1)) continue;
        const Rect r = e.CanvasRect();
        if (r.width > 0 && right > left) {
            // Shrinking keeps the pivot in place, so the left edge is worked out from there before
            // it is clamped. With sides at -476 and 476, a piece 1190 wide gets k = 0.8; one 200
            // wide starting at x = 400 keeps k = 1 and shifts by -124 to start at 276.
            const float k = std::min(1.0f, (right - left) / r.width);
            const Vector3 pivot = e.LocalToCanvas({0, 0, 0});
            const float x = pivot.x + (r.x - pivot.x) * k, width = r.width * k;
            e.SetFit(k, {std::clamp(x, left, std::max(left, right - width)) - x, 0});
        }
        const float away = anchorY == 1 ? -1.0f : 1.0f; // into the screen
        bool moved = true;
        // Clearing one piece can push this one onto another, so the earlier pieces are checked
        // again until a pass moves nothing. The pass limit guarantees an end.
        for (std::size_t pass = 0; moved && pass <= m_pieces.size(); ++pass) { // each pass clears one
            moved = false;
            for (std::size_t j = 0; j < i; ++j) {
                const UIElement& other = *m_pieces[j];
                if (other.AnchorMin().y != anchorY || other.AnchorMax().y != anchorY) continue;
                const Rect a = e.CanvasRect(), b = other.CanvasRect();
                if (!Overlap(a, b)) continue;
                // For the top edge, if this piece's top is at 540 and the earlier one's bottom at
                // 480, `by` is 540 - 480 + 24 = 84, which puts the new top at 456, one gap below.
                const float by =
                    away < 0 ? (a.y + a.height) - b.y + kPieceGap : (b.y + b.height) - a.y + kPieceGap;
                e.SetFit(e.FitScale(), e.FitShift() + Vector2{0, away * by});
                moved = true;
            }
        }
        // Measured after the moves and with the descendants, so the middle pieces also keep clear
        // of whatever hangs from a row.
        const Rect b = Bounds(e);
        if (anchorY == 1)
            topRow = std::min(topRow, b.y);
        else
            bottomRow = std::max(bottomRow, b.y + b.height);
    }

    // The pieces in the middle (a popup, the parts of a full screen), together with the other middle
    // pieces of their parent: shrunk alike about their common centre, and moved as one, to fit between
    // the rows and the sides.
    const float low = bottomRow + kPieceGap, high = topRow - kPieceGap;
    auto inMiddle = [](const UIElement& e) {
        return !(e.AnchorMin().y == e.AnchorMax().y && (e.AnchorMin().y == 0 || e.AnchorMin().y == 1));
    };
    auto parentOf = [](const UIElement& e) { return e.GetTransform().Parent(); };
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        if (!inMiddle(*m_pieces[i])) continue;
        bool seen = false;
        // An earlier middle piece with the same parent means that its turn already placed this
        // one.
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = inMiddle(*m_pieces[j]) && parentOf(*m_pieces[j]) == parentOf(*m_pieces[i]);
        if (seen) continue; // its group is laid out already
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::size_t j = i; j < m_pieces.size(); ++j) {
            if (!inMiddle(*m_pieces[j]) || parentOf(*m_pieces[j]) != parentOf(*m_pieces[i])) continue;
            const Rect r = m_pieces[j]->CanvasRect();
            x0 = std::min(x0, r.x), y0 = std::min(y0, r.y);
            x1 = std::max(x1, r.x + r.width), y1 = std::max(y1, r.y + r.height);
        }
        // With an empty box or no room left, the group keeps the unshrunk, unmoved fit set at the
        // start.
        if (x1 <= x0 || y1 <= y0 || high <= low || right <= left) continue;
        // One factor for the whole group keeps its proportions: a box 1200 high with 900 free
        // between the rows gets k = 0.75 if the width allows it.
        const float k = std::min({1.0f, (right - left) / (x1 - x0), (high - low) / (y1 - y0)});
        const Vector2 c{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
        const Vector2 half{(x1 - x0) * 0.5f * k, (y1 - y0) * 0.5f * k};
        // The group's centre after the move that brings its shrunk box inside.
        const Vector2 to{std::clamp(c.x, left + half.x, std::max(left + half.x, right - half.x)),
                         std::clamp(c.y, low + half.y, std::max(low + half.y, high - half.y))};
        for (std::size_t j = i; j < m_pieces.size(); ++j) {
            UIElement& e = *m_pieces[j];
            if (!inMiddle(e) || parentOf(e) != parentOf(*m_pieces[i])) continue;
            // Shrunk about its own pivot P, it must land where shrinking about c and moving would put it.
            const Vector3 p3 = e.LocalToCanvas({0, 0, 0});
            const Vector2 p{p3.x, p3.y};
            // With c and `to` both at 0 and k = 0.5, a pivot at 100 must land at 50, so its shift
            // is -50.
            e.SetFit(k, to + (p - c) * k - p);
        }
    }
}

void Canvas::RemapReferences(const CloneMap& map) {
    m_worldCamera = map.Remap(m_worldCamera);
}

} // namespace engine
