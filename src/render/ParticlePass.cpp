/*
 * Draws camera-facing squares that the fragment shader rounds into soft discs. Init sets up one
 * shared square and a per-particle buffer. Draw first copies the particles the frustum can see
 * into m_visible, then uploads and draws just those in a single instanced call. It uses whatever
 * viewport is current and does not sort, so overlapping particles blend in the order they were
 * given.
 */
#include "render/ParticlePass.h"

#include <cstdint>

#include <glm/gtc/type_ptr.hpp>

#include "render/ViewFrustum.h"

namespace render {

namespace {

// Corners run from -0.5 to 0.5, so aCentre.w is the full width of the square. Spreading them along
// the camera's right and up vectors keeps the square facing the viewer.
const char* kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentre; // xyz position, w size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec3 world = aCentre.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aCentre.w;
    vCorner = aCorner;
    vColor = aColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// d is 0 at the centre, 1 where the disc touches the square's sides and about 1.41 in the corners.
// Alpha is full up to 0.6 and gone at 1, which cuts the corners off. Brightness falls from 1.1 at
// the centre to 0.85 at the rim.
const char* kFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner) * 2.0;
    float a = vColor.a * (1.0 - smoothstep(0.6, 1.0, d));
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb * (1.1 - 0.25 * d), a);
}
)";

const void* Offset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

} // namespace

ParticlePass::~ParticlePass() {
    if (!m_vao) return;
    glDeleteVertexArrays(1, &m_vao);
    GLuint buffers[2] = {m_corners, m_instances};
    glDeleteBuffers(2, buffers);
}

bool ParticlePass::Init(std::string& error) {
    if (!m_program.Build("particles", kVertex, kFragment, error)) return false;
    m_viewProj = m_program.Uniform("uViewProj");
    m_right = m_program.Uniform("uRight");
    m_up = m_program.Uniform("uUp");
    m_visible.reserve(4096);
    glGenVertexArrays(1, &m_vao);
    glBindVertexArray(m_vao);
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    m_corners = buffers[0];
    m_instances = buffers[1];
    // The corners go round the square in order, as the triangle fan in Draw needs.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, m_corners);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    glEnableVertexAttribArray(1);
    // Position and size are read as one vec4 and the colour as the next, so ParticleInstance must
    // begin with three position floats, then the size, then four colour floats.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), Offset(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    return true;
}

std::size_t ParticlePass::Draw(const std::vector<ParticleInstance>& all, const ViewSetup& view) {
    const ViewFrustum frustum(view.ViewProjection());
    // Clearing keeps the capacity, so the list is refilled without allocating until more particles
    // are visible than ever before.
    m_visible.clear();
    // Half the diagonal of a unit square is 0.7071, rounded up to 0.71. A particle of size 2 is
    // tested with radius 1.42, while its corners lie 1.414 from the centre.
    for (const ParticleInstance& p : all)
        // A disc of `size` across, facing the camera: within a ball of half its diagonal.
        if (frustum.SeesBall({p.position[0], p.position[1], p.position[2]}, p.size * 0.71f))
            m_visible.push_back(p);
    const std::vector<ParticleInstance>& particles = m_visible;
    if (particles.empty()) return 0;
    m_program.Use();
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, glm::value_ptr(view.ViewProjection()));
    glUniform3f(m_right, view.right.x, view.right.y, view.right.z);
    glUniform3f(m_up, view.up.x, view.up.y, view.up.z);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_instances);
    // m_visible has room for at least 4096 from Init, so the first draw already asks for a buffer
    // that large and small changes in number do not resize it.
    if (particles.size() > m_room) m_room = particles.capacity();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_room * sizeof(ParticleInstance)), nullptr,
                 GL_DYNAMIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles.size() * sizeof(ParticleInstance)),
                    particles.data());
    glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, static_cast<GLsizei>(particles.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    return particles.size();
}

} // namespace render
