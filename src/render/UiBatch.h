#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"
#include "render/FontAtlas.h"
#include "render/ShaderProgram.h"

namespace render {

/// How a shape of the interface is cut.
enum class UiFill : std::uint8_t {
    Whole = 0,
    Horizontal = 1, ///< from the left edge up to the fill share
    Vertical = 2,   ///< from the bottom edge
    Radial = 3,     ///< clockwise from the top
    Text = 4,       ///< a glyph of the font
    Shadow = 5,     ///< a soft shadow of the shape; the fill is the blur in pixels
};

/// The interface's drawing: rounded rectangles, circles, gauges and text in screen pixels (origin at
/// the lower left, y up), gathered in painting order and drawn in one call with one shader that cuts
/// the shapes by their distance field, so edges stay sharp at any size.
class UiBatch {
  public:
    UiBatch() = default;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;
    ~UiBatch();

    bool Init(std::string& error);
    void Begin();
    /// A shape on four corners (lower left, upper left, upper right, lower right) whose own size is
    /// `halfSize` times two, with rounded corners of `radius` pixels.
    void AddShape(const engine::Vector2 corners[4], engine::Vector2 halfSize, float radius,
                  engine::Color color, UiFill fill = UiFill::Whole, float amount = 1);
    void AddRect(float x, float y, float w, float h, float radius, engine::Color color,
                 UiFill fill = UiFill::Whole, float amount = 1);
    void AddCircle(engine::Vector2 centre, float radius, engine::Color color);
    /// One line of text with its baseline starting at (x, y), glyphs `pixelHeight` high.
    void AddText(const FontAtlas& font, std::string_view utf8, float x, float y, float pixelHeight,
                 engine::Color color);
    /// Draws everything added since Begin over a screen of this size; keeps the font's picture up to date.
    void Draw(const FontAtlas& font, int screenWidth, int screenHeight);
    std::size_t QuadCount() const { return m_vertices.size() / 4; }

  private:
    struct Vertex {
        float x, y;   // screen pixels
        float lx, ly; // pixels from the shape's centre, in its own axes
        float u, v;   // font picture
        float color[4];
        float shape[4]; // half width, half height, corner radius, fill amount
        float mode;
    };
    void Push(engine::Vector2 p, engine::Vector2 local, float u, float v, engine::Color c,
              const float shape[4], UiFill mode);

    ShaderProgram m_program;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0, m_texture = 0;
    std::uint32_t m_fontRevision = 0;
    std::size_t m_vertexRoom = 0, m_quadRoom = 0;
    GLint m_screen = -1, m_font = -1;
    std::vector<Vertex> m_vertices;
    std::vector<std::uint32_t> m_indices;
};

} // namespace render
