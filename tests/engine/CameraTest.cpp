/*
 * Checks the camera's projection in both directions and how the main camera is chosen. The
 * parameterized tests build a camera from a pose and a viewport rectangle, then require screen
 * rays, world points and the view and projection matrices to agree. The plain tests pin exact
 * pixels on a 1920 by 1080 screen, then cover points behind or level with the camera, the choice
 * among active cameras and scenes, and flag arithmetic. Screen points are in pixels with y growing
 * upward, and their z is the depth along the view axis.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Tangent of half a 60 degree vertical field of view. At depth 10 the visible half height is 10 *
// 0.57735 = 5.7735.
constexpr float kTan30 = 0.57735026f;

struct Pose {
    Vector3 position;
    Vector3 euler;
    Rect viewport;
};

class CameraTest : public ::testing::TestWithParam<Pose> {
  protected:
    Camera* Make(const Pose& p) {
        GameObject* o = scene.CreateObject("Camera");
        o->GetTransform().SetPosition(p.position);
        o->GetTransform().SetEulerAngles(p.euler);
        Camera* c = o->AddComponent<Camera>();
        c->SetViewportRect(p.viewport);
        return c;
    }
    Scene scene;
};

} // namespace

TEST_P(CameraTest, PointsOnAScreenRayProjectBackToTheirScreenPoint) {
    Camera* cam = Make(GetParam());
    const Rect px = cam->PixelRect();
    // The third point lies off centre by different fractions in x and y, so swapped axes or a
    // flipped sign cannot cancel out as they could at the centre.
    const Vector2 points[] = {px.Center(), px.Min(), {px.x + px.width * 0.8f, px.y + px.height * 0.3f}};
    for (Vector2 s : points) {
        Ray ray = cam->ScreenPointToRay(s);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        // Rays start on the near plane, not at the camera's position, so the origin's depth equals
        // the near distance.
        EXPECT_NEAR(cam->WorldToScreenPoint(ray.origin).z, cam->NearClipPlane(), 1e-4f);
        for (float distance : {1.0f, 25.0f}) {
            Vector3 sp = cam->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(sp.x, s.x, 0.05f);
            EXPECT_NEAR(sp.y, s.y, 0.05f);
            EXPECT_GT(sp.z, 0.0f);
        }
        // The z passed in is a depth along the view axis, not a length along the ray, so
        // projecting back must return the same 12.
        Vector3 w = cam->ScreenToWorldPoint({s.x, s.y, 12.0f});
        Vector3 back = cam->WorldToScreenPoint(w);
        EXPECT_NEAR(back.x, s.x, 0.05f);
        EXPECT_NEAR(back.z, 12.0f, 1e-3f);
    }
}

TEST_P(CameraTest, MatricesAgreeWithWorldToScreenPoint) {
    Camera* cam = Make(GetParam());
    auto v = cam->ViewMatrix();
    auto p = cam->ProjectionMatrix();
    // Multiplies a column-major matrix by a column vector: the element in row r of column c sits
    // at c * 4 + r.
    auto mul = [](const std::array<float, 16>& m, const float in[4], float out[4]) {
        for (int r = 0; r < 4; ++r)
            out[r] =
                m[0 * 4 + r] * in[0] + m[1 * 4 + r] * in[1] + m[2 * 4 + r] * in[2] + m[3 * 4 + r] * in[3];
    };
    const Transform& t = cam->GetTransform();
    const Rect px = cam->PixelRect();
    for (Vector3 local : {Vector3{0, 0, 5}, Vector3{1.5f, -0.7f, 9}, Vector3{-3, 2, 40}}) {
        Vector3 world = t.TransformPoint(local);
        float in[4] = {world.x, world.y, world.z, 1}, eye[4], clip[4];
        mul(v, in, eye);
        mul(p, eye, clip);
        Vector3 s = cam->WorldToScreenPoint(world);
        // The projection puts the view depth into clip w, which is what makes the divide below a
        // perspective divide.
        EXPECT_NEAR(clip[3], s.z, 1e-3f);
        // Maps the divided value from -1..1 onto the viewport's pixels. With x = 0 and width =
        // 1920, a value of 0 gives (0 + 1) * 0.5 * 1920 = 960.
        EXPECT_NEAR(px.x + (clip[0] / clip[3] + 1) * 0.5f * px.width, s.x, 0.05f);
        EXPECT_NEAR(px.y + (clip[1] / clip[3] + 1) * 0.5f * px.height, s.y, 0.05f);
    }
    // Clip depth spans -1 at the near plane to 1 at the far plane.
    for (auto [depth, ndc] : {std::pair{cam->NearClipPlane(), -1.0f}, std::pair{cam->FarClipPlane(), 1.0f}}) {
        Vector3 world = t.TransformPoint({0, 0, depth});
        float in[4] = {world.x, world.y, world.z, 1}, eye[4], clip[4];
        mul(v, in, eye);
        mul(p, eye, clip);
        EXPECT_NEAR(clip[2] / clip[3], ndc, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest,
                         ::testing::Values(Pose{{0, 0, 0}, {0, 0, 0}, {0, 0, 1, 1}},
                                           Pose{{4, 12, -9}, {45, 30, 0}, {0, 0, 1, 1}},
                                           Pose{{-2, 3, 1}, {10, 200, 5}, {0.25f, 0.1f, 0.5f, 0.8f}}));

TEST(Camera, ProjectsTheFieldOfViewEdgesOntoTheViewportEdges) {
    Scene scene;
    Camera* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
    ASSERT_EQ(cam->ScreenWidth(), 1920);
    ASSERT_EQ(cam->ScreenHeight(), 1080);
    const float aspect = 1920.0f / 1080.0f;
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_FLOAT_EQ(centre.x, 960);
    EXPECT_FLOAT_EQ(centre.y, 540);
    EXPECT_FLOAT_EQ(centre.z, 10);
    Vector3 top = cam->WorldToScreenPoint({0, 10 * kTan30, 10});
    EXPECT_NEAR(top.y, 1080, 0.01f);
    // The horizontal half extent is the vertical one times the aspect ratio, so this point sits on
    // the left edge, at pixel 0.
    Vector3 left = cam->WorldToScreenPoint({-10 * kTan30 * aspect, 0, 10});
    EXPECT_NEAR(left.x, 0, 0.01f);

    // Half the screen, on the right: the same point lands in the middle of that half.
    cam->SetViewportRect({0.5f, 0, 0.5f, 1});
    // The viewport starts at 0.5 * 1920 = 960 and is 960 wide, so its middle is 960 + 480 = 1440.
    EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({0, 0, 10}).x, 1440);
    // A new screen size takes effect on the next projection: the height is now 1920, so the middle
    // row is 960.
    cam->SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({0, 0, 10}).y, 960);
}

TEST(Camera, PointsBehindMirrorAndPointsInTheCameraPlaneStayOnTheirSide) {
    Scene scene;
    Camera* cam = scene.CreateObject("Camera")->AddComponent<Camera>();
    EXPECT_LT(cam->WorldToScreenPoint({2, 1, -10}).x, 960); // the usual perspective mirror
    // Depth is exactly 0 here, where a plain perspective divide would give infinity. The result
    // must stay finite, lie off screen on the point's own side (right and below), and still report
    // z as 0.
    Vector3 inPlane = cam->WorldToScreenPoint({2, -1, 0});
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
    EXPECT_GT(inPlane.x, 1920);
    EXPECT_LT(inPlane.y, 0);
    EXPECT_EQ(inPlane.z, 0);
}

TEST(Camera, MainPrefersTheFlaggedActiveCameraElseTheFirstActive) {
    Scene scene;
    EXPECT_EQ(Camera::Main(), nullptr);
    GameObject* tmpl = scene.CreateTemplate("TemplateCamera");
    // The template carries the main flag but is not live in the scene, so the expectations below
    // must pass over it.
    tmpl->AddComponent<Camera>()->SetMain(true);
    Camera* ui = scene.CreateObject("UICamera")->AddComponent<Camera>();
    Camera* game = scene.CreateObject("GameCamera")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), ui);
    game->SetMain(true);
    EXPECT_EQ(Camera::Main(), game);
    // The flag alone is not enough: an inactive flagged camera gives way to the first active one.
    game->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), ui);
    ui->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);

    // A clone of a flagged template is a live camera.
    GameObject* copy = scene.Instantiate(*tmpl);
    EXPECT_EQ(Camera::Main(), copy->GetComponent<Camera>());
}

TEST(Camera, MainIgnoresCamerasOfOtherScenes) {
    Scene first;
    first.CreateObject("Camera")->AddComponent<Camera>()->SetMain(true);
    {
        Scene second; // current now
        EXPECT_EQ(Camera::Main(), nullptr);
        Camera* c = second.CreateObject("Camera")->AddComponent<Camera>();
        EXPECT_EQ(Camera::Main(), c);
    }
    // The inner scene has been destroyed, so the lookup works on the first scene again and finds
    // its camera.
    EXPECT_NE(Camera::Main(), nullptr);
}

TEST(Camera, DepthFlagIsSetAndClearedWithoutTouchingOtherFlags) {
    DepthTextureMode m = DepthTextureMode::MotionVectors;
    m = m | DepthTextureMode::Depth;
    EXPECT_TRUE(HasFlag(m, DepthTextureMode::Depth));
    EXPECT_TRUE(HasFlag(m, DepthTextureMode::MotionVectors));
    m = m & ~DepthTextureMode::Depth;
    EXPECT_EQ(m, DepthTextureMode::MotionVectors);
}
