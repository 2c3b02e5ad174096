#include "render/FigureBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace render {

namespace {

using engine::Color;

constexpr Color kShoe{0.18f, 0.16f, 0.15f, 1};
constexpr Color kFace{0.15f, 0.12f, 0.12f, 1};

glm::mat4 Joint(const glm::mat4& parent, glm::vec3 at, float pitch, float roll = 0, float yaw = 0) {
    glm::mat4 m = glm::translate(parent, at);
    if (yaw != 0) m = glm::rotate(m, glm::radians(yaw), {0, 1, 0});
    if (roll != 0) m = glm::rotate(m, glm::radians(roll), {0, 0, 1});
    // A forward swing carries a limb hanging down towards +z: a negative turn about x.
    if (pitch != 0) m = glm::rotate(m, glm::radians(-pitch), {1, 0, 0});
    return m;
}

// The joint chain, shared by the drawing and the hands' frames.
glm::mat4 Pelvis(const glm::mat4& root, const FigurePose& pose) {
    // Hips: the root of the figure; the whole body tips about them. Leaning an upright part forward
    // is the opposite turn of swinging a hanging limb forward, hence the negated pitches.
    return Joint(root, {pose.bodySway, pose.hipsHeight, 0}, -pose.bodyPitch);
}
glm::mat4 Spine(const glm::mat4& pelvis, const FigurePose& pose) {
    return Joint(pelvis, {0, 0.1f, 0}, -pose.torsoPitch, 0, pose.torsoYaw);
}
glm::mat4 Shoulder(const glm::mat4& spine, const FigurePose& pose, int side) {
    const float s = side == 0 ? -1.0f : 1.0f;
    return Joint(spine, {s * 0.245f, 0.48f, 0}, pose.shoulderPitch[side], s * pose.shoulderRoll[side]);
}
glm::mat4 Elbow(const glm::mat4& shoulder, const FigurePose& pose, int side) {
    return Joint(shoulder, {0, -0.29f, 0}, pose.elbow[side]);
}
constexpr glm::vec3 kHandAt{0, -0.29f, 0.01f}; // the hand's centre in the forearm's frame

} // namespace

void FigureHands(const glm::mat4& root, const FigurePose& pose, glm::mat4 hands[2]) {
    const glm::mat4 spine = Spine(Pelvis(root, pose), pose);
    for (int side = 0; side < 2; ++side)
        hands[side] = glm::translate(Elbow(Shoulder(spine, pose, side), pose, side), kHandAt);
}

Instance MakeInstance(const glm::mat4& frame, glm::vec3 at, glm::vec3 size, Color color) {
    glm::mat4 m = glm::scale(glm::translate(frame, at), size);
    Instance i;
    const float* p = glm::value_ptr(m);
    for (int k = 0; k < 16; ++k)
        i.model[k] = p[k];
    i.color[0] = color.r;
    i.color[1] = color.g;
    i.color[2] = color.b;
    i.color[3] = color.a;
    return i;
}

void BuildFigure(const glm::mat4& root, const FigurePose& pose, const FigureLook& look, DrawLists& out,
                 FigureDetail detail) {
    if (detail == FigureDetail::Hidden) return;
    const bool full = detail == FigureDetail::Full;
    auto& boxes = out.opaque[DrawLists::Box];
    auto& spheres = out.opaque[DrawLists::Sphere];
    auto& cylinders = out.opaque[DrawLists::Cylinder];

    const bool plain = !look.anyPart;
    const bool shirt = look.shirtOn || plain, pants = look.pantsOn || plain;
    // Bare skin by the part's place on the standing figure (soles at 0), so that a temperature tint
    // covers the body from where it starts up to the head, whatever the pose.
    auto bare = [&look](float bottom, float top) {
        return look.frozen ? Color{0.75f, 0.88f, 1.0f, 1} : look.SkinBetween(bottom, top);
    };
    // With nothing on the hips a bare body wears a towel wrap.
    const Color wrap = look.gown;
    Color top = look.gownOn ? look.gown : shirt ? look.shirt : bare(1.03f, 1.53f);
    Color hips = look.gownOn ? look.gown : pants ? look.pants : look.skirtOn ? look.skirt : wrap;
    Color thigh = look.gownOn ? look.gown : pants ? look.pants : bare(0.48f, 0.89f);
    Color shin = pants ? look.pants : bare(0.06f, 0.48f);
    Color upperArm = look.gownOn ? look.gown : shirt ? look.shirt : bare(1.21f, 1.5f);
    const Color neck = bare(1.54f, 1.62f), face = bare(1.6f, 1.88f);
    const Color forearm = bare(0.94f, 1.21f), hand = bare(0.87f, 0.97f);

    glm::mat4 pelvis = Pelvis(root, pose);
    boxes.push_back(MakeInstance(pelvis, {0, 0.02f, 0}, {0.34f, 0.2f, 0.2f}, hips));
    if (look.skirtOn && !look.gownOn)
        cylinders.push_back(MakeInstance(pelvis, {0, -0.1f, 0}, {0.42f, 0.3f, 0.32f}, look.skirt));

    // Torso, head.
    glm::mat4 spine = Spine(pelvis, pose);
    boxes.push_back(MakeInstance(spine, {0, 0.26f, 0}, {0.38f, 0.5f, 0.22f}, top));
    glm::mat4 head = Joint(spine, {0, 0.6f, 0}, -pose.headPitch);
    if (full) boxes.push_back(MakeInstance(head, {0, -0.04f, 0}, {0.1f, 0.08f, 0.1f}, neck));
    spheres.push_back(MakeInstance(head, {0, 0.12f, 0}, {0.26f, 0.28f, 0.26f}, face));
    // Eyes show which way the figure faces.
    if (full) boxes.push_back(MakeInstance(head, {0, 0.15f, 0.12f}, {0.15f, 0.045f, 0.03f}, kFace));
    if (look.hatOn) {
        spheres.push_back(MakeInstance(head, {0, 0.22f, -0.01f}, {0.32f, 0.2f, 0.32f}, look.hat));
    } else if (look.hairOn || plain) {
        boxes.push_back(MakeInstance(head, {0, 0.245f, -0.02f}, {0.28f, 0.09f, 0.28f}, look.hair));
        if (full) boxes.push_back(MakeInstance(head, {0, 0.14f, -0.125f}, {0.27f, 0.16f, 0.05f}, look.hair));
        if (full && look.longHair)
            boxes.push_back(MakeInstance(head, {0, -0.02f, -0.11f}, {0.26f, 0.3f, 0.07f}, look.hair));
    }

    // Arms.
    for (int side = 0; side < 2; ++side) {
        glm::mat4 shoulder = Shoulder(spine, pose, side);
        boxes.push_back(MakeInstance(shoulder, {0, -0.14f, 0}, {0.11f, 0.3f, 0.11f}, upperArm));
        glm::mat4 elbow = Elbow(shoulder, pose, side);
        if (!full) { // from the elbow to the fingertips
            boxes.push_back(MakeInstance(elbow, {0, -0.17f, 0}, {0.09f, 0.34f, 0.09f}, forearm));
            continue;
        }
        boxes.push_back(MakeInstance(elbow, {0, -0.13f, 0}, {0.09f, 0.27f, 0.09f}, forearm));
        boxes.push_back(MakeInstance(elbow, kHandAt, {0.1f, 0.1f, 0.12f}, hand));
    }

    // Legs.
    for (int side = 0; side < 2; ++side) {
        float s = side == 0 ? -1.0f : 1.0f;
        glm::mat4 hip = Joint(pelvis, {s * 0.1f, -0.03f, 0}, pose.hipPitch[side]);
        boxes.push_back(MakeInstance(hip, {0, -0.2f, 0}, {0.15f, 0.42f, 0.15f}, thigh));
        glm::mat4 knee = Joint(hip, {0, -0.41f, 0}, -pose.knee[side]);
        if (!full) { // from the knee to the sole
            boxes.push_back(MakeInstance(knee, {0, -0.235f, 0}, {0.12f, 0.48f, 0.12f}, shin));
            continue;
        }
        boxes.push_back(MakeInstance(knee, {0, -0.2f, 0}, {0.12f, 0.42f, 0.12f}, shin));
        boxes.push_back(MakeInstance(knee, {0, -0.44f, 0.05f}, {0.12f, 0.07f, 0.24f}, kShoe));
    }

    if (look.frozen)
        out.clear[DrawLists::Box].push_back(
            MakeInstance(pelvis, {0, 0.25f, 0}, {0.8f, 1.95f, 0.55f}, look.ice));
}

} // namespace render
