#pragma once

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "render/FontAtlas.h"
#include "render/LabelLayout.h"
#include "render/SceneCollector.h"
#include "render/ScreenLayout.h"
#include "render/UiBatch.h"
#include "render/ViewSetup.h"

namespace engine {
class Canvas;
class GameObject;
class Joystick;
class Scene;
class Text;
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
/// ("circle", "round", "coin", "money", "gold", "dot", "knob", "ring", the cleaning signs "broom", "mop",
/// "clean", and the counter's signs "padlock" and "line-full") or that fills radially is a circle (an
/// ellipse in a rectangle that is not square); any other image is a plain rectangle. A filled image (a
/// gauge) shows its empty part as a faint dark track under the fill; a cleaning sign carries a broom, a
/// "padlock" sign a locker with a padlock (not bought yet), a "line-full" sign a red "FULL".
///
/// The interface scales with the screen's short side (Scale), so it looks the same on a landscape and a
/// portrait screen. Each drawn piece of a canvas (Canvas::IsPiece: the money strip, a button, a popup,
/// and a text hung outside its piece's rectangle, such as the note under the money strip) and the stick
/// are listed with their rectangles in Pieces(). The stick is drawn clear of the pieces drawn before it
/// and inside the screen, smaller on a screen too small for it.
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
    /// The world labels, every canvas of the scene, then the joystick. The labels are laid out so that
    /// none overlaps another, nor the labels already in `screen` (the edge badges), nor leaves the
    /// screen (LabelLayout); those drawn are added to `screen` and those hidden counted there.
    void AddScene(const engine::Scene& scene, const std::vector<WorldLabel>& labels, const ViewSetup& view,
                  const engine::Joystick* joystick, ScreenLayout* screen = nullptr);
    /// A line of text over everything (developer read-outs); lower-left origin, pixels.
    void AddOverlayText(std::string_view text, float x, float y, float pixelHeight, engine::Color color);
    /// A rounded rectangle over everything (the speed badge); lower-left origin, pixels.
    void AddOverlayRect(float x, float y, float width, float height, float radius, engine::Color color) {
        m_batch.AddRect(x, y, width, height, radius, color);
    }
    /// Draws what was added.
    void End();
    /// A text of a canvas that the frame draws in a way of its own (the save banner), left out of its
    /// canvas; nullptr for none.
    void SetDrawnApart(const engine::Text* text) { m_drawnApart = text; }

    const FontAtlas& Font() const { return m_font; }
    /// Screen pixels per unit of a canvas laid out by its short side: the short side over 1080, at
    /// least 0.2 (the game's canvases' least scale).
    float Scale() const { return m_scale; }
    static float ScaleFor(int width, int height);
    /// The pieces drawn since Begin, in drawing order (top-left origin, pixels).
    const std::vector<ScreenLayout::Piece>& Pieces() const { return m_pieces; }
    /// Lists a piece drawn by someone else (the speed badge); lower-left origin, pixels.
    void AddPiece(std::string_view name, float x, float y, float width, float height);
    std::size_t QuadCount() const { return m_batch.QuadCount(); }

  private:
    /// `piece` is the rectangle (lower-left origin) of the piece the object lies in; null while the
    /// walk is still among the canvas's stretched elements, where the pieces hang.
    void DrawTree(const engine::Transform& t, const engine::Canvas& canvas, bool isRoot,
                  const ScreenRect* piece);
    /// Draws the image; its rectangle in `drawn` (lower-left origin). False when nothing is drawn.
    bool DrawImage(const engine::GameObject& o, const engine::Canvas& canvas, ScreenRect& drawn);
    bool DrawText(const engine::GameObject& o, const engine::Canvas& canvas, ScreenRect& drawn);
    /// A plot (engine::Plot) in its rectangle: grid lines, a base line, then its lines, bars or shares.
    void DrawPlot(const engine::GameObject& o, const engine::Canvas& canvas);
    /// Facility names and prices the money pays are kept on screen whatever the crowd; a price stays
    /// inside its zone's square as seen on the screen, shrinking to fit.
    void DrawLabels(const std::vector<WorldLabel>& labels, const ViewSetup& view, ScreenLayout* screen);
    void DrawJoystick(const engine::Joystick& joystick);
    /// Draws the lines; returns the rectangle they cover (lower-left origin).
    ScreenRect TextBlock(std::string_view text, float left, float bottom, float width, float height,
                         float pixelHeight, int alignment, engine::Color color);

    // The labels' layout, kept from frame to frame for its room.
    LabelLayout m_labelLayout;
    std::vector<LabelLayout::Label> m_labelBoxes;
    std::vector<const WorldLabel*> m_labelOf; // the world label of each box
    std::vector<float> m_labelPixels;         // its text's full height in pixels
    std::vector<ScreenRect> m_labelTaken;

    UiBatch m_batch;
    FontAtlas m_font;
    float m_scale = 1; // the screen's short side over 1080
    int m_width = 1, m_height = 1;
    std::vector<ScreenLayout::Piece> m_pieces;
    /// The last frame's pieces: the world labels keep clear of the interface drawn over them (its
    /// pieces are known only once drawn, and they stay put from one frame to the next).
    std::vector<ScreenLayout::Piece> m_lastPieces;
    const engine::Text* m_drawnApart = nullptr;
};

} // namespace render
