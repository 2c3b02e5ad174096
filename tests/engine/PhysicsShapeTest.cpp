/*
 * Checks how colliders turn into world-space shapes and how two such shapes are tested for
 * overlap. A table of placed pairs is run through Overlap in several frames and in both argument
 * orders. A second test compares shapes under a scaled and turned parent with values worked out by
 * hand. The last one changes a holder's pose and measures step by step and compares its colliders
 * with those of a fresh clone, so that a shape kept from before a change shows up.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Overlap.h"

using namespace engine;

namespace {

// A collider placed for the overlap table. Box: dims = size. Sphere: dims.x = radius.
// Capsule: dims.x = radius, dims.y = height, dir = axis.
struct Placement {
    // 'b' is a box and 's' a sphere; Make turns any other letter into a capsule.
    char kind;
    Vector3 pos;
    Vector3 euler;
    Vector3 dims;
    // 0 is x, 1 is y and 2 is z, in the collider's local space. Only capsules read it.
    int dir = 1;
};

struct OverlapCase {
    std::string name;
    Placement first, second;
    bool overlap;
};

// The frame multiplies from the left, on both position and rotation, so it moves a pair as one
// rigid body about the origin. Distances and relative angles stay as in the table, and so must the
// expected result.
Collider* Make(Scene& scene, const Placement& s, Quaternion frame) {
    GameObject* o = scene.CreateObject("shape");
    o->GetTransform().SetPosition(frame * s.pos);
    o->GetTransform().SetRotation(frame * Quaternion::Euler(s.euler));
    if (s.kind == 'b') {
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(s.dims);
        return c;
    }
    if (s.kind == 's') {
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(s.dims.x);
        return c;
    }
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(s.dims.x);
    c->SetHeight(s.dims.y);
    c->SetDirection(s.dir);
    return c;
}

const Vector3 kNone{0, 0, 0};
const Vector3 kUnit2{2, 2, 2}; // box with half extent 1
// Half the diagonal of a 2 by 2 square: a kUnit2 box turned 45 degrees about y reaches this far
// along x. A shape centred at kDiag + 0.3 is thus 0.3 from the edge, so radius 0.25 misses and
// 0.35 overlaps.
const float kDiag = 1.41421356f;

// Most shapes come in pairs set just either side of contact, so a small error in a distance flips
// a row. The sphere at 1.3 on each axis is 0.3 * sqrt(3) = 0.52 from the corner (1, 1, 1): radius
// 0.5 misses, 0.55 overlaps. Each stick is turned 45 degrees about its long axis and reaches 0.1 *
// sqrt(2) = 0.141 up or down, so two of them meet below a gap of 0.283: 0.26 overlaps, 0.30 does
// not. A capsule's height includes its caps: radius 0.5 and height 2 leave a segment of half
// length 0.5.
const OverlapCase kCases[] = {
    {"box-box apart", {'b', {0, 0, 0}, kNone, kUnit2}, {'b', {2.1f, 0, 0}, kNone, kUnit2}, false},
    {"box-box overlapping", {'b', {0, 0, 0}, kNone, kUnit2}, {'b', {1.9f, 0.5f, 0}, kNone, kUnit2}, true},
    // A cube turned 45 degrees about y, placed off a corner of the other: boxes around them overlap.
    {"turned box near corner",
     {'b', {0, 0, 0}, kNone, {1, 1, 1}},
     {'b', {0.8f, 0, 0.8f}, {0, 45, 0}, {1, 1, 1}},
     true},
    {"turned box off corner",
     {'b', {0, 0, 0}, kNone, {1, 1, 1}},
     {'b', {1.0f, 0, 1.0f}, {0, 45, 0}, {1, 1, 1}},
     false},
    // Two thin sticks crossing above each other: only the cross product of their long edges separates.
    {"sticks crossing close",
     {'b', {0, 0, 0}, {45, 0, 0}, {4, 0.2f, 0.2f}},
     {'b', {0, 0.26f, 0}, {0, 0, 45}, {0.2f, 0.2f, 4}},
     true},
    {"sticks crossing apart",
     {'b', {0, 0, 0}, {45, 0, 0}, {4, 0.2f, 0.2f}},
     {'b', {0, 0.30f, 0}, {0, 0, 45}, {0.2f, 0.2f, 4}},
     false},
    {"sphere off box corner",
     {'s', {1.3f, 1.3f, 1.3f}, kNone, {0.5f, 0, 0}},
     {'b', {0, 0, 0}, kNone, kUnit2},
     false},
    {"sphere on box corner",
     {'s', {1.3f, 1.3f, 1.3f}, kNone, {0.55f, 0, 0}},
     {'b', {0, 0, 0}, kNone, kUnit2},
     true},
    {"sphere off turned box",
     {'b', {0, 0, 0}, {0, 45, 0}, kUnit2},
     {'s', {kDiag + 0.3f, 0, 0}, kNone, {0.25f, 0, 0}},
     false},
    {"sphere on turned box",
     {'b', {0, 0, 0}, {0, 45, 0}, kUnit2},
     {'s', {kDiag + 0.3f, 0, 0}, kNone, {0.35f, 0, 0}},
     true},
    {"sphere-sphere apart",
     {'s', {0, 0, 0}, kNone, {0.5f, 0, 0}},
     {'s', {0, 0, 1.05f}, kNone, {0.5f, 0, 0}},
     false},
    {"sphere-sphere touching",
     {'s', {0, 0, 0}, kNone, {0.5f, 0, 0}},
     {'s', {0, 0, 0.95f}, kNone, {0.5f, 0, 0}},
     true},
    // Upright capsule, segment y in [-0.5, 0.5].
    {"sphere over capsule cap",
     {'c', {0, 0, 0}, kNone, {0.5f, 2, 0}},
     {'s', {0, 1.35f, 0}, kNone, {0.4f, 0, 0}},
     true},
    {"sphere above capsule",
     {'c', {0, 0, 0}, kNone, {0.5f, 2, 0}},
     {'s', {0, 1.45f, 0}, kNone, {0.4f, 0, 0}},
     false},
    {"sphere beside capsule",
     {'c', {0, 0, 0}, kNone, {0.5f, 2, 0}},
     {'s', {0.85f, 0.4f, 0}, kNone, {0.4f, 0, 0}},
     true},
    {"capsules crossing",
     {'c', {0, 0, 0}, kNone, {0.5f, 4, 0}, 0},
     {'c', {0, 0.9f, 0}, kNone, {0.5f, 4, 0}, 2},
     true},
    {"capsules crossing apart",
     {'c', {0, 0, 0}, kNone, {0.5f, 4, 0}, 0},
     {'c', {0, 1.1f, 0}, kNone, {0.5f, 4, 0}, 2},
     false},
    // Along x past a box edge at distance 0.3 * sqrt(2) = 0.424.
    {"capsule past box edge",
     {'c', {0, 1.3f, 1.3f}, kNone, {0.4f, 10, 0}, 0},
     {'b', {0, 0, 0}, kNone, kUnit2},
     false},
    {"capsule on box edge",
     {'c', {0, 1.3f, 1.3f}, kNone, {0.45f, 10, 0}, 0},
     {'b', {0, 0, 0}, kNone, kUnit2},
     true},
    {"capsule through box",
     {'c', {0, 0, 0}, kNone, {0.1f, 10, 0}, 0},
     {'b', {0, 0, 0}, kNone, {1, 0.2f, 0.2f}},
     true},
    {"capsule off turned box",
     {'b', {0, 0, 0}, {0, 45, 0}, kUnit2},
     {'c', {kDiag + 0.3f, 0, 0}, kNone, {0.25f, 6, 0}},
     false},
    {"capsule on turned box",
     {'b', {0, 0, 0}, {0, 45, 0}, kUnit2},
     {'c', {kDiag + 0.3f, 0, 0}, kNone, {0.35f, 6, 0}},
     true},
    // Tilted capsule whose axis passes 1.414 from the box corner (1, 1, 0) at its middle.
    {"tilted capsule off corner",
     {'c', {2, 2, 0}, {0, 0, 45}, {1.3f, 6, 0}},
     {'b', {0, 0, 0}, kNone, kUnit2},
     false},
    {"tilted capsule on corner",
     {'c', {2, 2, 0}, {0, 0, 45}, {1.5f, 6, 0}},
     {'b', {0, 0, 0}, kNone, kUnit2},
     true},
};

} // namespace

TEST(PhysicsShape, OverlapTableHoldsUnderAnyRigidFrame) {
    // Identity keeps the table's own numbers; the other two turn about all three axes, so that
    // nothing stays lined up with the world by luck.
    const Quaternion frames[] = {Quaternion::Identity(), Quaternion::Euler(31, 47, 13),
                                 Quaternion::Euler(-70, 200, 95)};
    // Shapes from all rows pile up in this one scene, but Overlap is handed just two of them, so
    // the earlier ones have no effect.
    Scene scene;
    for (const Quaternion& frame : frames) {
        for (const OverlapCase& c : kCases) {
            ColliderShape a = Make(scene, c.first, frame)->GetShape();
            ColliderShape b = Make(scene, c.second, frame)->GetShape();
            EXPECT_EQ(Overlap(a, b), c.overlap) << c.name << " in frame " << frame.x << "," << frame.y;
            // The answer must not depend on which kind comes first, as in sphere against box and
            // box against sphere.
            EXPECT_EQ(Overlap(b, a), c.overlap) << c.name << " swapped";
            // The broad phase must never rule out a real overlap.
            if (c.overlap) {
                // Checked one way only, since bounds may meet while the shapes do not. In "turned
                // box off corner" the turned cube's bounds start at 1 - 0.707 = 0.293, inside the
                // other's 0.5, yet the cubes are apart.
                EXPECT_TRUE(a.GetBounds().Intersects(b.GetBounds())) << c.name;
            }
        }
    }
}

TEST(PhysicsShape, ShapesFollowPositionRotationAndLossyScale) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0)); // local +x becomes world -z
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = scene.CreateObject("child", &parent->GetTransform());
    // With the parent's factor of 2 the world scale becomes (2, 6, 2), which the numbers below
    // build on.
    child->GetTransform().SetLocalScale({1, 3, 1});

    auto* box = child->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 2});
    box->SetCenter({1, 0, 0});
    ColliderShape s = box->GetShape();
    // The local centre (1, 0, 0) is doubled to (2, 0, 0), turned to (0, 0, -2) and moved by the
    // parent's 10 along x, giving (10, 0, -2).
    EXPECT_NEAR(s.center.x, 10, 1e-4f);
    EXPECT_NEAR(s.center.z, -2, 1e-4f);
    // Half sizes (0.5, 0.5, 1) times the scale (2, 6, 2) give (1, 3, 2), in the order of the box's
    // own axes, not the world's.
    EXPECT_NEAR(s.half[0], 1, 1e-4f);
    EXPECT_NEAR(s.half[1], 3, 1e-4f);
    EXPECT_NEAR(s.half[2], 2, 1e-4f);
    EXPECT_NEAR(s.axis[0].z, -1, 1e-4f);
    Bounds b = box->GetBounds();
    // The turn lays the box's local z along world x, so the half size 2 counts there: 10 - 2 = 8.
    // Local x lies along world z with half size 1, so the upper end is -2 + 1 = -1.
    EXPECT_NEAR(b.min.x, 8, 1e-4f);
    EXPECT_NEAR(b.max.z, -1, 1e-4f);

    auto* ball = child->AddComponent<SphereCollider>();
    ball->SetRadius(0.5f);
    EXPECT_NEAR(ball->GetShape().radius, 3, 1e-4f); // largest scale axis: 2 * 3

    // Along local z: height scales by 2, radius by the larger of x and y (6).
    auto* cap = child->AddComponent<CapsuleCollider>();
    cap->SetDirection(2);
    cap->SetRadius(0.25f);
    cap->SetHeight(5);
    ColliderShape c = cap->GetShape();
    EXPECT_NEAR(c.radius, 1.5f, 1e-4f);
    // The segment is the scaled height less one radius at each end: 5 * 2 - 2 * 1.5 = 7.
    EXPECT_NEAR((c.b - c.a).Magnitude(), 10 - 3, 1e-3f);
    EXPECT_NEAR(std::abs(c.b.x - c.a.x), 7, 1e-3f); // local z is world x under the parent's turn

    // A capsule shorter than its ball is a ball.
    cap->SetHeight(1);
    // The scaled height is now 2, less than the two radii of 3. The segment stops at length zero
    // instead of going negative, so both ends coincide.
    c = cap->GetShape();
    EXPECT_NEAR((c.b - c.a).Magnitude(), 0, 1e-5f);

    cap->SetDirection(3); // refused
    EXPECT_EQ(cap->Direction(), 2);
}

namespace {
void ExpectSame(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_EQ(a, b) << what;
}
// Two colliders give the same shape and box, to the last bit.
void ExpectSameShape(const Collider& kept, const Collider& fresh, const std::string& what) {
    const ColliderShape& a = kept.GetShape();
    const ColliderShape& b = fresh.GetShape();
    EXPECT_EQ(a.kind, b.kind) << what;
    // Every field is compared whatever the kind, so even those a kind has no use for must agree
    // between the two colliders.
    ExpectSame(a.center, b.center, what);
    for (int i = 0; i < 3; ++i) {
        ExpectSame(a.axis[i], b.axis[i], what);
        EXPECT_EQ(a.half[i], b.half[i]) << what;
    }
    ExpectSame(a.a, b.a, what);
    ExpectSame(a.b, b.b, what);
    EXPECT_EQ(a.radius, b.radius) << what;
    ExpectSame(kept.GetBounds().min, fresh.GetBounds().min, what);
    ExpectSame(kept.GetBounds().max, fresh.GetBounds().max, what);
}
} // namespace

TEST(ColliderShape, KeptShapeFollowsThePoseAndTheMeasures) {
    Scene scene;
    Transform& parent = scene.CreateObject("parent")->GetTransform();
    Transform& other = scene.CreateObject("other")->GetTransform();
    GameObject* holder = scene.CreateObject("holder", &parent);
    Transform& t = holder->GetTransform();
    parent.SetPosition({3, 0, 1});
    other.SetPosition({-4, 2, 0});
    // Placed and turned unlike parent, for the later step that hangs the holder under it.
    other.SetEulerAngles({0, 35, 0});
    t.SetLocalPosition({0.5f, 0.25f, -1});
    auto* box = holder->AddComponent<BoxCollider>();
    auto* ball = holder->AddComponent<SphereCollider>();
    auto* cap = holder->AddComponent<CapsuleCollider>();
    box->SetSize({1, 2, 3});

    // The steps add up: each starts from the state the previous one left. The first changes
    // nothing, so the holder's shapes are asked for once before any change and a kept one could go
    // stale from then on.
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"nothing", [] {}},
        {"parent moves",
         [&] {
             // This and the next two steps leave the holder's own transform alone, so its
             // colliders must notice a change further up the hierarchy.
             parent.SetPosition({7, 0.5f, -2});
         }},
        {"parent turns", [&] { parent.SetRotation(Quaternion::Euler(0, 63, 10)); }},
        {"parent scales",
         [&] {
             // The factors differ by axis, so a box, which scales each half size on its own, and a
             // ball, which takes the largest, use different parts of them.
             parent.SetLocalScale({2, 1.5f, 0.5f});
         }},
        {"holder moves",
         [&] {
             t.SetLocalPosition({-1, 0, 2});
         }},
        {"holder turns",
         [&] {
             t.SetLocalEulerAngles({20, 0, 0});
         }},
        {"holder to another parent", [&] { t.SetParent(&other, false); }},
        {"box size",
         [&] {
             box->SetSize({4, 0.5f, 1});
         }},
        {"box centre",
         [&] {
             box->SetCenter({0, 1, 0});
         }},
        {"ball radius", [&] { ball->SetRadius(1.75f); }},
        {"ball centre",
         [&] {
             ball->SetCenter({0.5f, 0, 0});
         }},
        {"capsule radius", [&] { cap->SetRadius(0.2f); }},
        {"capsule height", [&] { cap->SetHeight(3.5f); }},
        {"capsule direction", [&] { cap->SetDirection(0); }},
    };
    for (const Step& s : steps) {
        s.change();
        // A copy made now works its shapes out afresh; the holder's may come from what it kept.
        GameObject* twin = scene.Instantiate(*holder, t.Parent());
        // The twin was made under the holder's current parent, so both have the same world pose
        // even after the change of parent. Components are matched by index, which needs the clone
        // to keep their order.
        for (std::size_t i = 0; i < holder->Components().size(); ++i) {
            auto* kept = dynamic_cast<const Collider*>(holder->Components()[i].get());
            auto* fresh = dynamic_cast<const Collider*>(twin->Components()[i].get());
            // Skips components that are not colliders. For a collider, a twin without one at the
            // same index fails the assert below.
            if (!kept) continue;
            ASSERT_NE(fresh, nullptr);
            ExpectSameShape(*kept, *fresh, std::string(s.what) + ", component " + std::to_string(i));
        }
    }
}
