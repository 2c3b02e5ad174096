// The jointed figure: each animator state gives a pose that reads as what the character is doing.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/mat4x4.hpp>

#include "render/FigureBuilder.h"
#include "render/FigurePose.h"

#include "game/core/GameEnums.h"

using namespace render;

namespace {

struct Points {
    glm::vec3 pelvis, head, hand[2], foot[2];
};

// The builder adds the pelvis as its first box and the head as its first sphere; with the plain look
// (short hair of two boxes) the hands are the ninth and twelfth boxes, the shoes the fifteenth and
// eighteenth.
Points Build(int state, float time) {
    DrawLists lists;
    BuildFigure(glm::mat4(1.0f), PoseFor(state, time), FigureLook{}, lists);
    auto at = [](const Instance& i) { return glm::vec3(i.model[12], i.model[13], i.model[14]); };
    const auto& boxes = lists.opaque[DrawLists::Box];
    return {at(boxes.at(0)),
            at(lists.opaque[DrawLists::Sphere].at(0)),
            {at(boxes.at(8)), at(boxes.at(11))},
            {at(boxes.at(14)), at(boxes.at(17))}};
}

} // namespace

TEST(FigurePose, StandingLyingSittingAndBowingPutTheHeadWhereTheyShould) {
    Points idle = Build(static_cast<int>(HumanState::Idle), 0.3f);
    EXPECT_NEAR(idle.head.y, 1.7f, 0.12f);
    EXPECT_NEAR(idle.head.z, idle.pelvis.z, 0.02f);

    // Lying face down along the way the character faces: head and hips at one height, head ahead.
    Points lie = Build(static_cast<int>(HumanState::Lie), 0.3f);
    EXPECT_LT(std::abs(lie.head.y - lie.pelvis.y), 0.15f);
    EXPECT_LT(lie.head.y, 0.4f);
    EXPECT_GT(lie.head.z - lie.pelvis.z, 0.6f);

    for (HumanState seat : {HumanState::SpaSeat01, HumanState::GamaSeat, HumanState::SaunaSeat}) {
        Points sit = Build(static_cast<int>(seat), 0.3f);
        EXPECT_LT(sit.pelvis.y, idle.pelvis.y - 0.3f) << static_cast<int>(seat);
        EXPECT_GT(sit.head.y, sit.pelvis.y + 0.5f) << static_cast<int>(seat);
    }

    // A bow leans forward (+z), it does not lean back.
    Points bow = Build(static_cast<int>(HumanState::Bow), 1.0f);
    EXPECT_GT(bow.head.z, idle.head.z + 0.3f);
    EXPECT_LT(bow.head.y, idle.head.y - 0.1f);
}

TEST(FigurePose, WalksSwingTheLegsInTurnAndOtherStatesHoldThem) {
    for (int state : {1, 17, 18, 19}) {
        // Half a stride apart the legs have swapped: left forward, then right forward.
        FigurePose a = PoseFor(state, 0.07f), b = PoseFor(state, 0.07f + 1.0f / (state == 1 ? 3.2f : 3.6f));
        EXPECT_LT(a.hipPitch[0] * a.hipPitch[1], 0.0f) << state;
        EXPECT_LT(a.hipPitch[0] * b.hipPitch[0], 0.0f) << state;
    }
    for (int state : {0, 10, 12}) {
        FigurePose a = PoseFor(state, 0.1f), b = PoseFor(state, 0.4f);
        EXPECT_FLOAT_EQ(a.hipPitch[0], b.hipPitch[0]) << state;
        EXPECT_FLOAT_EQ(a.hipPitch[0], 0.0f) << state;
    }
    // Frozen stands stock still; an unknown state stands idle.
    FigurePose f1 = PoseFor(10, 0.1f), f2 = PoseFor(10, 0.9f);
    EXPECT_FLOAT_EQ(f1.shoulderPitch[0], f2.shoulderPitch[0]);
    FigurePose unknown = PoseFor(99, 0.4f), idle = PoseFor(0, 0.4f);
    EXPECT_FLOAT_EQ(unknown.hipsHeight, idle.hipsHeight);
    EXPECT_FLOAT_EQ(unknown.shoulderPitch[1], idle.shoulderPitch[1]);
}

TEST(FigurePose, AWalkKeepsItsFeetOnTheFloorAndTheLegBehindTrails) {
    // The happy walks hop and skip, so only their feet's floor is checked.
    for (int state : {1, 17, 18, 19}) {
        for (int k = 0; k < 40; ++k) {
            const float t = 0.025f * static_cast<float>(k);
            Points p = Build(state, t);
            for (int side = 0; side < 2; ++side) {
                const glm::vec3 f = p.foot[side];
                EXPECT_GT(f.y, 0.0f) << state << " " << t; // not through the floor
                if (state != 1) continue;
                EXPECT_LT(f.y, 0.22f) << t;
                if (f.z < p.pelvis.z - 0.15f) { // the leg behind trails: no kick up
                    EXPECT_LT(f.y, 0.17f) << t;
                }
            }
        }
    }
}

TEST(FigurePose, CustomerAndWorkPosesShowWhatTheHandsDo) {
    const auto state = [](HumanState s) { return static_cast<int>(s); };
    Points idle = Build(state(HumanState::Idle), 0.3f);
    EXPECT_LT(idle.hand[0].y, 1.0f); // hanging at the sides
    EXPECT_LT(idle.hand[1].y, 1.0f);

    // Changing clothes: both hands over the head, pulling a shirt on and off.
    for (float t : {0.1f, 0.5f}) {
        Points change = Build(state(HumanState::ClothChange), t);
        EXPECT_GT(change.hand[0].y, change.head.y) << t;
        EXPECT_GT(change.hand[1].y, change.head.y) << t;
    }
    // Serving at the counter: both hands in front at the height of a till.
    Points counter = Build(state(HumanState::Counter), 0.3f);
    for (const glm::vec3& h : counter.hand) {
        EXPECT_GT(h.z, counter.pelvis.z + 0.2f);
        EXPECT_GT(h.y, 0.9f);
        EXPECT_LT(h.y, 1.4f);
    }
    // Scrubbing a dirty spot: bent forward, hands low in front, swinging from side to side.
    Points a = Build(state(HumanState::Clean), 0.1f), b = Build(state(HumanState::Clean), 0.7f);
    EXPECT_GT(a.head.z, idle.head.z + 0.2f);
    EXPECT_GT(a.hand[0].z, a.pelvis.z + 0.2f);
    EXPECT_GT(std::abs(a.hand[0].x - b.hand[0].x), 0.1f);

    // The three happy walks look different: springy arms out, a skip that hops higher, a wave.
    float hop1 = 0, hop2 = 0;
    for (int k = 0; k < 20; ++k) {
        float t = 0.05f * static_cast<float>(k);
        hop1 = std::max(hop1, Build(state(HumanState::HappyWalk01), t).pelvis.y);
        hop2 = std::max(hop2, Build(state(HumanState::HappyWalk02), t).pelvis.y);
    }
    EXPECT_GT(hop2, hop1 + 0.03f);
    Points wave = Build(state(HumanState::HappyWalk03), 0.3f);
    EXPECT_GT(wave.hand[1].y, wave.head.y);
    EXPECT_LT(wave.hand[0].y, 1.1f);
    Points springy = Build(state(HumanState::HappyWalk01), 0.3f);
    EXPECT_LT(springy.hand[1].y, springy.head.y);
}

TEST(FigurePose, PartNamesPickWhatTheFigureWears) {
    const std::pair<const char*, FigurePart> cases[] = {
        {"m_skin", FigurePart::Skin},       {"Body", FigurePart::Skin},
        {"Shirt01", FigurePart::Shirt},     {"StaffUniform", FigurePart::Shirt},
        {"Pants", FigurePart::Pants},       {"Skirt", FigurePart::Skirt},
        {"TowelGown", FigurePart::Gown},    {"TowelHat", FigurePart::Hat},
        {"ManHair_2", FigurePart::Hair},    {"GirlHair_1", FigurePart::LongHair},
        {"LongHair", FigurePart::LongHair}, {"Freeze", FigurePart::Freeze},
        {"Chest", FigurePart::None},        {"Bubble", FigurePart::None},
    };
    for (auto [name, part] : cases)
        EXPECT_EQ(FigurePartForName(name), part) << name;
}

#endif
