// Culling what is off screen: a shape is left out only when no part of it can show.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "render/FigureBuilder.h"
#include "render/ViewFrustum.h"

using namespace render;

namespace {

// From the origin along -z, 60 degrees high at 16:9, from 0.3 m to 100 m. Ten metres out the view is
// 5.77 m high and 10.26 m wide to each side of its centre.
glm::mat4 ViewProjection() {
    return glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 100.0f) *
           glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
}

} // namespace

TEST(ViewFrustum, KeepsABoxThatReachesIntoTheViewAndDropsOneWhollyOutside) {
    struct Case {
        const char* what;
        glm::vec3 at, size;
        float turnAboutZ; // degrees
        bool seen;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, {1, 1, 1}, 0, true},
        {"behind the eye", {0, 0, 5}, {1, 1, 1}, 0, false},
        {"past the far plane", {0, 0, -150}, {1, 1, 1}, 0, false},
        {"just right of the edge", {12, 0, -10}, {1, 1, 1}, 0, false},
        {"across the right edge", {10.5f, 0, -10}, {1, 1, 1}, 0, true},
        {"centre outside, side inside", {13, 0, -10}, {6, 1, 1}, 0, true},
        {"above the top edge", {0, 9, -10}, {10, 1, 1}, 0, false},
        {"turned to reach down into it", {0, 9, -10}, {10, 1, 1}, 90, true},
        {"left of the edge", {-12, 0, -10}, {1, 1, 1}, 0, false},
        {"below the bottom edge", {0, -7, -10}, {1, 1, 1}, 0, false},
    };
    const ViewFrustum frustum(ViewProjection());
    for (const Case& c : cases) {
        const glm::mat4 frame =
            glm::rotate(glm::translate(glm::mat4(1.0f), c.at), glm::radians(c.turnAboutZ), {0, 0, 1});
        const Instance box = MakeInstance(frame, {}, c.size, {1, 1, 1, 1});
        EXPECT_EQ(frustum.SeesUnitBox(box.model), c.seen) << c.what;
    }
}

TEST(ViewFrustum, KeepsABallThatTouchesTheView) {
    struct Case {
        const char* what;
        glm::vec3 centre;
        float radius;
        bool seen;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -10}, 0.1f, true},
        {"right of the edge", {11.5f, 0, -10}, 0.5f, false},
        {"right of the edge, large enough to reach in", {11.5f, 0, -10}, 1.5f, true},
        {"above the top edge", {0, 6.8f, -10}, 0.5f, false},
        {"behind the eye", {0, 0, 1}, 0.5f, false},
    };
    const ViewFrustum frustum(ViewProjection());
    for (const Case& c : cases)
        EXPECT_EQ(frustum.SeesBall(c.centre, c.radius), c.seen) << c.what;
}

#endif
