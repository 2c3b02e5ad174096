#pragma once

// Pieces of shader source shared by the passes. Like every source given to ShaderProgram they leave out
// the version line.

namespace render::shader_source {

/// Coloured points in the world (lines, the guide's arrow): a position and a colour a vertex.
inline constexpr const char* kColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

/// The colour the vertex shader passed on, as it is.
inline constexpr const char* kColoredFragment = R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

/// The inputs of an instanced world shape (a mesh vertex, the instance's model and colour) with
/// Model() and the world normal of a mesh normal.
inline constexpr const char* kShapeInputs = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
mat4 Model() {
    return mat4(aModel0, aModel1, aModel2, aModel3);
}
// The model is a turn times a scale: dividing by the squared scale gives the normal's direction.
vec3 WorldNormal(mat4 model) {
    vec3 s2 = vec3(dot(aModel0.xyz, aModel0.xyz), dot(aModel1.xyz, aModel1.xyz), dot(aModel2.xyz, aModel2.xyz));
    return mat3(model) * (aNormal / max(s2, vec3(1e-8)));
}
)";

/// The bath house's light on a surface of unit normal n: sky from above and the sun from uSun.
inline constexpr const char* kSunLight = R"(
uniform vec3 uSun;
vec3 Light(vec3 n) {
    float sun = max(dot(n, uSun), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    return vec3(0.42, 0.44, 0.5) * (0.6 + 0.4 * sky) + vec3(0.68, 0.64, 0.58) * sun;
}
)";

} // namespace render::shader_source
