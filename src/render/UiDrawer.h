#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "render/FontAtlas.h"
#include "render/SceneCollector.h"
#include "render/UiBatch.h"
#include "render/ViewSetup.h"

namespace engine {
class Canvas;
class GameObject;
class Joystick;
class Scene;
class Transform;
} // namespace engine

namespace render {

/// Draws the game's interface from the engine's interface model, as a mobile game's interface looks:
/// every canvas of the scene in the order they were attached (images as plain, rounded or round shapes with
/// their fills, texts in the TrueType font), the labels hung in the world, and the floating joystick where it
/// is held (its base and handle only: the stick's numbers belong to the developer overlay).
///
/// Image shapes: an image on a button, or a sliced one, is a rounded rectangle with a soft shadow
/// (greyed while the button is not interactable); an image whose sprite is named like a round thing
/// ("circle", "round", "coin", "money", "gold", "dot", "knob", "ring", and the cleaning signs "broom", "mop",
/// "clean") or that fills radially is a circle (an ellipse in a rectangle that is not square); any other
/// image is a plain rectangle. A filled image (a gauge) shows its empty part as a faint dark track under the
/// fill; a cleaning sign carries a broom.
class UiDrawer {
  public:
    /// Loads the font and readies the drawing (needs the OpenGL context).
    bool Init(std::string& error);
    /// Loads the font (BATHHOUSE_FONT, else DejaVu Sans Bold); what is added can then be counted
    /// without a context.
    bool LoadFont(std::string& error);
    /// Bakes the font for a screen this size (text stays sharp as the window grows).
    void Resize(int width, int height);
    /// Starts a frame's interface on a screen of this size.
    void Begin(int width, int height);
    /// The world labels, every canvas of the scene, then the joystick.
    void AddScene(const engine::Scene& scene, const std::vector<WorldLabel>& labels, const ViewSetup& view,
                  const engine::Joystick* joystick);
    /// A line of text over everything (developer read-outs); lower-left origin, pixels.
    void AddOverlayText(std::string_view text, float x, float y, float pixelHeight, engine::Color color);
    /// A rounded rectangle over everything (the speed badge); lower-left origin, pixels.
    void AddOverlayRect(float x, float y, float width, float height, float radius, engine::Color color) {
        m_batch.AddRect(x, y, width, height, radius, color);
    }
    /// Draws what was added.
    void End();

    const FontAtlas& Font() const { return m_font; }
    std::size_t QuadCount() const { return m_batch.QuadCount(); }

  private:
    void DrawTree(const engine::Transform& t, const engine::Canvas& canvas, bool isRoot);
    void DrawImage(const engine::GameObject& o, const engine::Canvas& canvas);
    void DrawText(const engine::GameObject& o, const engine::Canvas& canvas);
    /// A plot (engine::Plot) in its rectangle: grid lines, a base line, then its lines, bars or shares.
    void DrawPlot(const engine::GameObject& o, const engine::Canvas& canvas);
    /// A broom drawn over a round badge (the sign that something waits for cleaning), `size` pixels
    /// from its centre to its nearest edge.
    void DrawBroom(const engine::Vector2 corners[4], float size, float alpha);
    void DrawLabels(const std::vector<WorldLabel>& labels, const ViewSetup& view);
    void DrawJoystick(const engine::Joystick& joystick);
    void TextBlock(std::string_view text, float left, float bottom, float width, float height,
                   float pixelHeight, int alignment, engine::Color color);

    UiBatch m_batch;
    FontAtlas m_font;
    float m_scale = 1; // screen height over 1080
    int m_width = 1, m_height = 1;
};

} // namespace render
