#pragma once

namespace render {

/// The states a character's animator selects with its integer "State".
enum class FigureState : int {
    Idle = 0,
    Move = 1,
    ClothChange = 2,
    Shower = 3,
    Swimming = 4,
    SpaSeat = 5,
    SpaSeatBack = 6,
    KilnSeat = 7,
    Lie = 8,
    Bow = 9,
    Freeze = 10,
    Cold = 11,
    Counter = 12,
    Massage = 13,
    Bath = 14,
    Clean = 15,
    SaunaSeat = 16,
    HappyWalk = 17, // 17, 18 and 19 are happy walks
};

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

/// The pose for an animator state `time` seconds into it. Unknown states stand idle.
FigurePose PoseFor(int state, float time);

} // namespace render
