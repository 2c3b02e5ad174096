#pragma once

#include <array>
#include <cstdint>

#include "engine/camera/Ray.h"
#include "engine/camera/Rect.h"
#include "engine/camera/ViewFit.h"
#include "engine/core/Component.h"
#include "engine/core/Registry.h"
#include "engine/math/Vector.h"

namespace engine {

/// Extra textures a camera renders besides colour. Bit flags.
enum class DepthTextureMode : std::uint8_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<std::uint8_t>(a) & static_cast<std::uint8_t>(b));
}
constexpr DepthTextureMode operator~(DepthTextureMode a) {
    return static_cast<DepthTextureMode>(~static_cast<std::uint8_t>(a) & 0x7);
}
constexpr bool HasFlag(DepthTextureMode mode, DepthTextureMode flag) {
    return (mode & flag) == flag;
}

/// A perspective camera on a scene object; its pose is the object's world pose (scale is ignored).
/// Looks along its forward axis (+z), with +x to the right and +y up.
///
/// With a view fit set (SetViewFit), the camera draws from a fitted eye with a fitted field of view
/// that suit the screen's shape (ViewFit); every projection below uses them. The fit is presentation:
/// the object's pose, which the game moves and the state hash reads, stays as it is.
///
/// Screen points are in pixels of the screen the camera draws to: x from the left, y from the bottom.
/// The camera draws into its viewport, a rectangle of that screen in normalised units (0..1). The
/// screen size is set by the window; headless runs keep the default of 1920 x 1080.
class Camera : public Cloneable<Camera> {
  public:
    static constexpr int kDefaultScreenWidth = 1920;
    static constexpr int kDefaultScreenHeight = 1080;

    Camera() = default;
    Camera(const Camera&) = default;
    ~Camera() override;

    /// The camera that draws the world: the first camera (in the order they were attached) of the
    /// current scene whose object is active and that is flagged main; with none flagged, the first
    /// active camera. Template objects never count. nullptr when there is no active camera.
    static Camera* Main();
    /// Every attached camera of every scene, active or not, templates too, in the order they were
    /// attached.
    static Registry<Camera>& All() { return RegistryOf<Camera>(); }
    bool IsMain() const { return m_main; }
    void SetMain(bool main) { m_main = main; }

    /// Vertical field of view in degrees, as set (the view fit may draw with a narrower one).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return m_near; }
    float FarClipPlane() const { return m_far; }
    void SetClipPlanes(float nearPlane, float farPlane);

    /// Normalised viewport: (0, 0, 1, 1) is the whole screen.
    Rect ViewportRect() const { return m_viewport; }
    void SetViewportRect(Rect normalised) { m_viewport = normalised; }
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    /// The viewport in screen pixels.
    Rect PixelRect() const;
    /// Width over height of the viewport in pixels (1 for an empty viewport).
    float Aspect() const;

    /// Fits the view to the hall on any screen shape from now on (see ViewFit).
    void SetViewFit(const ViewFitSettings& settings);
    void ClearViewFit() { m_fit = false; }
    bool HasViewFit() const { return m_fit; }
    const ViewFitSettings& GetViewFit() const { return m_fitSettings; }
    /// Where the camera draws from: its object's position, or the fitted eye.
    Vector3 EyePosition() const { return Drawn().eye; }
    /// The vertical field of view it draws with, in degrees.
    float DrawnFieldOfView() const { return Drawn().fieldOfView; }

    DepthTextureMode GetDepthTextureMode() const { return m_depthTextureMode; }
    void SetDepthTextureMode(DepthTextureMode mode) { m_depthTextureMode = mode; }
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color c) { m_background = c; }

    /// World point to screen: x and y in pixels, z the depth along the camera's forward axis.
    /// A point behind the camera projects mirrored, as with any perspective projection; a point in the
    /// camera plane (closer to it than 1e-4) projects as if just in front of it: far off screen on its
    /// own side.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// Screen x, y in pixels and z the depth along forward, back to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vector2 screen) const;
    /// World point to camera space: +x right, +y up, +z forward.
    Vector3 WorldToCameraPoint(Vector3 world) const;

    /// Matrices for an OpenGL-style renderer, column-major: view space looks down -z, clip depth
    /// runs from -1 (near) to 1 (far). Use with the pixel rectangle as the drawing viewport.
    std::array<float, 16> ViewMatrix() const;
    std::array<float, 16> ProjectionMatrix() const;

  protected:
    void OnAttached() override;

  private:
    float TanHalfFov() const;
    /// The view drawn this frame: the fit of the current pose and screen, worked out again only when
    /// one of them changed.
    const ViewFit::View& Drawn() const;

    Registry<Camera>::Slot m_slot;
    float m_fieldOfView = 60.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Rect m_viewport{0, 0, 1, 1};
    int m_screenWidth = kDefaultScreenWidth;
    int m_screenHeight = kDefaultScreenHeight;
    DepthTextureMode m_depthTextureMode = DepthTextureMode::None;
    Color m_background{0.1f, 0.1f, 0.12f, 1.0f};
    bool m_main = false;
    bool m_fit = false;
    ViewFitSettings m_fitSettings;
    // The last fit and what it was worked out from.
    struct FitCache {
        Vector3 position;
        Quaternion rotation;
        float fieldOfView = 0, aspect = 0;
        bool fit = false, valid = false;
        ViewFit::View view;
    };
    mutable FitCache m_fitCache;
};

} // namespace engine
