// The jointed figure: each animator state gives a pose that reads as what the character is doing.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>

#include <glm/mat4x4.hpp>

#include "render/FigureBuilder.h"
#include "render/FigurePose.h"

#include "game/core/GameEnums.h"

using namespace render;

namespace {

struct Points {
    glm::vec3 pelvis, head;
};

// The builder adds the pelvis as its first box and the head as its first sphere.
Points Build(int state, float time) {
    DrawLists lists;
    BuildFigure(glm::mat4(1.0f), PoseFor(state, time), FigureLook{}, lists);
    auto at = [](const Instance& i) { return glm::vec3(i.model[12], i.model[13], i.model[14]); };
    return {at(lists.opaque[DrawLists::Box].at(0)), at(lists.opaque[DrawLists::Sphere].at(0))};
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
