#include "render/WorldPass.h"

#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "render/FigureBuilder.h"
#include "render/ShaderSources.h"

namespace render {

namespace {

// The shapes: lit at their corners (the faces of boxes, planes and quads are flat, so this is the same
// light as per pixel; on the small spheres and cylinders the difference does not show), which leaves
// the pixels, most of the cost on a software rasteriser, a single pick. Flat shapes seen from behind
// take the light of their back.
const char* kLitMain = R"(
out vec3 vFront;
out vec3 vBack;
out float vAlpha;
void main() {
    mat4 model = Model();
    vec4 world = model * vec4(aPosition, 1.0);
    vec3 n = normalize(WorldNormal(model));
    vFront = aColor.rgb * Light(n);
    vBack = aColor.rgb * Light(-n);
    vAlpha = aColor.a;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(
in vec3 vFront;
in vec3 vBack;
in float vAlpha;
out vec4 fragColor;
void main() {
    fragColor = vec4(gl_FrontFacing ? vFront : vBack, vAlpha);
}
)";

// The ground: lit per pixel, with its grid of metre lines.
const char* kGroundMain = R"(
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 model = Model();
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = WorldNormal(model);
    vWorld = world.xyz;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* kGroundFragmentMain = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 color = vColor.rgb * Light(n);
    vec2 cell = abs(fract(vWorld.xz + 0.5) - 0.5) / fwidth(vWorld.xz);
    vec2 major = abs(fract(vWorld.xz / 10.0 + 0.5) - 0.5) / fwidth(vWorld.xz / 10.0);
    float line = 1.0 - min(min(cell.x, cell.y), 1.0);
    float bold = 1.0 - min(min(major.x, major.y), 1.0);
    color = mix(color, color * 1.45 + 0.03, max(line * 0.5, bold));
    // Fade the grid into the background far away.
    float far = clamp(length(vWorld - uEye) / 180.0, 0.0, 1.0);
    color = mix(color, vColor.rgb * 0.9, far);
    fragColor = vec4(color, vColor.a);
}
)";

} // namespace

bool WorldPass::Init(std::string& error) {
    using namespace shader_source;
    const std::string litVertex = std::string(kShapeInputs) + kSunLight + kLitMain;
    const std::string groundVertex = std::string(kShapeInputs) + kGroundMain;
    const std::string groundFragment = std::string(kSunLight) + kGroundFragmentMain;
    if (!m_lit.Build("lit", litVertex.c_str(), kLitFragment, error)) return false;
    if (!m_groundProgram.Build("ground", groundVertex.c_str(), groundFragment.c_str(), error)) return false;
    m_viewProj = m_lit.Uniform("uViewProj");
    m_sun = m_lit.Uniform("uSun");
    m_groundViewProj = m_groundProgram.Uniform("uViewProj");
    m_groundSun = m_groundProgram.Uniform("uSun");
    m_eye = m_groundProgram.Uniform("uEye");
    m_meshes[DrawLists::Box].Create(MakeBoxMesh());
    m_meshes[DrawLists::Cylinder].Create(MakeCylinderMesh(10));
    m_meshes[DrawLists::Sphere].Create(MakeSphereMesh(6, 10));
    m_coarseSphere.Create(MakeSphereMesh(4, 8));
    m_small.reserve(1024);
    m_meshes[DrawLists::Plane].Create(MakePlaneMesh());
    m_meshes[DrawLists::Quad].Create(MakeQuadMesh());
    m_ground.reserve(1);
    return true;
}

void WorldPass::DrawVisible(int shape, const ViewSetup& view) {
    if (shape == DrawLists::Sphere) {
        // Balls a few pixels across (the heads of a crowd) take a coarser globe: its outline differs
        // by less than a pixel.
        m_visible.SplitSmall(view, kCoarseSpherePixels, m_small);
        DrawMesh(m_coarseSphere, false, m_small);
    }
    // Flat shapes show both sides; closed ones only their outside.
    DrawMesh(m_meshes[shape], shape == DrawLists::Plane || shape == DrawLists::Quad, m_visible.Instances());
}

void WorldPass::DrawMesh(InstancedMesh& mesh, bool twoSided, const std::vector<Instance>& list) {
    if (list.empty()) return;
    if (twoSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
    m_triangles += mesh.Draw(list);
    ++m_drawCalls;
}

void WorldPass::Draw(const DrawLists& shapes, const ViewSetup& view) {
    glViewport(view.viewport[0], view.viewport[1], view.viewport[2], view.viewport[3]);
    glClearColor(view.background[0], view.background[1], view.background[2], 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glFrontFace(view.mirrored ? GL_CW : GL_CCW);
    m_drawCalls = m_triangles = 0;
    const glm::mat4 viewProj = view.ViewProjection();
    const ViewFrustum frustum(viewProj);
    const glm::vec3 sun = glm::normalize(glm::vec3(0.35f, 0.85f, -0.4f));
    m_lit.Use();
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(m_sun, sun.x, sun.y, sun.z);

    // The figures nearest first, then the rest, so that what they hide fails the depth test before it
    // is shaded.
    m_visible.SortFigures(shapes, view.eye, view.Forward());
    for (int s = 0; s < DrawLists::ShapeCount; ++s) {
        m_visible.GatherOpaque(shapes, s, frustum);
        DrawVisible(s, view);
    }

    // The ground: a wide plane just under the floors, centred under the eye; drawn after them, it is
    // shaded only where no floor covers it.
    m_groundProgram.Use();
    glUniformMatrix4fv(m_groundViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(m_groundSun, sun.x, sun.y, sun.z);
    glUniform3f(m_eye, view.eye.x, view.eye.y, view.eye.z);
    m_ground.clear();
    glm::mat4 ground(1.0f);
    ground[3] = glm::vec4(std::floor(view.eye.x / 10) * 10, -0.04f, std::floor(view.eye.z / 10) * 10, 1);
    m_ground.push_back(MakeInstance(ground, {}, {600, 1, 600}, {0.30f, 0.33f, 0.36f, 1}));
    DrawMesh(m_meshes[DrawLists::Plane], true, m_ground);
    m_lit.Use();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (int s = 0; s < DrawLists::ShapeCount; ++s) {
        m_visible.Gather(shapes.clear[s], frustum);
        DrawVisible(s, view);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
}

} // namespace render
