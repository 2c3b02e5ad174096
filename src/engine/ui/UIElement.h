#pragma once

#include <array>

#include "engine/camera/Rect.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;

/// The rectangle of an interface object, in canvas units.
///
/// The rectangle hangs from an anchor in its parent's rectangle: the anchor box runs from `AnchorMin`
/// to `AnchorMax` (normalised in the parent's rectangle; equal for a point anchor). Its size is
/// `SizeDelta` plus the anchor box's size, so a box anchor stretches with the parent. The Transform's
/// local x and y are the anchored position: where the pivot sits relative to the anchor box's point at
/// the pivot. The local z, rotation and scale of the Transform apply as usual. An object without a
/// UIElement inside an interface tree places its children like a zero-sized rectangle at its origin.
///
/// Canvas space is the local space of the nearest Canvas above (or on) the object.
class UIElement : public Cloneable<UIElement> {
  public:
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    Vector2 SizeDelta() const { return m_sizeDelta; }
    void SetSize(Vector2 sizeDelta) { m_sizeDelta = sizeDelta; }
    /// The resolved size of the rectangle.
    virtual Vector2 Size() const;
    /// Normalised point of the rectangle that sits at the object's origin: (0, 0) lower left.
    Vector2 Pivot() const { return m_pivot; }
    void SetPivot(Vector2 p) { m_pivot = p; }
    Vector2 AnchorMin() const { return m_anchorMin; }
    Vector2 AnchorMax() const { return m_anchorMax; }
    void SetAnchors(Vector2 min, Vector2 max);
    void SetAnchor(Vector2 point) { SetAnchors(point, point); }

    /// Shown while the object is active in the hierarchy.
    bool IsShown() const;
    /// The nearest Canvas on this object or above it, or nullptr.
    Canvas* GetCanvas() const;

    /// The rectangle in its own local space (the pivot at the origin).
    Rect LocalRect() const;
    /// A local point to canvas space (z is the depth in canvas space, 0 for flat trees).
    Vector3 LocalToCanvas(Vector3 local) const;
    /// Corners in canvas space: lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> CanvasCorners() const;
    /// The axis-aligned bounds of the corners in canvas space.
    Rect CanvasRect() const;
    /// The point of this rectangle's plane that a canvas point covers, seen straight along the canvas's
    /// depth axis. False when the object is not under a canvas, has a zero scale on the way, or its
    /// plane is seen edge on.
    bool CanvasToLocal(Vector2 canvasPoint, Vector2& local) const;
    /// Shown and the canvas point falls inside the rectangle.
    bool ContainsCanvasPoint(Vector2 canvasPoint) const;

    /// The shrink about the pivot and the shift (in its parent's units) that the canvas gives the
    /// element so that it keeps clear of the other pieces on this screen (Canvas::KeepPiecesApart).
    /// Drawing and taps both follow them. Presentation only: 1 and none unless a window lays the
    /// canvas out, and the Transform (game state) keeps the anchored position.
    float FitScale() const { return m_fitScale; }
    Vector2 FitShift() const { return m_fitShift; }
    void SetFit(float scale, Vector2 shift) {
        m_fitScale = scale > 0 ? scale : 1.0f;
        m_fitShift = shift;
    }

  private:
    Vector2 m_sizeDelta{100, 100};
    Vector2 m_pivot{0.5f, 0.5f};
    Vector2 m_anchorMin{0.5f, 0.5f};
    Vector2 m_anchorMax{0.5f, 0.5f};
    float m_fitScale = 1;
    Vector2 m_fitShift;
};

} // namespace engine
