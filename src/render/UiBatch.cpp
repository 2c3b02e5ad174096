/*
 * Gathers interface shapes and glyphs as quads of four vertices, then hands them to OpenGL in a
 * single indexed draw. Init must succeed before Draw, and a frame runs Begin, the Add calls, then
 * Draw. The Add calls touch just the CPU-side vertex list, so they work without a context. Quads
 * are painted in the order they were added, later ones over earlier ones. Each vertex carries its
 * shape's half size, corner radius, fill and mode, so one fragment shader can cut all kinds
 * without a state change between them.
 */
#include "render/UiBatch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace render {

namespace {

// Maps pixels to clip space: on a screen 1280 wide, x = 0 gives -1, 640 gives 0 and 1280 gives 1.
// Both origins are at the lower left, so y needs no flip.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out float vMode;
void main() {
    vLocal = aLocal;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in float vMode;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
    if (vMode > 3.5 && vMode < 4.5) {
        fragColor = vec4(vColor.rgb, vColor.a * texture(uFont, vUv).r);
        return;
    }
    vec2 h = vShape.xy;
    float r = min(vShape.z, min(h.x, h.y));
    vec2 q = abs(vLocal) - h + r;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    float a;
    if (vMode > 4.5) {
        a = 1.0 - smoothstep(-vShape.w, vShape.w, d);
    } else {
        a = clamp(0.5 - d, 0.0, 1.0);
        float fill = vShape.w;
        if (vMode > 0.5 && vMode < 1.5) a *= clamp(fill * 2.0 * h.x - (vLocal.x + h.x) + 0.5, 0.0, 1.0);
        else if (vMode > 1.5 && vMode < 2.5) a *= clamp(fill * 2.0 * h.y - (vLocal.y + h.y) + 0.5, 0.0, 1.0);
        else if (vMode > 2.5 && fill < 0.9999) {
            float angle = atan(vLocal.x, vLocal.y);
            if (angle < 0.0) angle += 6.2831853;
            a *= clamp((fill * 6.2831853 - angle) * length(vLocal) + 0.5, 0.0, 1.0);
        }
    }
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// With a buffer bound, glVertexAttribPointer reads its pointer argument as a byte offset into that
// buffer.
const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

// A zero m_vao means Init never got past the shader, so there is nothing to delete. Otherwise the
// OpenGL context must still be current here.
UiBatch::~UiBatch() {
    if (!m_vao) return;
    glDeleteVertexArrays(1, &m_vao);
    GLuint buffers[2] = {m_vbo, m_ibo};
    glDeleteBuffers(2, buffers);
    glDeleteTextures(1, &m_texture);
}

// Returns false before creating the vertex array, buffers or texture if the shader does not build.
// The attribute numbers and sizes must match both the layout lines of kVertex and the fields of
// Vertex.
bool UiBatch::Init(std::string& error) {
    if (!m_program.Build("interface", kVertex, kFragment, error)) return false;
    m_screen = m_program.Uniform("uScreen");
    m_font = m_program.Uniform("uFont");
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    m_vbo = buffers[0];
    m_ibo = buffers[1];
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    // The vertex array remembers this binding, so Draw gets the index buffer back just by binding
    // m_vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, lx)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, u)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, mode)));
    glBindVertexArray(0);
    // The texture gets its storage and filters in Draw, once the font has a picture to upload.
    glGenTextures(1, &m_texture);
    m_vertices.reserve(4 * 4096);
    m_indices.reserve(6 * 4096);
    return true;
}

// Clearing keeps the vector's capacity, so a later frame of similar size needs no allocation. The
// indices stay, since their pattern does not depend on the shapes.
void UiBatch::Begin() {
    m_vertices.clear();
}

// Callers push four vertices per quad, going round its outline; QuadCount and the index pattern in
// Draw rely on that.
void UiBatch::Push(engine::Vector2 p, engine::Vector2 local, float u, float v, engine::Color c,
                   const float shape[4], UiFill mode) {
    m_vertices.push_back({p.x,
                          p.y,
                          local.x,
                          local.y,
                          u,
                          v,
                          {c.r, c.g, c.b, c.a},
                          {shape[0], shape[1], shape[2], shape[3]},
                          static_cast<float>(mode)});
}

// The corners may be turned on the screen, because the shader measures distance in the local
// coordinates, not in screen ones. For the edges to stay one pixel soft, half must match the
// corners' real size in pixels. For Shadow, amount is the blur and must be above zero.
void UiBatch::AddShape(const engine::Vector2 corners[4], engine::Vector2 half, float radius,
                       engine::Color color, UiFill fill, float amount) {
    if (color.a <= 0 || half.x <= 0 || half.y <= 0) return;
    const float shape[4] = {half.x, half.y, radius, amount};
    const engine::Vector2 local[4] = {
        {-half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}};
    for (int i = 0; i < 4; ++i)
        Push(corners[i], local[i], 0, 0, color, shape, fill);
}

void UiBatch::AddRect(float x, float y, float w, float h, float radius, engine::Color color, UiFill fill,
                      float amount) {
    const engine::Vector2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    AddShape(corners, {w * 0.5f, h * 0.5f}, radius, color, fill, amount);
}

// A square whose corner radius equals its half side has no straight edge left, so it comes out as
// a circle.
void UiBatch::AddCircle(engine::Vector2 c, float r, engine::Color color) {
    AddRect(c.x - r, c.y - r, 2 * r, 2 * r, r, color);
}

// Stops at the first line break; callers with several lines split them first. NextCodepoint moves
// i on, which is why the loop has no step of its own.
void UiBatch::AddText(const FontAtlas& font, std::string_view text, float x, float y, float pixelHeight,
                      engine::Color color) {
    if (font.BakedHeight() <= 0 || color.a <= 0) return;
    const float s = pixelHeight / font.BakedHeight();
    const float shape[4] = {1, 1, 0, 1};
    for (std::size_t i = 0; i < text.size();) {
        char32_t c = NextCodepoint(text, i);
        if (c == U'\n') break;
        const FontAtlas::Glyph& g = font.Find(c);
        // A glyph without width, such as a space, adds no quad but still moves the pen below.
        if (g.x1 > g.x0) {
            // Glyph boxes run downwards from the baseline; the screen runs upwards.
            float left = x + g.x0 * s, right = x + g.x1 * s, top = y - g.y0 * s, bottom = y - g.y1 * s;
            Push({left, bottom}, {}, g.u0, g.v1, color, shape, UiFill::Text);
            Push({left, top}, {}, g.u0, g.v0, color, shape, UiFill::Text);
            Push({right, top}, {}, g.u1, g.v0, color, shape, UiFill::Text);
            Push({right, bottom}, {}, g.u1, g.v1, color, shape, UiFill::Text);
        }
        x += g.advance * s;
    }
}

// The font picture is refreshed even when there is nothing to draw. An empty picture leaves
// m_fontRevision as it was, so the upload is tried again next time.
void UiBatch::Draw(const FontAtlas& font, int width, int height) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    if (font.Revision() != m_fontRevision && !font.Pixels().empty()) {
        // Rows are one byte a pixel without padding; the default alignment of 4 would skew a
        // picture whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     font.Pixels().data());
        // The default minifying filter expects mipmaps, and without them the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        m_fontRevision = font.Revision();
    }
    if (m_vertices.empty()) return;

    const std::size_t quads = m_vertices.size() / 4;
    glBindVertexArray(m_vao);
    // Every quad uses the same two triangles, so the indices are rebuilt just when more quads come
    // than before; quad 1 gets 4, 5, 6 and 4, 6, 7. Sizing by the vector's capacity spares a
    // rebuild for each small growth. The upload goes to the buffer held by m_vao, which must be
    // bound by now.
    if (quads > m_quadRoom) {
        m_quadRoom = std::max(quads, m_vertices.capacity() / 4);
        m_indices.clear();
        for (std::uint32_t q = 0; q < m_quadRoom; ++q) {
            const std::uint32_t b = q * 4;
            for (std::uint32_t k : {b, b + 1, b + 2, b, b + 2, b + 3})
                m_indices.push_back(k);
        }
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint32_t)), m_indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (m_vertices.size() > m_vertexRoom) m_vertexRoom = m_vertices.capacity();
    // Asking for fresh storage lets the driver keep the old one for a frame still being drawn,
    // instead of waiting for it. Then just the used part is filled.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertexRoom * sizeof(Vertex)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)),
                    m_vertices.data());

    m_program.Use();
    glUniform2f(m_screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_font, 0);
    glViewport(0, 0, width, height);
    // Painting order decides what covers what, so depth must not. The corners run clockwise, which
    // OpenGL counts as a back face by default, so culling would drop them. These states are left
    // changed for whatever draws next.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: half-transparent over 1
    // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

} // namespace render
