#pragma once

#include <algorithm>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Registry.h"
#include "engine/ui/UIElement.h"

namespace engine {

class GameObject;

/// The root of an interface tree. Its rectangle covers the screen area it draws to: the whole screen,
/// or the viewport of its world camera when it has one. Canvas units are screen pixels divided by the
/// scale factor, which fits the reference size to that area by its width, its height or a blend of the
/// two (`MatchWidthOrHeight`: 0 width, 1 height, blended in powers of two), or by the short sides of
/// the two (`MatchShortSide`: the same look on a landscape and a portrait screen, since the canvas is
/// then as many units across its short side whichever way the screen is turned). Canvas space has its origin
/// at the canvas's pivot (the centre unless changed), x to the right, y up.
///
/// One canvas per tree: a Canvas inside another canvas's tree is not part of that tree.
class Canvas : public Cloneable<Canvas, UIElement> {
  public:
    Canvas();

    Vector2 ReferenceResolution() const { return m_reference; }
    void SetReferenceResolution(Vector2 size) { m_reference = size; }
    float MatchWidthOrHeight() const { return m_match; }
    void SetMatchWidthOrHeight(float match);
    /// Scale by the short sides instead (MatchWidthOrHeight is then not used).
    bool MatchShortSide() const { return m_matchShortSide; }
    void SetMatchShortSide(bool on) { m_matchShortSide = on; }
    /// The least screen pixels per canvas unit, so that texts stay readable on a tiny screen (its
    /// pieces then have less room and KeepPiecesApart stacks them). 0: none.
    float LeastScale() const { return m_leastScale; }
    void SetLeastScale(float pixelsPerUnit) { m_leastScale = std::max(0.0f, pixelsPerUnit); }
    /// Set by the window; headless runs keep 1920 x 1080.
    void SetScreenSize(int width, int height);
    Vector2 ScreenSize() const { return m_screen; }
    /// The camera whose viewport the canvas fills; nullptr draws over the whole screen.
    Camera* WorldCamera() const { return m_worldCamera; }
    void SetWorldCamera(Camera* camera) { m_worldCamera = camera; }

    /// The screen area in pixels that the canvas covers.
    Rect ScreenArea() const;
    /// Screen pixels per canvas unit; 0 when the area or the reference size is empty.
    float ScaleFactor() const;
    Vector2 Size() const override;

    /// Screen pixels to canvas space; false when the scale factor is 0.
    bool ScreenToCanvasPoint(Vector2 screen, Vector2& canvasPoint) const;
    Vector2 CanvasToScreenPoint(Vector2 canvasPoint) const;
    /// The point in the local space of `rect` (pivot at the origin) that the screen point falls on.
    /// False when it cannot be computed: `rect` is not in this canvas's tree, the canvas has no area,
    /// or the rectangle cannot be mapped (zero scale, seen edge on).
    bool ScreenPointToLocalPointInRectangle(const UIElement& rect, Vector2 screen, Vector2& local) const;

    /// A tap at a screen point: finds the topmost shown object under it that takes taps (an
    /// interactable Button, or an Image that is a raycast target) and clicks its button if it has an
    /// interactable one. Later siblings and children lie above earlier ones and their parents. True
    /// when a button was clicked; a blocking image or nothing under the point gives false.
    bool Tap(Vector2 screen);
    /// The topmost shown object under a canvas point that takes taps (see Tap); nullptr for none.
    GameObject* TopAt(Vector2 canvasPoint) const;

    /// Lays the canvas's pieces out for this screen so that they keep clear of each other and inside
    /// it. A piece is a shown or hidden element of the tree that is not stretched over its parent,
    /// hangs from the canvas through stretched elements only, and does not follow the world (it has no
    /// presentation kind): the money strip, a button in a corner, a popup. Pieces hung from the top or
    /// bottom edge that overlap an earlier one of their edge move off that edge until they clear it
    /// (rows stack); a piece hung from the middle (a popup) shrinks and moves to fit between the
    /// edges' rows. Sets each piece's fit (UIElement::SetFit); nothing else changes.
    void KeepPiecesApart();
    /// `object` is a piece (see KeepPiecesApart) when its parents are stretched up to the canvas.
    static bool IsPiece(const GameObject& object);
    /// An element anchored to all of its parent with no size of its own, no offset and no turn.
    static bool IsStretched(const GameObject& object);
    /// Canvas units kept between two pieces and between a piece and the screen's edge.
    static constexpr float kPieceGap = 24;

    void RemapReferences(const CloneMap& map) override;

    /// Every attached canvas of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Canvas>& All() { return RegistryOf<Canvas>(); }

  protected:
    void OnAttached() override;

  private:
    void FindTop(const Transform& t, Vector2 canvasPoint, GameObject*& top) const;
    void CollectPieces(const Transform& t);

    Vector2 m_reference{1920, 1080};
    Vector2 m_screen{Camera::kDefaultScreenWidth, Camera::kDefaultScreenHeight};
    float m_match = 0.0f;
    bool m_matchShortSide = false;
    float m_leastScale = 0;
    Camera* m_worldCamera = nullptr;
    Registry<Canvas>::Slot m_slot;
    std::vector<UIElement*> m_pieces; // reused by KeepPiecesApart
};

} // namespace engine
