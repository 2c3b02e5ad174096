/*
 * Draws a frame by turning the main camera into one ViewSetup and passing it through the
 * collector, the world, overlay, particle and guide passes, and then the interface. The collector
 * fills its lists first, because the later passes read them. The interface is gathered between
 * Begin and End of the shared UiDrawer, and the layout and the statistics are filled in along the
 * way. SetScreenSize has to run before Draw, which relies on the stored size.
 */
#include "render/FrameRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Joystick.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace render {

namespace {

// The array holds the matrix column by column, as glm does: a[12] becomes m[3][0], the x of the
// translation.
glm::mat4 FromArray(const std::array<float, 16>& a) {
    glm::mat4 m;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            m[c][r] = a[static_cast<std::size_t>(c * 4 + r)];
    return m;
}

/// The view matrix the engine's cameras use: rows right, up and backward (it keeps +x to the right
/// when looking along +z, so it mirrors the world).
glm::mat4 EngineView(glm::vec3 eye, const engine::Quaternion& q) {
    engine::Vector3 r = q * engine::Vector3::Right(), u = q * engine::Vector3::Up(),
                    f = q * engine::Vector3::Forward();
    glm::mat4 v(1.0f);
    // glm indexes columns first, so each column takes one world axis's share of right, up and
    // backward.
    v[0] = {r.x, u.x, -f.x, 0};
    v[1] = {r.y, u.y, -f.y, 0};
    v[2] = {r.z, u.z, -f.z, 0};
    // The last column moves the eye to the origin. Its third entry is positive because the
    // backward row is already -f.
    v[3] = {-(r.x * eye.x + r.y * eye.y + r.z * eye.z), -(u.x * eye.x + u.y * eye.y + u.z * eye.z),
            f.x * eye.x + f.y * eye.y + f.z * eye.z, 1};
    return v;
}

// Derives the remaining fields, so view, projection and viewport height must be set before it
// runs.
void FinishView(ViewSetup& v) {
    glm::mat3 rot(v.view);
    // A negative determinant means the view flips handedness. An unturned engine camera gives the
    // diagonal (1, 1, -1), so it counts as mirrored.
    v.mirrored = glm::determinant(rot) < 0;
    // The camera's axes in the world are the rows of the view's turn.
    v.right = {v.view[0][0], v.view[1][0], v.view[2][0]};
    v.up = {v.view[0][1], v.view[1][1], v.view[2][1]};
    // Pixels that one unit covers at distance one: 60 degrees gives 1.732 in the projection, so a
    // 720 pixel high viewport gives about 624.
    v.focalPixels = v.projection[1][1] * static_cast<float>(v.viewport[3]) * 0.5f;
}

} // namespace

ViewSetup DefaultView(int width, int height) {
    ViewSetup v;
    v.eye = {0, 30, -20};
    engine::Vector3 forward = engine::Vector3{0, -30, 20}.Normalized();
    v.view = EngineView(v.eye, engine::Quaternion::LookRotation(forward));
    // Sizes below 1 are raised to 1, so an empty window cannot divide by zero.
    float aspect = static_cast<float>(std::max(1, width)) / static_cast<float>(std::max(1, height));
    v.projection = glm::perspective(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    v.viewport[2] = std::max(1, width);
    v.viewport[3] = std::max(1, height);
    v.background[0] = 0.55f;
    v.background[1] = 0.7f;
    v.background[2] = 0.82f;
    FinishView(v);
    return v;
}

bool FrameRenderer::Init(SDL_Window* window, void* glContext, std::string& error) {
    // The chain stops at the first failure, so the passes after it stay uninitialised.
    return m_world.Init(error) && m_particles.Init(error) && m_ui.Init(error) && m_guide.Init(error) &&
           m_overlay.Init(window, glContext, error);
}

void FrameRenderer::SetScreenSize(engine::Scene& scene, int width, int height) {
    // Compared before the members change, since they still hold the previous size.
    if (width != m_width || height != m_height) m_ui.Resize(width, height);
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    // Every camera and canvas of the scene, shown or not, so that one shown later has the size too.
    auto inScene = [&scene](const engine::Component& c) {
        return &c.GetGameObject().GetScene() == &scene && !c.GetGameObject().IsTemplate();
    };
    engine::Camera::All().ForEach([&](engine::Camera& c) {
        if (inScene(c)) c.SetScreenSize(m_width, m_height);
    });
    engine::Canvas::All().ForEach([&](engine::Canvas& c) {
        if (!inScene(c)) return;
        c.SetScreenSize(m_width, m_height);
        c.KeepPiecesApart();
    });
}

ViewSetup FrameRenderer::MakeView() const {
    // Looked up anew for each frame, so a change of main camera shows in the next one.
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return DefaultView(m_width, m_height);
    ViewSetup v;
    v.view = FromArray(camera->ViewMatrix());
    v.projection = FromArray(camera->ProjectionMatrix());
    engine::Vector3 p = camera->EyePosition(); // the view fit's eye when the camera has one
    v.eye = {p.x, p.y, p.z};
    engine::Rect r = camera->PixelRect();
    v.viewport[0] = static_cast<int>(std::lround(r.x));
    v.viewport[1] = static_cast<int>(std::lround(r.y));
    v.viewport[2] = std::max(1, static_cast<int>(std::lround(r.width)));
    v.viewport[3] = std::max(1, static_cast<int>(std::lround(r.height)));
    engine::Color bg = camera->BackgroundColor();
    v.background[0] = bg.r;
    v.background[1] = bg.g;
    v.background[2] = bg.b;
    FinishView(v);
    return v;
}

void FrameRenderer::Draw(const engine::Scene& scene, const engine::Joystick* joystick, double time,
                         FrameStats& stats) {
    const ViewSetup view = MakeView();
    m_layout.width = m_width;
    m_layout.height = m_height;
    // The layout outlives the frame, so the last frame's entries have to go first. The window
    // fields are left alone.
    m_layout.labels.clear();
    m_layout.interface.clear();
    m_layout.hiddenLabels = 0;
    m_collector.Collect(scene, time, &view);
    m_world.Draw(m_collector.Shapes(), view);
    m_overlay.DrawWorld(scene, view);
    const std::size_t particlesDrawn = m_particles.Draw(m_collector.Particles(), view);
    m_guide.Draw(scene, view, time, m_ui.Font(), m_width, m_height, &m_layout);

    m_ui.Begin(m_width, m_height);
    // The save's warning leaves the money strip for a banner of its own under the top row.
    m_ui.SetDrawnApart(m_saveNotice);
    // Without a notice the banner gets an empty text, which also clears the one from an earlier
    // frame.
    m_saveBanner.SetText(m_saveNotice ? std::string_view(m_saveNotice->GetText()) : std::string_view());
    m_ui.AddScene(scene, m_collector.Labels(), view, joystick, &m_layout);
    m_badge.Draw(m_ui, m_width, m_height);
    // Taken after the badge is drawn and before the banner and the address are appended; a later
    // assignment would drop those two.
    m_layout.interface = m_ui.Pieces();
    // The top row ends below the lowest of its pieces (on a narrow screen they stack).
    float topRowBottom = 0;
    for (const ScreenLayout::Piece& p : m_layout.interface)
        if (p.name == "Global" || p.name == "OptionButton" || p.name == "StatisticsButton" ||
            p.name == "SpeedBadge")
            topRowBottom = std::max(topRowBottom, p.rect.y + p.rect.height);
    // The gap grows with the screen: 8 pixels at a height of 720, 12 at 1080.
    const float bannerTop = topRowBottom + 8.0f * static_cast<float>(m_height) / 720.0f;
    // The banner's y is flipped for the layout: on a 720 high screen, a box at y 600 and 40 high
    // is stored at y 80.
    if (const SaveBanner::Layout b = m_saveBanner.Draw(m_ui, m_width, m_height, bannerTop); !b.lines.empty())
        m_layout.interface.push_back(
            {"save banner", {b.x, static_cast<float>(m_height) - b.y - b.height, b.width, b.height}});
    if (const AddressNote::Box b = m_addressNote.Draw(m_ui, m_width, m_height); b.width > 0)
        m_layout.interface.push_back(
            {"privacy address", {b.x, static_cast<float>(m_height) - b.y - b.height, b.width, b.height}});
    stats.shapes = m_collector.Shapes().Count();
    stats.particles = m_collector.Particles().size();
    stats.characters = m_collector.CharacterCount();
    stats.charactersShown = m_collector.ShownCharacterCount();
    // Read before the panel is drawn, so the developer panel's own quads are not in the numbers it
    // shows.
    stats.uiQuads = m_ui.QuadCount();
    // The world's calls, the particles' one and the interface's one.
    stats.drawCalls = m_world.DrawCalls() + (particlesDrawn > 0) + (stats.uiQuads > 0);
    stats.triangles = m_world.Triangles() + 2 * (particlesDrawn + stats.uiQuads);
    stats.stickDown = joystick && joystick->TouchDown();
    stats.stick = joystick ? joystick->Direction() : engine::Vector2{};
    // The panel draws through m_ui too, so it must come before End.
    m_overlay.DrawPanel(stats, m_ui, m_width, m_height);
    m_ui.End();
    m_overlay.Render();
}

} // namespace render
