// The opaque shapes go to the GPU figures first, nearest first, and without what is off screen.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "render/FigureBuilder.h"
#include "render/VisibleShapes.h"

using namespace render;

namespace {

// From (0, 10, 10) down at the origin, as the game's camera looks at the floor.
struct View {
    glm::vec3 eye{0, 10, 10};
    glm::vec3 forward = glm::normalize(glm::vec3(0, -10, -10));
    ViewFrustum frustum{glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
                        glm::lookAt(glm::vec3(0, 10, 10), glm::vec3(0), glm::vec3(0, 1, 0))};
};

// A unit shape at `at`, told apart by its red.
Instance At(glm::vec3 at, float tag) {
    return MakeInstance(glm::translate(glm::mat4(1.0f), at), {}, {1, 1, 1}, {tag, 0, 0, 1});
}

std::vector<float> Tags(const VisibleShapes& v) {
    std::vector<float> tags;
    for (const Instance& i : v.Instances())
        tags.push_back(i.color[0]);
    return tags;
}

// The scene's own shapes, three figures (hips first, then a part, and a sphere for a head), then a
// shape held in a hand, which is the scene's again.
DrawLists Scene() {
    DrawLists lists;
    auto& boxes = lists.opaque[DrawLists::Box];
    auto& spheres = lists.opaque[DrawLists::Sphere];
    boxes.push_back(At({0, 0, 0}, 1));  // a floor
    boxes.push_back(At({0, 0, 40}, 2)); // behind the camera
    boxes.push_back(At({2, 0, 0}, 3));  // a counter on the floor
    lists.MarkFigure();                 // far, and its second part off screen
    boxes.push_back(At({0, 0, -6}, 10));
    boxes.push_back(At({0, 0, 40}, 11));
    spheres.push_back(At({0, 1, -6}, 12));
    lists.MarkFigure(); // near, its part behind its hips: the figure keeps its order
    boxes.push_back(At({0, 5, 5}, 20));
    boxes.push_back(At({0, 0, -6}, 21));
    lists.MarkFigure(); // between them
    boxes.push_back(At({0, 0, 4}, 30));
    spheres.push_back(At({0, 1, 4}, 31));
    lists.MarkFigure();
    boxes.push_back(At({1, 0, 1}, 4)); // a mop
    return lists;
}

} // namespace

TEST(VisibleShapes, DrawsTheFiguresNearestFirstThenTheSceneInItsOrderWithoutWhatIsOffScreen) {
    const View view;
    const DrawLists lists = Scene();
    VisibleShapes visible;
    visible.SortFigures(lists, view.eye, view.forward);
    visible.GatherOpaque(lists, DrawLists::Box, view.frustum);
    EXPECT_EQ(Tags(visible), (std::vector<float>{20, 21, 30, 10, 1, 3, 4}));
    visible.GatherOpaque(lists, DrawLists::Sphere, view.frustum);
    EXPECT_EQ(Tags(visible), (std::vector<float>{31, 12}));

    // Without figures a list keeps its order; see-through lists always do.
    DrawLists plain;
    plain.opaque[DrawLists::Box] = {At({0, 0, -6}, 1), At({0, 0, 40}, 2), At({0, 5, 5}, 3)};
    visible.SortFigures(plain, view.eye, view.forward);
    visible.GatherOpaque(plain, DrawLists::Box, view.frustum);
    EXPECT_EQ(Tags(visible), (std::vector<float>{1, 3}));
    visible.Gather(lists.opaque[DrawLists::Box], view.frustum);
    EXPECT_EQ(Tags(visible), (std::vector<float>{1, 3, 10, 20, 21, 30, 4}));
}

TEST(VisibleShapes, SplitsOffWhatShowsOnlyAFewPixelsAcross) {
    // 600 pixels per metre at one metre: a ball of 0.28 m is 16.8 px across at 10 m.
    ViewSetup view;
    view.view = glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    view.focalPixels = 600;
    struct Case {
        const char* what;
        glm::vec3 at, size;
        bool small;
    };
    const Case cases[] = {
        {"near", {0, 0, -10}, {0.28f, 0.28f, 0.28f}, false},
        {"far", {0, 0, -11}, {0.28f, 0.28f, 0.28f}, true},
        {"far but long one way", {0, 0, -11}, {0.1f, 0.5f, 0.1f}, false},
        {"off to the side, at the same depth", {5, 0, -11}, {0.28f, 0.28f, 0.28f}, true},
        {"behind the eye", {0, 0, 2}, {0.28f, 0.28f, 0.28f}, false},
    };
    const ViewFrustum everything(glm::mat4(0.0f)); // sees all: every plane is 0 >= 0
    std::vector<Instance> list;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        list.push_back(MakeInstance(glm::translate(glm::mat4(1.0f), cases[k].at), {}, cases[k].size,
                                    {static_cast<float>(k), 0, 0, 1}));
    VisibleShapes visible;
    visible.Gather(list, everything);
    std::vector<Instance> small;
    visible.SplitSmall(view, 16, small);
    std::vector<float> expectSmall, expectKept;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        (cases[k].small ? expectSmall : expectKept).push_back(static_cast<float>(k));
    EXPECT_EQ(Tags(visible), expectKept);
    std::vector<float> smallTags;
    for (const Instance& i : small)
        smallTags.push_back(i.color[0]);
    EXPECT_EQ(smallTags, expectSmall);
}

#endif
