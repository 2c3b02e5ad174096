#pragma once

#include <string>
#include <vector>

#include "render/AddressNote.h"
#include "render/DevOverlay.h"
#include "render/GuideOverlay.h"
#include "render/ParticlePass.h"
#include "render/SaveBanner.h"
#include "render/SceneCollector.h"
#include "render/ScreenLayout.h"
#include "render/SpeedBadge.h"
#include "render/UiDrawer.h"
#include "render/ViewSetup.h"
#include "render/WorldPass.h"

struct SDL_Window;

namespace engine {
class Camera;
class Canvas;
class Joystick;
class Scene;
class Text;
} // namespace engine

namespace render {

/// Draws one frame of a scene: the world through the main camera (or an overhead view of the origin
/// when the scene has no camera), its particles, the developer overlay, the guide arrow and the edge
/// markers of work waiting off screen, then the interface.
class FrameRenderer {
  public:
    bool Init(SDL_Window* window, void* glContext, std::string& error);
    /// Tells the scene's cameras and canvases the screen size (before the game's frame runs).
    void SetScreenSize(engine::Scene& scene, int width, int height);
    void Draw(const engine::Scene& scene, const engine::Joystick* joystick, double time, FrameStats& stats);
    /// The save's warning to draw as a banner from the next frame on (RenderView::SaveNotice), instead
    /// of in the money strip; null: none.
    void SetSaveNotice(const engine::Text* notice) { m_saveNotice = notice; }

    DevOverlay& Overlay() { return m_overlay; }
    SpeedBadge& Badge() { return m_badge; }
    const SaveBanner& Banner() const { return m_saveBanner; }
    /// The address no browser opened, shown under the options popup while it is open.
    AddressNote& Note() { return m_addressNote; }
    const SceneCollector& Collected() const { return m_collector; }
    /// Where the last drawn frame put its labels and interface pieces (the window fields are the
    /// window's to fill).
    ScreenLayout& Layout() { return m_layout; }
    const ScreenLayout& Layout() const { return m_layout; }

  private:
    ViewSetup MakeView() const;

    SceneCollector m_collector;
    WorldPass m_world;
    ParticlePass m_particles;
    GuideOverlay m_guide;
    UiDrawer m_ui;
    DevOverlay m_overlay;
    SpeedBadge m_badge;
    SaveBanner m_saveBanner;
    AddressNote m_addressNote;
    ScreenLayout m_layout;
    const engine::Text* m_saveNotice = nullptr;
    int m_width = 1, m_height = 1;
};

/// The view when the scene has no camera: from (0, 30, -20) down at the origin, 60 degrees high.
ViewSetup DefaultView(int width, int height);

} // namespace render
