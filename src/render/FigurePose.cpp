#include "render/FigurePose.h"

#include <cmath>
#include <numbers>

#include "game/core/GameEnums.h"

namespace render {

namespace {

float Wave(float time, float perSecond, float phase = 0) {
    return std::sin(2 * std::numbers::pi_v<float> * (time * perSecond + phase));
}

void Walk(FigurePose& p, float time, float stepsPerSecond, float swing) {
    // One stride is two steps. A leg bends its knee while it swings forward and plants it nearly
    // straight, so the leg behind trails instead of kicking out.
    const float phase = time * stepsPerSecond * 0.5f;
    const float w = Wave(phase, 1.0f), forward = Wave(phase, 1.0f, 0.25f); // forward: the swing's speed
    p.hipPitch[0] = swing * w;
    p.hipPitch[1] = -swing * w;
    p.knee[0] = 5 + 1.4f * swing * std::fmax(0.0f, forward);
    p.knee[1] = 5 + 1.4f * swing * std::fmax(0.0f, -forward);
    p.shoulderPitch[0] = -swing * 0.8f * w;
    p.shoulderPitch[1] = swing * 0.8f * w;
    p.elbow[0] = p.elbow[1] = 20;
    // The hips sink as the legs spread, so the planted feet stay on the floor.
    p.hipsHeight = kFigureHipsHeight - 0.065f * std::fabs(w) * swing / 26.0f;
}

void Sit(FigurePose& p, float seatHeight) {
    p.hipsHeight = seatHeight;
    p.hipPitch[0] = p.hipPitch[1] = 90;
    p.knee[0] = p.knee[1] = 90;
    p.shoulderPitch[0] = p.shoulderPitch[1] = 20;
    p.elbow[0] = p.elbow[1] = 30;
}

} // namespace

FigurePose PoseFor(int state, float time) {
    FigurePose p;
    // A slow breath for every pose that does not move on its own.
    float breath = Wave(time, 0.35f);
    p.shoulderPitch[0] = p.shoulderPitch[1] = 3 * breath;
    p.shoulderRoll[0] = p.shoulderRoll[1] = 6;
    p.elbow[0] = p.elbow[1] = 8;

    switch (static_cast<HumanState>(state)) {
    case HumanState::Idle:
        break;
    case HumanState::Move:
        Walk(p, time, 3.2f, 26);
        break;
    case HumanState::ClothChange: // arms overhead, pulling clothes on and off
        p.shoulderPitch[0] = 160 + 15 * Wave(time, 1.2f);
        p.shoulderPitch[1] = 160 - 15 * Wave(time, 1.2f);
        p.elbow[0] = p.elbow[1] = 40;
        break;
    case HumanState::Shower: // hands washing the head
        p.shoulderPitch[0] = p.shoulderPitch[1] = 150;
        p.shoulderRoll[0] = p.shoulderRoll[1] = 25;
        p.elbow[0] = 110 + 15 * Wave(time, 2.0f);
        p.elbow[1] = 110 - 15 * Wave(time, 2.0f);
        p.headPitch = 15;
        break;
    case HumanState::Swimming: // chest deep, arms stroking
        p.hipsHeight = 0.35f;
        p.torsoPitch = 25;
        p.shoulderPitch[0] = 90 + 70 * Wave(time, 0.8f);
        p.shoulderPitch[1] = 90 - 70 * Wave(time, 0.8f);
        p.hipPitch[0] = 15 * Wave(time, 1.5f);
        p.hipPitch[1] = -15 * Wave(time, 1.5f);
        break;
    case HumanState::SpaSeat01:
        Sit(p, 0.42f);
        break;
    case HumanState::SpaSeat02:
        Sit(p, 0.42f);
        p.torsoPitch = -20;
        p.shoulderRoll[0] = p.shoulderRoll[1] = 50;
        break;
    case HumanState::GamaSeat: // knees hugged
        Sit(p, 0.3f);
        p.hipPitch[0] = p.hipPitch[1] = 125;
        p.knee[0] = p.knee[1] = 140;
        p.torsoPitch = 25;
        p.shoulderPitch[0] = p.shoulderPitch[1] = 70;
        p.elbow[0] = p.elbow[1] = 60;
        break;
    case HumanState::Lie: // face down on a bed, arms along the body
        p.hipsHeight = 0.14f;
        p.bodyPitch = 90;
        p.shoulderPitch[0] = p.shoulderPitch[1] = 0;
        p.shoulderRoll[0] = p.shoulderRoll[1] = 10;
        p.elbow[0] = p.elbow[1] = 0;
        p.headPitch = -10;
        break;
    case HumanState::Bow: {
        float t = 0.5f - 0.5f * std::cos(std::fmin(time / 0.6f, 1.0f) * std::numbers::pi_v<float>);
        p.torsoPitch = 50 * t;
        p.headPitch = 10 * t;
        p.shoulderPitch[0] = p.shoulderPitch[1] = 10;
        break;
    }
    case HumanState::Freeze: // stiff, arms out, no breath
        p.shoulderPitch[0] = p.shoulderPitch[1] = 10;
        p.shoulderRoll[0] = p.shoulderRoll[1] = 35;
        p.elbow[0] = p.elbow[1] = 0;
        break;
    case HumanState::Cold: // arms crossed, shivering
        p.bodySway = 0.015f * Wave(time, 9.0f);
        p.shoulderPitch[0] = p.shoulderPitch[1] = 45;
        p.shoulderRoll[0] = p.shoulderRoll[1] = -15;
        p.elbow[0] = p.elbow[1] = 110;
        p.headPitch = 15;
        break;
    case HumanState::Counter: // hands on the till
        p.shoulderPitch[0] = 35 + 6 * Wave(time, 2.5f);
        p.shoulderPitch[1] = 35 - 6 * Wave(time, 2.5f);
        p.elbow[0] = p.elbow[1] = 40;
        p.headPitch = 15;
        break;
    case HumanState::Massage: // pressing down on a back
        p.torsoPitch = 30 + 8 * Wave(time, 1.5f);
        p.shoulderPitch[0] = p.shoulderPitch[1] = 75;
        p.elbow[0] = p.elbow[1] = 15;
        break;
    case HumanState::Bath: // scrubbing, hands in turn
        p.torsoPitch = 25;
        p.shoulderPitch[0] = 60 + 20 * Wave(time, 2.0f);
        p.shoulderPitch[1] = 60 - 20 * Wave(time, 2.0f);
        p.elbow[0] = p.elbow[1] = 30;
        break;
    case HumanState::Clean: // mopping side to side
        p.torsoPitch = 28;
        p.torsoYaw = 25 * Wave(time, 0.8f);
        p.shoulderPitch[0] = p.shoulderPitch[1] = 30;
        p.elbow[0] = p.elbow[1] = 10;
        break;
    case HumanState::SaunaSeat:
        Sit(p, 0.45f);
        p.torsoPitch = 15;
        p.shoulderPitch[1] = 140;
        p.elbow[1] = 100 + 10 * Wave(time, 0.7f); // wiping the brow
        break;
    case HumanState::HappyWalk01: // springy steps, arms high
        Walk(p, time, 3.6f, 30);
        p.hipsHeight += 0.05f * std::fabs(Wave(time, 1.8f));
        p.shoulderRoll[0] = p.shoulderRoll[1] = 35;
        p.headPitch = -10;
        break;
    case HumanState::HappyWalk02: // skipping: a hop on every step, both arms swinging up together
        Walk(p, time, 3.6f, 30);
        p.hipsHeight += 0.15f * std::fabs(Wave(time, 1.8f));
        p.shoulderPitch[0] = p.shoulderPitch[1] = 70 + 50 * Wave(time, 1.8f);
        p.elbow[0] = p.elbow[1] = 30;
        p.headPitch = -15;
        break;
    case HumanState::HappyWalk03: // strolling and waving one hand overhead
        Walk(p, time, 3.6f, 26);
        p.shoulderPitch[1] = 165;
        p.shoulderRoll[1] = 20 + 20 * Wave(time, 2.0f);
        p.elbow[1] = 25;
        p.torsoYaw = 8 * Wave(time, 1.8f);
        p.headPitch = -10;
        break;
    default:
        break;
    }
    return p;
}

} // namespace render
