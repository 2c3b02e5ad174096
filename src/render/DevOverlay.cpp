/*
 * Draws navmesh edges into the world and a text panel over the frame, both only while shown. The
 * line vertices are cached and rebuilt in DrawWorld when the nav system or its mesh version
 * changes, which also refreshes the polygon count the panel prints. With ImGui working, DrawPanel
 * only prepares the panel and Render submits it later in the frame; otherwise DrawPanel queues
 * plain text on the UiDrawer.
 */
#include "render/DevOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <SDL.h>

#include "engine/core/Scene.h"
#include "engine/nav/NavSystem.h"
#include "render/GlApi.h"
#include "render/UiDrawer.h"

#ifdef BATHHOUSE_HAS_IMGUI
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#endif

namespace render {

namespace {

void TagColor(int tag, float out[4]) {
    if (tag < 0) {
        out[0] = out[1] = out[2] = 0.6f;
        out[3] = 0.7f;
        return;
    }
    // Spread the 32 tags round the colour wheel.
    float h = static_cast<float>((tag * 7) % 32) / 32.0f * 6.0f;
    float x = 1 - std::fabs(std::fmod(h, 2.0f) - 1);
    float r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = 1, g = x;
        break;
    case 1:
        r = x, g = 1;
        break;
    case 2:
        g = 1, b = x;
        break;
    case 3:
        g = x, b = 1;
        break;
    case 4:
        r = x, b = 1;
        break;
    default:
        r = 1, b = x;
        break;
    }
    // Lifts every channel to at least 0.3 so that no tag is drawn too dark: tag 1 ends as about
    // 0.78, 1, 0.3.
    out[0] = 0.3f + 0.7f * r;
    out[1] = 0.3f + 0.7f * g;
    out[2] = 0.3f + 0.7f * b;
    out[3] = 0.9f;
}

} // namespace

DevOverlay::~DevOverlay() {
#ifdef BATHHOUSE_HAS_IMGUI
    if (m_imgui) {
        // The backends go first because their state hangs on the ImGui context.
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
#endif
}

bool DevOverlay::Init([[maybe_unused]] SDL_Window* window, [[maybe_unused]] void* glContext,
                      std::string& error) {
    if (!m_lines.Init(error)) return false;
    m_vertices.reserve(4096);
#ifdef BATHHOUSE_HAS_IMGUI
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr; // no imgui.ini beside the game
    ImGui::StyleColorsDark();
    // Stays false when either backend fails to start; Init still succeeds and the panel falls back
    // to plain text. The shader version must match the kind of GL context.
    m_imgui = ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
              ImGui_ImplOpenGL3_Init(GlIsEs() ? "#version 300 es" : "#version 330 core");
#endif
    return true;
}

bool DevOverlay::HandleEvent([[maybe_unused]] const SDL_Event& event) {
#ifdef BATHHOUSE_HAS_IMGUI
    if (!m_imgui || !m_shown) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                 event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    // Keys reach ImGui too but are never kept, so the game still gets them while the panel is up.
    return mouse && io.WantCaptureMouse;
#else
    return false;
#endif
}

void DevOverlay::RebuildLines(const engine::Scene& scene) {
    m_vertices.clear();
    m_navPolygons = 0;
    const engine::NavSystem* nav = engine::NavSystem::Find(scene);
    // Kept only to notice a different nav system, never dereferenced.
    m_navMesh = nav;
    // Leaves the lines empty and the count at 0, with m_navVersion unchanged.
    if (!nav || !nav->Mesh().IsBuilt()) return;
    m_navVersion = nav->Mesh().Version();
    m_navPolygons = nav->Mesh().PolygonCount();
    m_triangles.clear();
    nav->Mesh().GetDebugTriangles(m_triangles);
    for (const engine::NavDebugTriangle& t : m_triangles) {
        float c[4];
        TagColor(t.tag, c);
        const engine::Vector3 p[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e) {
            // Each triangle adds three separate edges, six vertices in all, lifted 0.04 so the
            // floor does not hide them.
            const engine::Vector3 a = p[e], b = p[(e + 1) % 3];
            m_vertices.push_back({a.x, a.y + 0.04f, a.z, {c[0], c[1], c[2], c[3]}});
            m_vertices.push_back({b.x, b.y + 0.04f, b.z, {c[0], c[1], c[2], c[3]}});
        }
    }
}

void DevOverlay::DrawWorld(const engine::Scene& scene, const ViewSetup& view) {
    if (!m_shown) return;
    const engine::NavSystem* nav = engine::NavSystem::Find(scene);
    if (nav != m_navMesh || (nav && nav->Mesh().Version() != m_navVersion)) RebuildLines(scene);
    m_lines.Draw(m_vertices, view);
}

std::vector<std::string> DevOverlay::PanelLines(const FrameStats& stats, int width, int height) const {
    char line[128];
    std::vector<std::string> lines;
    // snprintf returns the length it wanted, not what fitted. The clamp keeps a 150-character line
    // to the 127 characters in the buffer and turns an error's negative result into an empty line.
    auto add = [&](int n) { lines.emplace_back(line, static_cast<std::size_t>(std::clamp(n, 0, 127))); };
    add(std::snprintf(line, sizeof line, "frame %.2f ms  (%.0f fps)", stats.averageMs,
                      stats.averageMs > 0 ? 1000.0 / stats.averageMs : 0.0));
    add(std::snprintf(line, sizeof line, "shapes %zu  particles %zu  characters %zu", stats.shapes,
                      stats.particles, stats.characters));
    add(std::snprintf(line, sizeof line, "interface quads %zu", stats.uiQuads));
    add(std::snprintf(line, sizeof line, "draw calls %zu  triangles %zu", stats.drawCalls, stats.triangles));
    add(std::snprintf(line, sizeof line, "navmesh polygons %d", m_navPolygons));
    // Rounded to hundredths first, so that a tiny negative reads 0.00 rather than -0.00.
    auto shown = [](float v) { return std::round(static_cast<double>(v) * 100) / 100 + 0.0; };
    if (stats.stickDown)
        add(std::snprintf(line, sizeof line, "Joystick direction %.2f %.2f", shown(stats.stick.x),
                          shown(stats.stick.y)));
    else
        add(std::snprintf(line, sizeof line, "Joystick released"));
    add(std::snprintf(line, sizeof line, "%dx%d  %s", width, height, stats.glRenderer));
    lines.emplace_back("F3 hides this");
    return lines;
}

void DevOverlay::DrawPanel(const FrameStats& stats, UiDrawer& ui, int width, int height) {
    // Cleared before the early return, so that Render does not draw an old panel once the overlay
    // is hidden.
    m_panelBuilt = false;
    if (!m_shown) return;
    const std::vector<std::string> lines = PanelLines(stats, width, height);
#ifdef BATHHOUSE_HAS_IMGUI
    if (m_imgui) {
        // Both backends must start their frame before ImGui::NewFrame, which uses the sizes and
        // input they supply.
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
        ImGui::Begin("Developer", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        for (const std::string& line : lines)
            ImGui::TextUnformatted(line.c_str());
        ImGui::End();
        // Only finishes the draw data; the GL calls wait for Render.
        ImGui::Render();
        m_panelBuilt = true;
        return;
    }
#endif
    // Baselines run down from the top with y pointing up, 20.8 pixels apart: at height 720 they
    // are 696, 675.2 and so on.
    float px = 16;
    for (std::size_t i = 0; i < lines.size(); ++i)
        ui.AddOverlayText(lines[i], 10, static_cast<float>(height) - 24 - static_cast<float>(i) * px * 1.3f,
                          px, {1, 1, 0.8f, 1});
}

void DevOverlay::Render() {
#ifdef BATHHOUSE_HAS_IMGUI
    if (m_panelBuilt) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
#endif
}

} // namespace render
