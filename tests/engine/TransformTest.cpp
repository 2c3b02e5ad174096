#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
} // namespace

TEST(Transform, WorldAndLocalPosesThroughTheHierarchy) {
    Scene scene;
    Transform& parent = scene.CreateObject("parent")->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 90, 0}); // +z turns to +x
    parent.SetLocalScale({2, 2, 2});
    Transform& child = scene.CreateObject("child", &parent)->GetTransform();
    child.SetLocalPosition({0, 0, 1});
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});

    // Setting the world pose writes the matching local pose.
    child.SetPosition({10, 4, 0});
    ExpectNear(child.LocalPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPose) {
    Scene scene;
    Transform& a = scene.CreateObject("a")->GetTransform();
    Transform& b = scene.CreateObject("b")->GetTransform();
    a.SetPosition({1, 2, 3});
    b.SetPosition({-5, 0, 5});
    b.SetEulerAngles({0, 180, 0});
    Transform& t = scene.CreateObject("t", &a)->GetTransform();
    t.SetLocalPosition({0, 0, 2});
    Vector3 world = t.Position();
    Quaternion rot = t.Rotation();

    t.SetParent(&b, true);
    ExpectNear(t.Position(), world);
    EXPECT_LT(Quaternion::Angle(t.Rotation(), rot), 0.01f);
    EXPECT_EQ(a.ChildCount(), 0u);
    ASSERT_EQ(b.ChildCount(), 1u);

    // Without keeping the world pose the local pose stays: under `a` the same local offset lands
    // elsewhere in the world.
    Vector3 local = t.LocalPosition();
    t.SetParent(&a, false);
    ExpectNear(t.LocalPosition(), local);
    ExpectNear(t.Position(), a.TransformPoint(local));
    Vector3 underA = t.Position();
    t.SetParent(nullptr, true);
    ExpectNear(t.Position(), underA);
    ExpectNear(t.LocalPosition(), underA);
}

TEST(Transform, EulerAnglesLookAtAndFind) {
    struct Case {
        Vector3 euler;
    } cases[] = {{{0, 0, 0}}, {{30, 45, 0}}, {{0, 270, 10}}, {{80, 10, 350}}};
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << c.euler.x << " " << c.euler.y << " " << c.euler.z;
    }
    // Yaw turns about the world's up axis: 90 degrees faces +x.
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), {1, 0, 0});

    Scene scene;
    Transform& eye = scene.CreateObject("eye")->GetTransform();
    eye.SetPosition({0, 10, -10});
    eye.LookAt({0, 0, 0});
    ExpectNear(eye.Forward(), Vector3{0, -1, 1}.Normalized());
    EXPECT_NEAR(eye.Up().y, 0.7071f, 1e-3f); // stays upright

    Transform& hips = scene.CreateObject("Hips", &eye)->GetTransform();
    Transform& chest = scene.CreateObject("Chest", &hips)->GetTransform();
    EXPECT_EQ(eye.Find("Hips/Chest"), &chest);
    EXPECT_EQ(eye.Find("Chest"), nullptr);
    EXPECT_EQ(eye.FindDeep("Chest"), &chest);
}

TEST(GameObject, ActiveInHierarchyFollowsTheParents) {
    Scene scene;
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", &root->GetTransform());
    GameObject* leaf = scene.CreateObject("leaf", &mid->GetTransform());
    root->SetActive(false);
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    root->SetActive(true);
    mid->SetActive(false);
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    // Moving the leaf out from under the inactive parent makes it active again.
    leaf->GetTransform().SetParent(&root->GetTransform());
    EXPECT_TRUE(leaf->ActiveInHierarchy());
}
