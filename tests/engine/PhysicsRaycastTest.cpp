/*
 * Checks raycasts against the colliders of a scene: first single rays with distances and normals
 * worked out by hand, then whole sets of rays compared with a plain loop over all colliders.
 * `PhysicsRaycast` supplies the scene and the layers; `PhysicsRaycastChanges` adds a random muddle
 * and a fixed list of rays, and repeats the comparison after each change to the scene. The later
 * tests follow moving floors and count how often the world builds its ray grid. Many tables run in
 * order on one scene, so a row depends on what the rows before it did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "engine/core/RandomStream.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeRaycast.h"

using namespace engine;

namespace {

// Layer names are shared by the whole process, not held by the scene. So `SetUp` names the two
// layers the tests use and `TearDown` resets them, or the names would leak into tests that expect
// none.
class PhysicsRaycast : public ::testing::Test {
  protected:
    void SetUp() override {
        Layers::SetName(8, "Floor");
        Layers::SetName(9, "Wall");
        floorMask = Layers::GetMask({"Floor"});
    }
    void TearDown() override { Layers::Reset(); }

    // Makes an object with one box collider of the full size given, centred on `pos` and turned by
    // `euler` in degrees. The scene owns both, so the returned pointer lasts as long as the object
    // does.
    BoxCollider* Box(Vector3 pos, Vector3 size, int layer, Vector3 euler = {}) {
        GameObject* o = scene.CreateObject("box");
        o->SetLayer(layer);
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetEulerAngles(euler);
        auto* c = o->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }
    // Casts straight down. Triggers are skipped unless the caller asks for them.
    bool Down(Vector3 from, float length, int mask, RaycastHit& hit, bool triggers = false) {
        return scene.Physics().Raycast(from, {0, -1, 0}, length, mask, hit, triggers);
    }

    Scene scene;
    int floorMask = 0;
};

void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

} // namespace

TEST_F(PhysicsRaycast, DownOntoTheNearestFloorOfTheMask) {
    BoxCollider* low = Box({0, -3, 0}, {10, 1, 10}, 8);     // top at -2.5
    BoxCollider* high = Box({0, -0.5f, 0}, {10, 1, 10}, 8); // top at 0
    Box({0, 0.5f, 0}, {10, 0.2f, 10}, 9);                   // a nearer wall slab, not in the mask
    RaycastHit hit;
    // Cast from 1 above a character standing at (2, 0, 1), 5 long, as characters follow the floor.
    ASSERT_TRUE(Physics::Raycast({2, 1, 1}, {0, -1, 0}, 5, floorMask, hit));
    EXPECT_EQ(hit.collider, high);
    EXPECT_NEAR(hit.distance, 1, 1e-5f);
    ExpectNear(hit.point, {2, 0, 1});
    ExpectNear(hit.normal, {0, 1, 0});
    // Starting inside the upper floor, the ray meets only the lower one.
    ASSERT_TRUE(Down({2, -0.2f, 1}, 5, floorMask, hit));
    EXPECT_EQ(hit.collider, low);
    // The lower floor's top is at -2.5 and the ray starts at -0.2, which leaves 2.3.
    EXPECT_NEAR(hit.distance, 2.3f, 1e-5f);
    // Every layer: the wall slab is nearest.
    ASSERT_TRUE(Down({2, 1, 1}, 5, Layers::Everything, hit));
    // The wall slab is 0.2 thick about y 0.5, so its top is at 0.6, which is 0.4 below the start.
    EXPECT_NEAR(hit.distance, 0.4f, 1e-5f);
}

TEST_F(PhysicsRaycast, MissesShortBehindBesideAndSkipped) {
    Box({0, -0.5f, 0}, {2, 1, 2}, 8);
    BoxCollider* trigger = Box({0, 3, 0}, {2, 2, 2}, 8); // above the origin, so behind a downward ray
    RaycastHit hit;
    // A mark that no ray here would give, to show below that misses write nothing.
    hit.distance = 42;
    // The floor's top is 1 below the start, just out of reach of 0.9.
    EXPECT_FALSE(Down({0, 1, 0}, 0.9f, floorMask, hit));                     // too short
    EXPECT_FALSE(Down({1.5f, 1, 0}, 5, floorMask, hit));                     // beside
    EXPECT_FALSE(Down({0, -2, 0}, 5, floorMask, hit));                       // below: the floor is behind
    EXPECT_FALSE(Down({0, 1, 0}, 5, Layers::GetMask({"Wall"}), hit));        // other layer
    // A zero direction can't be normalised; it has to count as a miss and not yield NaN.
    EXPECT_FALSE(scene.Physics().Raycast({0, 1, 0}, {}, 5, floorMask, hit)); // no direction
    EXPECT_EQ(hit.distance, 42);                                             // a miss leaves the hit alone

    // Triggers only when asked for: from above, the ray passes the trigger and lands on the floor.
    trigger->SetTrigger(true);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit));
    // From y 5 down to the floor's top at 0, through the trigger, which spans y 2 to 4.
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit, true));
    EXPECT_EQ(hit.collider, trigger);
    // With triggers counted, the top of the trigger at y 4 comes first.
    EXPECT_NEAR(hit.distance, 1, 1e-5f);

    // Colliders that take no part are not hit.
    trigger->GetGameObject().SetActive(false);
    ASSERT_TRUE(scene.Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, floorMask, hit, true));
    EXPECT_NEAR(hit.distance, 5, 1e-5f);
}

TEST_F(PhysicsRaycast, HitsEveryShapeWithItsSurfaceNormal) {
    GameObject* ball = scene.CreateObject("ball");
    ball->GetTransform().SetPosition({0, 0, 10});
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    GameObject* pill = scene.CreateObject("pill"); // upright, segment y in [-1, 1] around (5, 0, 0)
    pill->GetTransform().SetPosition({5, 0, 0});
    auto* cap = pill->AddComponent<CapsuleCollider>();
    cap->SetRadius(0.5f);
    // The height includes both end balls: 3 - 2 * 0.5 leaves a straight part of 2, and the ends
    // reach y -1.5 and 1.5.
    cap->SetHeight(3);
    Box({-5, 0, 0}, {2, 2, 2}, 0, {0, 45, 0}); // turned: a vertical edge points at +x

    RaycastHit hit;
    PhysicsWorld& w = scene.Physics();
    ASSERT_TRUE(w.Raycast({0, 0.5f, 0}, {0, 0, 2}, 20, Layers::Everything, hit)); // direction gets normalised
    // The ray passes 0.5 above the centre of a ball of radius 1, so it enters √(1 - 0.25) = 0.866
    // before the centre, at 9.134. A distance measured in lengths of the given direction would be
    // half of that.
    EXPECT_NEAR(hit.distance, 10 - std::sqrt(0.75f), 1e-4f);
    ExpectNear(hit.normal, Vector3{0, 0.5f, -std::sqrt(0.75f)});

    ASSERT_TRUE(w.Raycast({0, 0.5f, 0}, {1, 0, 0}, 20, Layers::Everything, hit)); // the capsule's side
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    ExpectNear(hit.normal, {-1, 0, 0});
    ASSERT_TRUE(w.Raycast({5, 5, 0}, {0, -1, 0}, 20, Layers::Everything, hit)); // its top cap
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
    ExpectNear(hit.normal, {0, 1, 0});
    ASSERT_TRUE(w.Raycast({5.3f, 5, 0}, {0, -1, 0}, 20, Layers::Everything, hit)); // off-centre on the cap
    // At 0.3 from the axis the cap is √(0.5² - 0.3²) = 0.4 above the ball's centre at y 1, so the
    // ray meets it at y 1.4, which is 3.6 below the start.
    EXPECT_NEAR(hit.distance, 4 - 0.4f, 1e-4f);
    // From inside, even along the axis towards an end ball, nothing.
    EXPECT_FALSE(w.Raycast({5, 0, 0}, {0, 1, 0}, 20, Layers::Everything, hit));

    // The turned box: a ray along -x slightly above the middle meets a face turned 45 degrees.
    ASSERT_TRUE(w.Raycast({0, 0, 0.2f}, {-1, 0, 0}, 20, Layers::Everything, hit));
    // The turned box has its edge √2 from the centre. The face falls back by 1 in x for each 1 in
    // z, so at z 0.2 it is √2 - 0.2 = 1.214 from the centre, and 5 - 1.214 = 3.786 from the start.
    EXPECT_NEAR(hit.distance, 5 - (std::sqrt(2.0f) - 0.2f), 1e-4f);
    ExpectNear(hit.normal, Vector3{1, 0, 1}.Normalized());
}

TEST(PhysicsLayers, NamesAndMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    // Not named yet: this test doesn't use the fixture, so it sets and resets the layers itself.
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
    EXPECT_EQ(Layers::NameToLayer(""), -1);
    Layers::SetName(8, "Floor");
    Layers::SetName(31, "Customer");
    Layers::SetName(32, "Nope"); // refused
    EXPECT_EQ(Layers::NameToLayer("Floor"), 8);
    EXPECT_EQ(Layers::LayerToName(31), "Customer");
    EXPECT_EQ(Layers::LayerToName(40), "");
    // An unknown name adds no bit and doesn't spoil the others.
    int mask = Layers::GetMask({"Floor", "Customer", "Unknown"});
    // Bit 31 makes the mask negative as an `int`, so it is compared as unsigned.
    EXPECT_EQ(static_cast<unsigned>(mask), (1u << 8) | (1u << 31));
    EXPECT_TRUE(Layers::InMask(31, mask));
    EXPECT_FALSE(Layers::InMask(0, mask));
    // -1 is what an unknown layer name gives. No mask may contain it, not even the full one, and
    // shifting by it would be undefined.
    EXPECT_FALSE(Layers::InMask(-1, Layers::Everything));
    Layers::SetInteract(8, 31, false);
    Layers::Reset();
    EXPECT_EQ(Layers::NameToLayer("Floor"), -1);
    EXPECT_EQ(Layers::LayerToName(0), "Default");
    // `Reset` has to restore the pairs of layers as well as the names, so the pair switched off
    // above interacts again.
    EXPECT_TRUE(Layers::Interact(8, 31));
}

TEST_F(PhysicsRaycast, TurningTriggersOnAndOffKeepsWhatRaysSeeAndTheirTies) {
    // Three equal floors in one place: a tie goes to the earliest registered that counts.
    BoxCollider* first = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    BoxCollider* second = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    BoxCollider* third = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    third->SetTrigger(true);
    RaycastHit hit;
    // The rows run in order on the same three floors. After the second row all three are triggers,
    // so nothing solid is left. From there the third, the first and then the second come back, and
    // the earliest registered solid one has to win each time, whatever the order in which they
    // returned.
    struct Case {
        const char* what;
        BoxCollider* changed;
        bool trigger;
        BoxCollider* solidHit; // with triggers skipped (nullptr: nothing)
    } cases[] = {
        {"first turns trigger", first, true, second},
        {"second turns trigger", second, true, nullptr},
        {"third stops being one", third, false, third},
        {"first comes back before the others", first, false, first},
        {"set twice", first, false, first},
        {"second comes back between", second, false, first},
        {"first turns trigger again", first, true, second},
    };
    for (const Case& c : cases) {
        c.changed->SetTrigger(c.trigger);
        const bool found = Down({1, 2, 1}, 5, floorMask, hit);
        // `hit` may still hold the collider of an earlier ray after a miss, so it is read only
        // when something was found.
        EXPECT_EQ(found ? hit.collider : nullptr, c.solidHit) << c.what;
        ASSERT_TRUE(Down({1, 2, 1}, 5, floorMask, hit, true)) << c.what;
        // All three tops are at the same distance of 2, so with triggers counted the tie is always
        // among the same three.
        EXPECT_EQ(hit.collider, first) << c.what; // with triggers, the first always
    }
}

namespace {

/// Every solid collider tested in turn, in registration order: what a ray must give, however the
/// world finds it.
bool EveryCollider(Scene& scene, Vector3 origin, Vector3 direction, float maxDistance, int mask,
                   RaycastHit& hit) {
    const float len = direction.Magnitude();
    // Written as a negation so that a NaN distance is refused too, as any comparison with NaN is
    // false.
    if (len < 1e-6f || !(maxDistance >= 0)) return false;
    const Vector3 dir = direction / len;
    std::vector<Collider*> all;
    scene.FindObjectsOfType(all, true);
    // The order decides ties, and the order in which the search returns colliders is not relied
    // on.
    std::sort(all.begin(), all.end(),
              [](Collider* a, Collider* b) { return a->RegistrationOrder() < b->RegistrationOrder(); });
    bool found = false;
    float limit = maxDistance;
    for (Collider* c : all) {
        if (c->IsTrigger() || !c->TakesPart() || !Layers::InMask(c->GetGameObject().Layer(), mask)) continue;
        const ColliderShape& shape = c->GetShape();
        // `limit` shrinks to the nearest hit so far, so boxes beyond it drop out here before the
        // dearer shape test.
        if (!c->GetBounds().IntersectsRay(origin, dir, limit)) continue;
        float t;
        Vector3 n;
        // On equal distance the hit already held stays, which gives ties to the earliest
        // registered.
        if (!RaycastShape(shape, origin, dir, limit, t, n) || (found && t >= hit.distance)) continue;
        found = true;
        limit = hit.distance = t;
        hit.normal = n;
        // The comparison is made on bits, so this formula and its order of operations matter: one
        // that is merely equal in mathematics could differ in the last bit.
        hit.point = origin + dir * t;
        hit.collider = c;
    }
    return found;
}

// The direction need not have unit length, and the length may be infinite.
struct Ray {
    Vector3 origin, direction;
    float length;
    int mask;
};

/// A bath-house-like muddle: floor slabs side by side and stacked, turned boxes, balls and capsules,
/// some under a moving parent, some triggers, on two layers.
class PhysicsRaycastChanges : public PhysicsRaycast {
  protected:
    void SetUp() override {
        // Has to come first: the layer names and `floorMask` it sets are used by the boxes and
        // rays below.
        PhysicsRaycast::SetUp();
        rng.Seed(20);
        parent = scene.CreateObject("group");
        parent->GetTransform().SetPosition({3, 0, -2});
        // 36 slabs of 8 m that meet edge to edge and cover x and z from -24 to 24.
        for (int x = -3; x < 3; ++x)
            for (int z = -3; z < 3; ++z)
                colliders.push_back(Box({x * 8.0f + 4, -0.1f, z * 8.0f + 4}, {8, 0.2f, 8}, 8));
        colliders.push_back(Box({0, -1, 0}, {48, 0.2f, 48}, 8)); // the ground under it all
        for (int i = 0; i < 40; ++i)
            colliders.push_back(Random(i % 4 == 0 ? parent : nullptr));
        // The slabs and the ground take indices 0 to 36, so 40, 43, 46, 49 and 52 are all random
        // things and the floor stays solid.
        for (int i = 0; i < 5; ++i)
            colliders[static_cast<std::size_t>(40 + i * 3)]->SetTrigger(true);
        // Comes last because some rays are aimed by the bounds of the colliders just made. The
        // list is not renewed later, so the same rays meet a changing scene.
        rays = Rays();
    }

    Vector3 Spot() { return {rng.Range(-26.0f, 26.0f), rng.Range(-2.0f, 3.0f), rng.Range(-26.0f, 26.0f)}; }

    Collider* Random(GameObject* under) {
        GameObject* o = scene.CreateObject("thing", under ? &under->GetTransform() : nullptr);
        o->SetLayer(rng.Range(8, 10));
        // The pose is local, so things under `parent` land offset by its position and later follow
        // its moves and scale.
        o->GetTransform().SetLocalPosition(Spot());
        o->GetTransform().SetLocalRotation(rng.Rotation());
        switch (rng.Range(0, 3)) {
        case 0: {
            auto* c = o->AddComponent<BoxCollider>();
            c->SetSize({rng.Range(0.2f, 6.0f), rng.Range(0.1f, 2.0f), rng.Range(0.2f, 6.0f)});
            return c;
        }
        case 1: {
            auto* c = o->AddComponent<SphereCollider>();
            c->SetRadius(rng.Range(0.2f, 2.0f));
            return c;
        }
        default: {
            auto* c = o->AddComponent<CapsuleCollider>();
            c->SetRadius(rng.Range(0.2f, 1.0f));
            c->SetHeight(rng.Range(0.5f, 4.0f));
            return c;
        }
        }
    }

    std::vector<Ray> Rays() {
        std::vector<Ray> out;
        const int both = Layers::GetMask({"Floor", "Wall"});
        // Floor rays as characters cast them: 1 above the feet, 5 down.
        for (int i = 0; i < 300; ++i)
            out.push_back({Spot() + Vector3{0, 1, 0}, {0, -1, 0}, 5, floorMask});
        // Along the slabs' seams, on whole and half metres, and on colliders' box faces.
        for (float x = -24; x <= 24; x += 4)
            for (float z = -24; z <= 24; z += 4)
                out.push_back({{x, 0.5f, z}, {0, -1, 0}, 5, floorMask});
        // Aims at the corners and faces of the bounds as first built, where the smallest rounding
        // difference between two ways of searching would turn a hit into a miss.
        for (Collider* c : colliders) {
            const Bounds b = c->GetBounds();
            out.push_back({{b.min.x, b.max.y + 1, b.min.z}, {0, -1, 0}, 5, both});
            out.push_back({{b.max.x, b.max.y + 1, b.max.z}, {0, -1, 0}, 5, both});
            out.push_back({{b.min.x - 10, b.Center().y, b.max.z}, {1, 0, 0}, 20, both}); // grazing a face
            out.push_back({c->GetShape().center, {0, -1, 0}, 5, both});                  // from inside
        }
        // Any way, short and long, some of them endless.
        for (int i = 0; i < 200; ++i) {
            // One ray in ten is endless, so a search that steps through the grid needs an end
            // other than the ray's length.
            const float length =
                i % 10 == 0 ? std::numeric_limits<float>::infinity() : rng.Range(0.0f, 80.0f);
            // A random point in the ball serves as direction, so its length varies and has to be
            // normalised.
            out.push_back({Spot(), rng.InsideUnitSphere(), length, i % 3 == 0 ? Layers::Everything : both});
        }
        // Nearly straight down: across a few columns.
        for (int i = 0; i < 50; ++i)
            out.push_back({Spot(), {rng.Range(-0.3f, 0.3f), -1, rng.Range(-0.3f, 0.3f)}, 6, both});
        return out;
    }

    /// Every ray gives exactly what testing every collider gives: the same collider and the same bits.
    void ExpectSameHits(const char* when) {
        int hits = 0;
        for (std::size_t i = 0; i < rays.size(); ++i) {
            const Ray& r = rays[i];
            RaycastHit got, want;
            const bool found = scene.Physics().Raycast(r.origin, r.direction, r.length, r.mask, got);
            // Fatal, so one broken change reports its first wrong ray and not a thousand.
            ASSERT_EQ(found, EveryCollider(scene, r.origin, r.direction, r.length, r.mask, want))
                << when << ", ray " << i;
            // After two misses neither hit was filled in, so there is nothing to compare.
            if (!found) continue;
            ++hits;
            ASSERT_EQ(got.collider, want.collider) << when << ", ray " << i;
            // Bit for bit.
            ASSERT_EQ(std::memcmp(&got.point, &want.point, sizeof got.point), 0) << when << ", ray " << i;
            ASSERT_EQ(std::memcmp(&got.normal, &want.normal, sizeof got.normal), 0) << when << ", ray " << i;
            ASSERT_EQ(std::memcmp(&got.distance, &want.distance, sizeof got.distance), 0)
                << when << ", ray " << i;
        }
        // The 77 colliders at first give 1027 rays, so more than 128 of them have to hit;
        // otherwise matching misses could make up the whole test.
        EXPECT_GT(hits, static_cast<int>(rays.size()) / 8) << when; // the rays do meet things
    }

    RandomStream rng;
    // The scene owns the objects and colliders; these are plain pointers. The test disables and
    // deactivates colliders but destroys none, so they stay valid.
    GameObject* parent = nullptr;
    std::vector<Collider*> colliders;
    std::vector<Ray> rays;
};

} // namespace

TEST_F(PhysicsRaycastChanges, GivesWhatTestingEveryColliderGivesThroughEveryChange) {
    // Takes every seventh collider from `step` on, so steps 0 to 6 give seven groups that don't
    // overlap. Colliders are only ever appended, so one keeps its group for the whole test, and
    // groups 3 and 4 can be switched back on later.
    auto each = [this](int step, auto&& change) {
        for (std::size_t i = static_cast<std::size_t>(step); i < colliders.size(); i += 7)
            change(*colliders[i]);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
    } steps[] = {
        {"as built", [] {}},
        {"some moved", [&] { each(0, [this](Collider& c) { c.GetTransform().SetPosition(Spot()); }); }},
        {"some turned",
         [&] { each(1, [this](Collider& c) { c.GetTransform().SetRotation(rng.Rotation()); }); }},
        {"the parent moved",
         [&] {
             // Moves the children without touching their own transforms, so the change has to be
             // noticed through the parent.
             parent->GetTransform().SetPosition({-5, 1, 7});
         }},
        {"the parent scaled",
         [&] {
             parent->GetTransform().SetLocalScale({1.5f, 0.5f, 2});
         }},
        {"some re-parented",
         [&] {
             // With `false` the local pose is kept, so the colliders jump to a new place in the
             // world as they change parent.
             each(2, [this](Collider& c) { c.GetTransform().SetParent(&parent->GetTransform(), false); });
         }},
        {"some disabled", [&] { each(3, [](Collider& c) { c.SetEnabled(false); }); }},
        {"some deactivated", [&] { each(4, [](Collider& c) { c.GetGameObject().SetActive(false); }); }},
        {"the group deactivated", [&] { parent->SetActive(false); }},
        {"the group back", [&] { parent->SetActive(true); }},
        {"some turned trigger", [&] { each(5, [](Collider& c) { c.SetTrigger(!c.IsTrigger()); }); }},
        {"some changed layer",
         [&] { each(6, [](Collider& c) { c.GetGameObject().SetLayer(17 - c.GetGameObject().Layer()); }); }},
        {"some resized",
         [&] {
             each(1, [](Collider& c) {
                 // Boxes double and balls halve, so bounds both grow and shrink; capsules match
                 // neither cast and stay as they are.
                 if (auto* box = dynamic_cast<BoxCollider*>(&c)) box->SetSize(box->Size() * 2);
                 if (auto* ball = dynamic_cast<SphereCollider*>(&c)) ball->SetRadius(ball->Radius() * 0.5f);
             });
         }},
        {"some added as they come, measures untouched",
         [&] {
             // Nothing is set on these colliders after they are added, so the world has to take
             // notice of the adding itself and can't wait for a setter to report a change.
             for (int i = 0; i < 10; ++i) {
                 GameObject* o = scene.CreateObject("plain");
                 o->SetLayer(8);
                 o->GetTransform().SetPosition(Spot());
                 colliders.push_back(o->AddComponent<BoxCollider>());
             }
         }},
        {"some added",
         [&] {
             for (int i = 0; i < 10; ++i)
                 colliders.push_back(Random(i % 2 ? parent : nullptr));
         }},
        {"some back on",
         [&] {
             // Switches on the groups that were switched off earlier, along with colliders that
             // have joined those groups since.
             each(3, [](Collider& c) { c.SetEnabled(true); });
             each(4, [](Collider& c) { c.GetGameObject().SetActive(true); });
         }},
        {"some thrown to infinity",
         [&] {
             // Leaves bounds that are not finite. They may not stretch the grid without limit or
             // spoil the answers for the other colliders.
             each(5, [](Collider& c) {
                 c.GetTransform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
             });
         }},
    };
    // The changes pile up, so later steps run on a scene that has been through all the earlier
    // ones. Each step compares four times: after the change, and after each of the three frames.
    for (const Step& s : steps) {
        s.change();
        ExpectSameHits(s.what);
        // Some keep moving, ray after ray, as walkers do.
        for (int frame = 0; frame < 3; ++frame) {
            // Moves the same group between comparisons again and again, so these colliders act as
            // constant movers while the rest stay put.
            each(6, [](Collider& c) {
                c.GetTransform().SetPosition(c.GetTransform().Position() + Vector3{0.7f, 0, -0.4f});
            });
            ExpectSameHits(s.what);
        }
    }
}

TEST_F(PhysicsRaycast, FloorsThatMoveAreFoundWhereTheyAreNow) {
    GameObject* hall = scene.CreateObject("hall");
    BoxCollider* here = Box({0, -0.5f, 0}, {4, 1, 4}, 8);
    BoxCollider* there = Box({20, -0.5f, 0}, {4, 1, 4}, 8);
    there->GetTransform().SetParent(&hall->GetTransform());
    GameObject* later = scene.CreateObject("later"); // its collider comes after the first rays
    later->SetLayer(8);
    later->GetTransform().SetPosition({30, -0.5f, 30});
    RaycastHit hit;
    // The first ray comes before the table, so the changes meet a world that has already prepared
    // its search and must bring it up to date.
    ASSERT_TRUE(Down({0, 1, 0}, 5, floorMask, hit));
    EXPECT_EQ(hit.collider, here);
    GameObject* const h = &here->GetGameObject();
    GameObject* const t = &there->GetGameObject();

    struct Case {
        const char* what;
        std::function<void()> change;
        Vector3 from;
        // Compares objects and not colliders, because one object carries two floors in the last
        // rows.
        const GameObject* want; // the collider's; nullptr: a miss
    } cases[] = {
        {"added where there was none", [&] { later->AddComponent<BoxCollider>(); }, {30, 1, 30}, later},
        {"moved away",
         [&] {
             here->GetTransform().SetPosition({10, -0.5f, 0});
         },
         {0, 1, 0},
         nullptr},
        {"found where it went", [] {}, {10, 1, 0}, h},
        {"its parent moved",
         [&] {
             // Carries the other floor from x 20 to 0, to the spot the first floor has just left.
             hall->GetTransform().SetPosition({-20, 0, 0});
         },
         {0, 1, 0},
         t},
        {"not where it was", [] {}, {20, 1, 0}, nullptr},
        {"lifted",
         [&] {
             here->GetTransform().SetPosition({10, 0.4f, 0});
         },
         {10, 1, 0},
         h},
        {"grown",
         [&] {
             // 30 wide about x 10 reaches from -5 to 25, so the ray at -4 hits just the grown
             // floor; the other one ends at x -2.
             here->SetSize({30, 1, 4});
         },
         {-4, 1, 0},
         h},
        {"moved in the centre",
         [&] {
             // The centre moves the shape by 10 along z while the transform stays put, so watching
             // transforms alone would miss it. The floor now covers z 8 to 12.
             here->SetCenter({0, 0, 10});
         },
         {10, 1, 10},
         h},
        {"re-parented",
         [&] { here->GetTransform().SetParent(&hall->GetTransform(), false); },
         {-10, 1, 10},
         h},
        {"moving every ray",
         [&] {
             hall->GetTransform().SetPosition({-20, 0, 0.5f});
         },
         {-10, 1, 12.3f}, // its far edge is at 12.5 now
         h},
        {"and again",
         [&] {
             // The far edge moves on to z 13, so the ray at 12.8 hits; against the bounds of the
             // row before, which ended at 12.5, it would miss.
             hall->GetTransform().SetPosition({-20, 0, 1});
         },
         {-10, 1, 12.8f},
         h},
        {"and back",
         [&] {
             // The edge is back at z 12, so the same ray now has to miss.
             hall->GetTransform().SetPosition({-20, 0, 0});
         },
         {-10, 1, 12.8f},
         nullptr},
        // By now the first floor counts as moving; a second one on its object does not, and must stay
        // watched all the same.
        {"a second floor on its object", [&] { h->AddComponent<BoxCollider>(); }, {-10, 1, 0}, h},
        {"both moved",
         [&] {
             // The older floor goes to z 3 to 7 because of its shifted centre, so the ray at z -5
             // can be answered by the second one alone.
             h->GetTransform().SetLocalPosition({10, 0.4f, -5});
         },
         {-10, 1, -5},
         h},
    };
    for (const Case& c : cases) {
        c.change();
        // One ray for each row, so the world sees a single change between two rays.
        const bool found = Down(c.from, 5, floorMask, hit);
        EXPECT_EQ(found ? &hit.collider->GetGameObject() : nullptr, c.want) << c.what;
    }
}

TEST_F(PhysicsRaycast, TheGridIsBuiltAgainOnlyForChangesToSolidOnesThatStayPut) {
    BoxCollider* floor = Box({0, -0.5f, 0}, {20, 1, 20}, 8);
    BoxCollider* walker = Box({2, 0.5f, 2}, {0.5f, 1, 0.5f}, 9);
    BoxCollider* zone = Box({-2, 0.5f, -2}, {2, 1, 2}, 9);
    zone->SetTrigger(true);
    GameObject* pile = scene.CreateTemplate("pile"); // a trigger as money piles come
    pile->AddComponent<BoxCollider>()->SetTrigger(true);
    const PhysicsWorld& world = scene.Physics();
    RaycastHit hit;
    struct Case {
        const char* what;
        std::function<void()> change;
        // Counts the rebuilds the change itself needs, whatever the number of rays that follow.
        std::uint64_t builds; // builds the change costs by the next ray
    } cases[] = {
        {"the first ray", [] {}, 1},
        {"another ray", [] {}, 0},
        {"a trigger moved",
         [&] {
             zone->GetTransform().SetPosition({-3, 0.5f, -3});
         },
         0},
        {"a trigger resized",
         [&] {
             zone->SetSize({3, 1, 3});
         },
         0},
        {"a trigger added", [&] { scene.Instantiate(*pile); }, 0},
        {"a floor disabled, deactivated, moved to another layer",
         [&] {
             // None of these costs a build, so whether a collider takes part and which layer it is
             // on have to be looked at when the ray is cast, not fixed in the grid.
             floor->SetEnabled(false);
             walker->GetGameObject().SetActive(false);
             walker->GetGameObject().SetLayer(8);
         },
         0},
        {"back again",
         [&] {
             floor->SetEnabled(true);
             walker->GetGameObject().SetActive(true);
             walker->GetGameObject().SetLayer(9);
         },
         0},
        {"a floor moved",
         [&] {
             floor->GetTransform().SetPosition({0, -0.4f, 0});
         },
         1},
        {"a floor resized",
         [&] {
             floor->SetSize({21, 1, 21});
         },
         1},
        {"a walker steps",
         [&] {
             // The first two steps of the walker cost a build each. From the third on it counts as
             // moving and its steps are free, so a walking character doesn't force a new grid for
             // each ray.
             walker->GetTransform().SetPosition({2.1f, 0.5f, 2});
         },
         1},
        {"and steps",
         [&] {
             walker->GetTransform().SetPosition({2.2f, 0.5f, 2});
         },
         1},
        {"and keeps walking: a moving one now",
         [&] {
             walker->GetTransform().SetPosition({2.3f, 0.5f, 2});
         },
         0},
        {"and walking",
         [&] {
             walker->GetTransform().SetPosition({2.4f, 0.5f, 2});
         },
         0},
        {"a floor turned trigger", [&] { floor->SetTrigger(true); }, 1},
        {"and moved as one",
         [&] {
             // A trigger by now, so the same kind of move that cost a build earlier costs none.
             floor->GetTransform().SetPosition({0, -0.5f, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        // The counter runs on through the rows, so each one is judged by the difference.
        const std::uint64_t before = world.RayGridBuilds();
        c.change();
        // Builds happen when a ray needs them, not at the change. The first ray may pay; the other
        // two show that nothing is built again while the scene stands still.
        for (int ray = 0; ray < 3; ++ray)
            Down({2.4f, 2, 2}, 5, Layers::Everything, hit);
        EXPECT_EQ(world.RayGridBuilds() - before, c.builds) << c.what;
    }
    // The walker is still found where it walks, as a moving one.
    ASSERT_TRUE(Down({2.4f, 2, 2}, 5, Layers::Everything, hit));
    // Free steps may not mean stale ones: the walker has to be hit at x 2.4, where its last step
    // took it.
    EXPECT_EQ(hit.collider, walker);
}
