#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/nav/NavTypes.h"
#include "render/LinePass.h"
#include "render/ViewSetup.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Scene;
}

namespace render {

class UiDrawer;

/// What the developer overlay shows about a frame.
struct FrameStats {
    double frameMs = 0;   ///< real time of the last frame
    double averageMs = 0; ///< over the last second or so
    std::size_t shapes = 0, particles = 0, characters = 0, uiQuads = 0;
    std::size_t charactersShown = 0;          ///< of the characters, those that may show on screen
    std::size_t drawCalls = 0, triangles = 0; ///< sent to the GPU (shapes off screen are not)
    const char* glRenderer = "";
    bool stickDown = false; ///< the on-screen stick is touched (by any device)
    engine::Vector2 stick;  ///< its direction
};

/// The developer overlay, switched with F3: the navmesh's triangles drawn over the floor (coloured by
/// graph tag; regions not yet applied in grey) and a panel of frame timings and the stick's direction
/// ("Joystick direction X Y", which the log has only with --verbose), through Dear ImGui when the build has
/// it, otherwise as plain text. Never part of the game's own screens.
class DevOverlay {
  public:
    DevOverlay() = default;
    DevOverlay(const DevOverlay&) = delete;
    DevOverlay& operator=(const DevOverlay&) = delete;
    ~DevOverlay();

    bool Init(SDL_Window* window, void* glContext, std::string& error);
    void Toggle() { m_shown = !m_shown; }
    bool Shown() const { return m_shown; }
    /// Passes an event to the panel while shown; true when the panel keeps it (the game must not see it).
    bool HandleEvent(const SDL_Event& event);
    /// The navmesh lines, in the world pass.
    void DrawWorld(const engine::Scene& scene, const ViewSetup& view);
    /// The panel, over everything; `ui` takes the plain-text form.
    void DrawPanel(const FrameStats& stats, UiDrawer& ui, int width, int height);
    /// The panel's lines for a frame.
    std::vector<std::string> PanelLines(const FrameStats& stats, int width, int height) const;
    /// Draws the ImGui panel after the interface (no-op without ImGui).
    void Render();

  private:
    void RebuildLines(const engine::Scene& scene);

    LinePass m_lines;
    std::vector<LineVertex> m_vertices;
    std::vector<engine::NavDebugTriangle> m_triangles;
    unsigned m_navVersion = ~0u;
    int m_navPolygons = 0;
    const void* m_navMesh = nullptr;
    bool m_shown = false;
    bool m_imgui = false;
    bool m_panelBuilt = false;
};

} // namespace render
