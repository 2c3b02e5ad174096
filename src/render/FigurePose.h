#pragma once

namespace render {

/// Joint angles of the jointed figure, in degrees; index 0 is the left side, 1 the right.
/// A positive pitch swings a limb forward (the way the figure faces); a positive knee or elbow bends it.
struct FigurePose {
    float hipsHeight = 0.92f; ///< metres above the character's origin
    float bodyPitch = 0;      ///< the whole body tips forward about the hips (90: lying face down)
    float bodySway = 0;       ///< metres sideways (a shiver)
    float torsoPitch = 0;     ///< the upper body leans forward at the waist
    float torsoYaw = 0;       ///< the upper body turns (a scrub, a mop)
    float headPitch = 0;
    float hipPitch[2] = {0, 0};
    float knee[2] = {0, 0};
    float shoulderPitch[2] = {0, 0};
    float shoulderRoll[2] = {0, 0}; ///< the arm lifts out sideways
    float elbow[2] = {0, 0};
};

/// Standing hips height of the figure in metres.
inline constexpr float kFigureHipsHeight = 0.92f;
/// Height of the standing figure from its soles to the top of its head, in metres.
inline constexpr float kFigureHeight = 1.88f;

/// The pose for an animator state (a HumanState number) `time` seconds into it. Unknown states stand idle.
FigurePose PoseFor(int state, float time);

} // namespace render
