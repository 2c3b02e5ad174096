#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

/// The children's names, read through the index (ChildCount/GetChild).
std::string Names(const Transform& t) {
    std::string out;
    for (std::size_t i = 0; i < t.ChildCount(); ++i)
        out += (i ? " " : "") + t.GetChild(i)->GetGameObject().Name();
    return out;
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

TEST(Transform, ChildrenKeepTheOrderTheyCameInThroughRemovalsAndReturns) {
    // Each step re-parents one child; the lists are read only after some steps, so that removals
    // pile up as empty slots in between and the reads see them closed up.
    struct Step {
        const char* child;
        const char* to; // "a", "b" or "" for the root
        bool read;
        const char* a;
        const char* b;
    } steps[] = {
        {"c2", "b", true, "c0 c1 c3 c4 c5", "c2"},  // from the middle
        {"c0", "b", false, "c1 c3 c4 c5", "c2 c0"}, // from the front, unread
        {"c5", "", false, "c1 c3 c4", "c2 c0"},     // the last one
        {"c2", "a", true, "c1 c3 c4 c2", "c0"},     // back where it was: it goes last
        {"c3", "", false, "c1 c4 c2", "c0"},        // with an empty slot before it...
        {"c3", "a", true, "c1 c4 c2 c3", "c0"},     // ...a returning child still goes last
        {"c1", "b", false, "c4 c2 c3", "c0 c1"},    //
        {"c4", "b", false, "c2 c3", "c0 c1 c4"},    // more empty slots than children
        {"c0", "a", true, "c2 c3 c0", "c1 c4"},     //
        {"c5", "a", true, "c2 c3 c0 c5", "c1 c4"},  // from the root
        {"c3", "a", true, "c2 c3 c0 c5", "c1 c4"},  // already there: nothing moves
    };
    Scene scene;
    Transform& a = scene.CreateObject("a")->GetTransform();
    Transform& b = scene.CreateObject("b")->GetTransform();
    for (int i = 0; i < 6; ++i)
        scene.CreateObject("c" + std::to_string(i), &a);
    for (const Step& s : steps) {
        Transform* child = scene.FindObject(s.child) ? &scene.FindObject(s.child)->GetTransform() : nullptr;
        ASSERT_NE(child, nullptr) << s.child;
        Transform* to = s.to[0] == 'a' ? &a : s.to[0] == 'b' ? &b : nullptr;
        child->SetParent(to);
        EXPECT_EQ(child->Parent(), to) << s.child;
        if (!s.read) continue;
        EXPECT_EQ(Names(a), s.a) << "after moving " << s.child;
        EXPECT_EQ(Names(b), s.b) << "after moving " << s.child;
        // The list, the index and the lookups by name agree.
        ASSERT_EQ(a.Children().size(), a.ChildCount());
        for (std::size_t i = 0; i < a.ChildCount(); ++i) {
            EXPECT_EQ(a.Children()[i], a.GetChild(i));
            EXPECT_EQ(a.Find(a.GetChild(i)->GetGameObject().Name()), a.GetChild(i));
        }
    }
}

TEST(Transform, ReparentingPastEmptySlotsKeepsOrResetsTheWorldPose) {
    Scene scene;
    Transform& a = scene.CreateObject("a")->GetTransform();
    Transform& b = scene.CreateObject("b")->GetTransform();
    a.SetPosition({1, 2, 3});
    a.SetEulerAngles({0, 90, 0});
    b.SetPosition({-5, 0, 5});
    std::vector<Transform*> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(&scene.CreateObject("k" + std::to_string(i), &a)->GetTransform());
        kids.back()->SetLocalPosition({0, 0, static_cast<float>(i)});
    }
    kids[0]->SetParent(&b); // leaves an empty slot in front of the others
    Vector3 world = kids[1]->Position();
    kids[1]->SetParent(&b, true);
    ExpectNear(kids[1]->Position(), world);
    Vector3 local = kids[2]->LocalPosition();
    kids[2]->SetParent(&b, false);
    ExpectNear(kids[2]->LocalPosition(), local);
    ExpectNear(kids[2]->Position(), b.TransformPoint(local));
    EXPECT_EQ(Names(a), "k3");
    EXPECT_EQ(Names(b), "k0 k1 k2");
    ExpectNear(kids[3]->Position(), a.TransformPoint({0, 0, 3}));
}

TEST(Transform, PoolShapedTrafficKeepsOrderAndStopsGrowing) {
    // A manager with 10,000 pooled children, half of them out in use (still its children, as the
    // money pool leaves them) and the idle half going round first in, first out: the oldest idle
    // one leaves for a holder and comes back last. A list with O(1) removal is the model.
    constexpr int kChildren = 10000;
    Scene scene;
    Transform& manager = scene.CreateObject("manager")->GetTransform();
    Transform& holder = scene.CreateObject("holder")->GetTransform();
    std::list<Transform*> order;
    std::unordered_map<Transform*, std::list<Transform*>::iterator> where;
    std::deque<Transform*> idle;
    for (int i = 0; i < kChildren; ++i) {
        Transform* t = &scene.CreateObject("m" + std::to_string(i), &manager)->GetTransform();
        where[t] = order.insert(order.end(), t);
        if (i % 2 == 0) idle.push_back(t);
    }
    auto turns = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Transform* t = idle.front();
            idle.pop_front();
            t->SetParent(&holder);
            ASSERT_EQ(holder.ChildCount(), 1u);
            ASSERT_EQ(manager.ChildCount(), static_cast<std::size_t>(kChildren - 1));
            t->SetParent(&manager);
            idle.push_back(t);
            order.erase(where[t]);
            where[t] = order.insert(order.end(), t);
        }
    };
    auto expectOrder = [&](const char* when) {
        ASSERT_EQ(manager.ChildCount(), order.size()) << when;
        std::size_t i = 0;
        for (Transform* t : order) {
            ASSERT_EQ(manager.GetChild(i), t) << when << ", slot " << i;
            ++i;
        }
        EXPECT_EQ(std::vector<Transform*>(order.begin(), order.end()), manager.Children()) << when;
    };
    turns(kChildren / 3); // part of a round: slots empty at the front and in the middle
    expectOrder("a third of a round");
    turns(2 * kChildren);
    expectOrder("two more rounds");
    const std::size_t capacity = manager.Children().capacity();
    turns(3 * kChildren + 17); // unread all the way
    expectOrder("three more rounds");
    EXPECT_EQ(manager.Children().capacity(), capacity); // no growth in a steady state
}

namespace {
// The world pose worked out from scratch up the parent chain, with the same operations as the kept
// one: the two must agree to the last bit, or the game would go differently.
Quaternion FreshRotation(const Transform& t);
Vector3 FreshScale(const Transform& t) {
    return t.Parent() ? Vector3::Scale(FreshScale(*t.Parent()), t.LocalScale()) : t.LocalScale();
}
Quaternion FreshRotation(const Transform& t) {
    return t.Parent() ? (FreshRotation(*t.Parent()) * t.LocalRotation()).Normalized() : t.LocalRotation();
}
Vector3 FreshPosition(const Transform& t) {
    if (!t.Parent()) return t.LocalPosition();
    const Transform& p = *t.Parent();
    return FreshPosition(p) + FreshRotation(p) * Vector3::Scale(FreshScale(p), t.LocalPosition());
}
} // namespace

TEST(Transform, KeptWorldPoseFollowsEveryKindOfChange) {
    Scene scene;
    GameObject* rootObject = scene.CreateObject("root");
    Transform& root = rootObject->GetTransform();
    Transform& other = scene.CreateObject("other")->GetTransform();
    GameObject* midObject = scene.CreateObject("mid", &root);
    Transform& mid = midObject->GetTransform();
    Transform& leaf = scene.CreateObject("leaf", &mid)->GetTransform();
    Transform& tip = scene.CreateObject("tip", &leaf)->GetTransform();
    root.SetLocalPosition({1.3f, 0.2f, -4.7f});
    root.SetLocalEulerAngles({10, 33, 5});
    other.SetLocalPosition({-2, 1, 3});
    other.SetLocalEulerAngles({0, -71, 0});
    other.SetLocalScale({1.5f, 1.5f, 1.5f});
    mid.SetLocalPosition({0.7f, 1.1f, 0.3f});
    mid.SetLocalScale({1.25f, 0.8f, 1.1f});
    leaf.SetLocalPosition({0.1f, -0.4f, 2.9f});
    leaf.SetLocalEulerAngles({3, 250, 17});
    tip.SetLocalPosition({0, 0.3f, 0.77f});

    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"root local position",
         [&] {
             root.SetLocalPosition({5.1f, -0.3f, 2.2f});
         }},
        {"root local rotation", [&] { root.SetLocalRotation(Quaternion::Euler(4, 121, -9)); }},
        {"root local scale",
         [&] {
             root.SetLocalScale({0.9f, 1.3f, 2.1f});
         }},
        {"root world position",
         [&] {
             root.SetPosition({-7.5f, 0.1f, 3.3f});
         }},
        {"mid local euler angles",
         [&] {
             mid.SetLocalEulerAngles({12, -40, 3});
         }},
        {"mid world rotation", [&] { mid.SetRotation(Quaternion::Euler(0, 17, 0)); }},
        {"mid looks at a point",
         [&] {
             mid.LookAt({3, 0.5f, -8});
         }},
        {"leaf world position",
         [&] {
             leaf.SetPosition({0.5f, 0.6f, 0.7f});
         }},
        {"leaf position and rotation",
         [&] {
             leaf.SetPositionAndRotation({2, 0, 2}, Quaternion::Euler(0, 9, 0));
         }},
        {"leaf to another parent, world pose kept", [&] { leaf.SetParent(&other, true); }},
        {"other moves with leaf under it",
         [&] {
             other.SetLocalPosition({9, 9, 9});
         }},
        {"leaf back, local pose kept", [&] { leaf.SetParent(&mid, false); }},
        {"mid to the scene root", [&] { mid.SetParent(nullptr, true); }},
        {"mid, now a root, moves",
         [&] {
             mid.SetLocalPosition({-1, -2, -3});
         }},
        // Its descendants were worked out while it had no parent: coming under one must reach them.
        {"mid under other, local pose kept", [&] { mid.SetParent(&other, false); }},
        {"other turns", [&] { other.SetLocalRotation(Quaternion::Euler(30, 0, 60)); }},
        {"mid deactivated", [&] { midObject->SetActive(false); }},
        {"other moves while mid is inactive",
         [&] {
             other.SetLocalPosition({0.25f, 4, -1});
         }},
        {"mid activated", [&] { midObject->SetActive(true); }},
        {"mid back under root", [&] { mid.SetParent(&root, true); }},
        {"root moves again",
         [&] {
             root.SetLocalPosition({0, 0, 0.125f});
         }},
    };
    const Transform* all[] = {&root, &other, &mid, &leaf, &tip};
    for (const Step& s : steps) {
        s.change();
        for (int read = 0; read < 2; ++read) // the second read comes from what was kept
            for (const Transform* t : all) {
                const std::string& name = t->GetGameObject().Name();
                EXPECT_EQ(t->Position(), FreshPosition(*t)) << s.what << ": " << name;
                EXPECT_EQ(t->Rotation(), FreshRotation(*t)) << s.what << ": " << name;
                EXPECT_EQ(t->LossyScale(), FreshScale(*t)) << s.what << ": " << name;
            }
    }
}

TEST(Transform, KeptWorldPosePartsReadApartFollowEveryChange) {
    // The position, rotation and scale are kept apart: reading one part must not leave another stale
    // part looking fresh, here or below. Each step changes one part of one object, then reads only
    // some parts of some objects, so that the next change finds a half worked-out hierarchy.
    Scene scene;
    Transform& root = scene.CreateObject("root")->GetTransform();
    Transform& mid = scene.CreateObject("mid", &root)->GetTransform();
    Transform& leaf = scene.CreateObject("leaf", &mid)->GetTransform();
    Transform& tip = scene.CreateObject("tip", &leaf)->GetTransform();
    root.SetLocalEulerAngles({0, 30, 0});
    mid.SetLocalPosition({0.7f, 1.1f, 0.3f});
    mid.SetLocalScale({1.25f, 0.8f, 1.1f});
    leaf.SetLocalPosition({0.1f, -0.4f, 2.9f});
    leaf.SetLocalEulerAngles({3, 250, 17});
    tip.SetLocalPosition({0, 0.3f, 0.77f});
    enum Part { P, R, S };
    struct Read {
        const Transform* t;
        Part part;
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<Read> reads;
    };
    const std::vector<Step> steps = {
        {"mid moves, leaf's rotation read",
         [&] {
             mid.SetLocalPosition({1, 2, 3});
         },
         {{&leaf, R}}},
        {"mid turns, leaf's rotation read",
         [&] {
             mid.SetLocalEulerAngles({0, 45, 0});
         },
         {{&leaf, R}}},
        {"mid turns, tip's position read",
         [&] {
             mid.SetLocalEulerAngles({10, 0, 0});
         },
         {{&tip, P}}},
        {"leaf turns, its position read",
         [&] {
             leaf.SetLocalEulerAngles({0, 0, 90});
         },
         {{&leaf, P}}},
        {"leaf turned, its rotation read", [] {}, {{&leaf, R}, {&tip, P}}},
        {"mid grows, leaf's scale read",
         [&] {
             mid.SetLocalScale({2, 2, 2});
         },
         {{&leaf, S}}},
        {"mid grew, tip's position read", [] {}, {{&tip, P}}},
        {"leaf placed in the world, tip's rotation read",
         [&] {
             leaf.SetPosition({4, 0.5f, -1});
         },
         {{&tip, R}, {&leaf, P}}},
        {"leaf turned in the world, tip's position read",
         [&] { leaf.SetRotation(Quaternion::Euler(0, 17, 0)); },
         {{&tip, P}}},
        {"root moves, mid's scale read",
         [&] {
             root.SetLocalPosition({-3, 0, 2});
         },
         {{&mid, S}}},
        {"root turns, leaf's position read",
         [&] {
             root.SetLocalEulerAngles({0, -60, 5});
         },
         {{&leaf, P}}},
        {"mid moves, tip's scale read",
         [&] {
             mid.SetLocalPosition({0, 0, 1});
         },
         {{&tip, S}, {&tip, R}}},
        {"leaf to the root, world pose kept, tip's position read",
         [&] { leaf.SetParent(&root, true); },
         {{&tip, P}}},
    };
    for (const Step& s : steps) {
        s.change();
        for (const Read& r : s.reads) {
            const std::string& name = r.t->GetGameObject().Name();
            switch (r.part) {
            case P:
                EXPECT_EQ(r.t->Position(), FreshPosition(*r.t)) << s.what << ": " << name;
                break;
            case R:
                EXPECT_EQ(r.t->Rotation(), FreshRotation(*r.t)) << s.what << ": " << name;
                break;
            case S:
                EXPECT_EQ(r.t->LossyScale(), FreshScale(*r.t)) << s.what << ": " << name;
                break;
            }
        }
    }
    for (const Transform* t : {&root, &mid, &leaf, &tip}) {
        EXPECT_EQ(t->Position(), FreshPosition(*t)) << t->GetGameObject().Name();
        EXPECT_EQ(t->Rotation(), FreshRotation(*t)) << t->GetGameObject().Name();
        EXPECT_EQ(t->LossyScale(), FreshScale(*t)) << t->GetGameObject().Name();
    }
}
