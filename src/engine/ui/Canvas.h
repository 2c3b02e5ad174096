#pragma once

#include "engine/camera/Camera.h"
#include "engine/core/Registry.h"
#include "engine/ui/UIElement.h"

namespace engine {

class GameObject;

/// The root of an interface tree. Its rectangle covers the screen area it draws to: the whole screen,
/// or the viewport of its world camera when it has one. Canvas units are screen pixels divided by the
/// scale factor, which fits the reference size to that area by its width, its height or a blend of the
/// two (`MatchWidthOrHeight`: 0 width, 1 height, blended in powers of two). Canvas space has its origin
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

    void RemapReferences(const CloneMap& map) override;

    /// Every attached canvas of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Canvas>& All() { return RegistryOf<Canvas>(); }

  protected:
    void OnAttached() override;

  private:
    void FindTop(const Transform& t, Vector2 canvasPoint, GameObject*& top) const;

    Vector2 m_reference{1920, 1080};
    Vector2 m_screen{Camera::kDefaultScreenWidth, Camera::kDefaultScreenHeight};
    float m_match = 0.0f;
    Camera* m_worldCamera = nullptr;
    Registry<Canvas>::Slot m_slot;
};

} // namespace engine
