// Which figures a frame builds, and how finely: by where they stand in the view and how tall they show.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "game/core/GameEnums.h"
#include "render/FigureBuilder.h"
#include "render/FigureDetail.h"
#include "render/FigurePose.h"

using namespace render;

namespace {

// From 1 m up, looking along -z, 60 degrees high at 1280x720: a standing figure 20 m ahead shows
// about 59 pixels tall, one 30 m ahead about 39. At 20 m the view reaches 20.5 m to each side.
ViewSetup View() {
    ViewSetup v;
    v.eye = {0, 1, 0};
    v.view = glm::lookAt(v.eye, v.eye + glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    v.projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 200.0f);
    v.viewport[2] = 1280;
    v.viewport[3] = 720;
    v.focalPixels = v.projection[1][1] * 360.0f;
    return v;
}

glm::mat4 StandingAt(glm::vec3 feet, float scale = 1, float turnDegrees = 0) {
    return glm::scale(
        glm::rotate(glm::translate(glm::mat4(1.0f), feet), glm::radians(turnDegrees), {0, 1, 0}),
        glm::vec3(scale));
}

// Every corner of every part of `lists` (unit boxes placed by their models).
template <class Visit> void Corners(const DrawLists& lists, Visit visit) {
    for (const auto* group : {&lists.opaque, &lists.clear})
        for (const auto& list : *group)
            for (const Instance& i : list)
                for (int c = 0; c < 8; ++c) {
                    const glm::mat4 m = glm::make_mat4(i.model);
                    const glm::vec4 p(c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f, 1);
                    visit(glm::vec3(m * p));
                }
}

FigureLook Dressed(bool longHair, bool frozen) {
    FigureLook look;
    look.anyPart = look.shirtOn = look.pantsOn = look.hairOn = true;
    look.longHair = longHair;
    look.frozen = frozen;
    return look;
}

} // namespace

TEST(FigureDetail, OffScreenFiguresAreHiddenSmallOnesCoarseTheRestFull) {
    struct Case {
        const char* what;
        glm::vec3 feet;
        float scale;
        FigureDetail detail;
    };
    const Case cases[] = {
        {"near, ahead", {0, 0, -12}, 1, FigureDetail::Full},
        {"20 m ahead, 59 px", {0, 0, -20}, 1, FigureDetail::Full},
        {"30 m ahead, 39 px", {0, 0, -30}, 1, FigureDetail::Coarse},
        {"far, but twice the size", {0, 0, -30}, 2, FigureDetail::Full},
        {"far away", {0, 0, -120}, 1, FigureDetail::Coarse},
        {"behind the eye", {0, 0, 4}, 1, FigureDetail::Hidden},
        {"beyond the far plane", {0, 0, -250}, 1, FigureDetail::Hidden},
        {"well right of the view", {30, 0, -20}, 1, FigureDetail::Hidden},
        // The middle is off screen, but an arm or a lying body can reach in.
        {"just right of the edge", {21.5f, 0, -20}, 1, FigureDetail::Full},
        {"below the bottom edge", {0, -10, -12}, 1, FigureDetail::Hidden},
    };
    const ViewSetup view = View();
    const ViewFrustum frustum(view.ViewProjection());
    for (const Case& c : cases)
        EXPECT_EQ(ChooseFigureDetail(StandingAt(c.feet, c.scale), view, frustum), c.detail) << c.what;
}

TEST(FigureDetail, EveryPoseFitsTheBallThatDecidesWhetherItShows) {
    // A figure is left out when this ball is off screen: no part of any pose may stick out of it.
    const glm::mat4 root = StandingAt({3, 0, -5}, 1.5f, 40);
    const glm::vec3 centre(root * glm::vec4(0, kFigureBallHeight, 0, 1));
    float farthest = 0;
    for (int state = 0; state <= static_cast<int>(HumanState::HappyWalk03); ++state)
        for (float t : {0.0f, 0.2f, 0.45f, 0.7f, 1.3f}) {
            DrawLists lists;
            BuildFigure(root, PoseFor(state, t), Dressed(true, true), lists);
            Corners(lists, [&](glm::vec3 p) { farthest = std::max(farthest, glm::length(p - centre)); });
        }
    EXPECT_GT(farthest, 0.5f * 1.5f * kFigureHeight); // the poses were built
    EXPECT_LE(farthest, kFigureBallRadius * 1.5f);
}

TEST(FigureDetail, TheCoarseFigureHasFewerPartsOverTheSameReach) {
    for (bool longHair : {false, true}) {
        const glm::mat4 root = StandingAt({1, 0, 2}, 1, 30);
        const FigurePose pose = PoseFor(1, 0.3f); // mid-stride, arms swinging
        DrawLists full, coarse, none;
        BuildFigure(root, pose, Dressed(longHair, false), full, FigureDetail::Full);
        BuildFigure(root, pose, Dressed(longHair, false), coarse, FigureDetail::Coarse);
        BuildFigure(root, pose, Dressed(longHair, false), none, FigureDetail::Hidden);
        EXPECT_EQ(none.Count(), 0u);
        const auto& fullBoxes = full.opaque[DrawLists::Box];
        const auto& coarseBoxes = coarse.opaque[DrawLists::Box];
        EXPECT_EQ(coarseBoxes.size(), 11u) << longHair;
        EXPECT_LE(coarseBoxes.size() * 3, fullBoxes.size() * 2) << longHair;
        EXPECT_EQ(coarse.opaque[DrawLists::Sphere].size(), full.opaque[DrawLists::Sphere].size());
        // Both start with the same hips (the figures' order goes by them).
        EXPECT_TRUE(std::equal(fullBoxes[0].model, fullBoxes[0].model + 16, coarseBoxes[0].model));
        // From the soles to the top of the head and from fingertip to fingertip, within a couple of cm.
        glm::vec3 low[2] = {glm::vec3(1e9f), glm::vec3(1e9f)}, high[2] = {glm::vec3(-1e9f), glm::vec3(-1e9f)};
        int k = 0;
        for (const DrawLists* lists : {&full, &coarse}) {
            Corners(*lists, [&](glm::vec3 p) {
                low[k] = glm::min(low[k], p);
                high[k] = glm::max(high[k], p);
            });
            ++k;
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(low[1][axis], low[0][axis], 0.03f) << longHair << " axis " << axis;
            EXPECT_NEAR(high[1][axis], high[0][axis], 0.03f) << longHair << " axis " << axis;
        }
    }
}

#endif
