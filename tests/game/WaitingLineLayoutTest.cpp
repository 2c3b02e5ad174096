/*
 * Checks how a WaitingLineConroller turns a path of points into queue slots: where they stand,
 * which way they face, how they are linked and what is logged for bad data. Most tests build a
 * LayoutScene, call GenerateLine on its controller and compare the returned objects with positions
 * worked out by hand. The linking test passes its own slots to SetWaitingLine instead, and the
 * last one goes through Facility::GenerateLine, which yields a linked line with an owner and a
 * timed head.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StartUpTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"
#include "game/people/CustomerController.h"
#include "game/queues/WaitingLine.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/queues/WaitingLineConroller.h"
#include "game/stage/Facility.h"

using namespace engine;

namespace {

/// A line controller with its path points as children, and (unless told otherwise) the tuning values
/// with the slot spacing.
struct LayoutScene {
    // Declared before the scene, so it is constructed first and destroyed last, and errors logged
    // while the scene is set up count too.
    startup_test::LogCapture log;
    Scene scene;
    // Stays null when withVars is false; the layout then has to fall back on a spacing of its own.
    VariableManager* vars = nullptr;
    WaitingLineConroller* line = nullptr;

    explicit LayoutScene(std::vector<Vector3> points, int count = 5, bool withVars = true,
                         float spacing = 1) {
        if (withVars) {
            vars = scene.CreateObject("VariableManager")->AddComponent<VariableManager>();
            vars->WaitingLineDistance = spacing;
        }
        GameObject* root = scene.CreateObject("Line");
        root->GetTransform().SetPosition({10, 0, 0}); // slots are placed in the world, not beside the root
        line = root->AddComponent<WaitingLineConroller>();
        line->m_waitingHumanCount = count;
        for (std::size_t i = 0; i < points.size(); ++i) {
            // No parent is passed, so the root's offset of 10 along x does not shift the points.
            Transform* p = &scene.CreateObject("P" + std::to_string(i))->GetTransform();
            p->SetPosition(points[i]);
            // The order of m_lines is the order of the path: the first point is where the head
            // stands.
            line->m_lines.push_back(p);
        }
        // Runs last, so that start-up code finds the spacing, the count and the points already
        // filled in.
        scene.Begin();
    }
};

// Compares each axis on its own within 1e-4, since slot positions are sums of float steps. The
// checks do not stop the test, so one failure can show all the axes that are off.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Two legs of 2.5 and 3, 5.5 in all. At spacing 1 the corner falls between two slots, so the
// distance left over on one leg must carry into the next.
const std::vector<Vector3> kBend = {{0, 0, 0}, {0, 0, -2.5f}, {3, 0, -2.5f}};

} // namespace

TEST(WaitingLineLayout, BendLaysSlotsAlongThePathNamedAndTurned) {
    // The slot at distance 2 has 0.5 left to the corner, so the next one stands 0.5 into the
    // second leg, at x = 0.5, and the one after it at x = 1.5.
    const Vector3 all[] = {{0, 0, 0}, {0, 0, -1}, {0, 0, -2}, {0.5f, 0, -2.5f}, {1.5f, 0, -2.5f}};
    // The path has room for more than five slots at spacing 1, so here the count ends the line;
    // with 3 it ends before the corner and the slots must match the first three positions.
    for (int count : {5, 3}) {
        LayoutScene s(kBend, count);
        const Quaternion first = Quaternion::Euler(0, 90, 0);
        // Set before the line is laid, because the slots on the first leg are expected to carry
        // the first point's rotation.
        s.line->m_lines[0]->SetRotation(first);
        std::vector<GameObject*> slots = s.line->GenerateLine();
        ASSERT_EQ(slots.size(), static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            const std::string what = "count " + std::to_string(count) + " slot " + std::to_string(k);
            EXPECT_EQ(slots[k]->Name(), "T" + std::to_string(k)) << what;
            // The slots hang under the line, which stands at x = 10, yet the positions checked
            // next are world positions without that offset.
            EXPECT_EQ(slots[k]->GetTransform().Parent(), &s.line->GetTransform()) << what;
            ExpectNear(slots[k]->GetTransform().Position(), all[k], what);
            const Transform& t = slots[k]->GetTransform();
            if (k < 3) {
                EXPECT_LT(Quaternion::Angle(t.Rotation(), first), 0.01f) << what;
            } else { // later slots look back along the path: at the corner for T3, at T3 for T4
                ExpectNear(t.Forward(), {-1, 0, 0}, what + " faces back");
            }
        }
        EXPECT_EQ(s.log.Errors(), 0);
    }
}

TEST(WaitingLineLayout, SpacingComesFromTheTuningValues) {
    // Spacing 1.25: the corner lies exactly at a slot's distance, so that slot starts the next segment,
    // and none stands on the last point.
    LayoutScene s({{0, 0, 0}, {0, 0, -2.5f}, {2.5f, 0, -2.5f}}, 9, true, 1.25f);
    std::vector<GameObject*> slots = s.line->GenerateLine();
    const Vector3 want[] = {{0, 0, 0}, {0, 0, -1.25f}, {0, 0, -2.5f}, {1.25f, 0, -2.5f}};
    // Nine slots are asked for, but the path is 5 long: distances 0, 1.25, 2.5 and 3.75 get a
    // slot, and 5 would be the last point itself.
    ASSERT_EQ(slots.size(), 4u);
    for (std::size_t k = 0; k < slots.size(); ++k)
        ExpectNear(slots[k]->GetTransform().Position(), want[k], "slot " + std::to_string(k));
}

TEST(WaitingLineLayout, ShortPathsGiveOneSlotOnTheFirstPoint) {
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool withVars;
    };
    // The paths measure 0.7, 0.9 and about 0.000001, all below a spacing of 1, so no second slot
    // fits. The second case would give more than one slot if the fallback spacing were 0.9 or less
    // than half of it.
    const Case cases[] = {
        {"shorter than the spacing", {{1, 0, 1}, {1, 0, 1.4f}, {1.3f, 0, 1.4f}}, true},
        {"without tuning values the spacing is 1", {{1, 0, 1}, {1, 0, 1.9f}}, false},
        {"points on top of each other", {{1, 0, 1}, {1, 0, 1.000001f}}, true},
    };
    for (const Case& c : cases) {
        LayoutScene s(c.points, 5, c.withVars);
        std::vector<GameObject*> slots = s.line->GenerateLine();
        ASSERT_EQ(slots.size(), 1u) << c.name;
        ExpectNear(slots[0]->GetTransform().Position(), {1, 0, 1}, c.name);
    }
}

// Each faulty value must still give a usable result: the head on the first point wherever there is
// a point, and nothing without one.
TEST(WaitingLineLayout, FaultyDataIsLoggedAndLaysAtMostTheHead) {
    struct Case {
        const char* name;
        float spacing;
        int count;
        std::size_t points;
        const char* field;
        std::size_t slots;
    };
    // The last row expects two slots out of a million: adding 1e-30 to a float such as 2.5 leaves
    // it unchanged, so stepping along the path would make no progress.
    const Case cases[] = {
        {"spacing 0", 0, 5, 3, "WaitingLineDistance", 1},
        {"negative spacing", -1, 5, 3, "WaitingLineDistance", 1},
        {"count 0", 1, 0, 3, "m_waitingHumanCount", 1},
        {"negative count", 1, -3, 3, "m_waitingHumanCount", 1},
        {"one point", 1, 5, 1, "m_lines", 1},
        {"no point", 1, 5, 0, "m_lines", 0},
        // Too small to add up along the path: cut short instead of laying a million slots on a spot.
        {"spacing below the path's precision", 1e-30f, 1000000, 3, "WaitingLineDistance", 2},
    };
    for (const Case& c : cases) {
        // Takes the first points of kBend, so a row may ask for three at most.
        std::vector<Vector3> points(kBend.begin(), kBend.begin() + static_cast<long>(c.points));
        LayoutScene s(points, c.count, true, c.spacing);
        std::vector<GameObject*> slots = s.line->GenerateLine();
        EXPECT_EQ(slots.size(), c.slots) << c.name;
        if (!slots.empty()) ExpectNear(slots[0]->GetTransform().Position(), {0, 0, 0}, c.name);
        // Together with the next check this proves that the single error logged is the one naming
        // the faulty field.
        EXPECT_EQ(s.log.Errors(), 1) << c.name;
        EXPECT_EQ(s.log.CountContaining(c.field, LogLevel::Error), 1) << c.name;
    }
}

TEST(WaitingLineLayout, SetWaitingLineLinksHeadFirst) {
    // A single slot is head and tail at once, so both its links must be null.
    for (std::size_t n : {1u, 2u, 3u, 5u}) {
        Scene scene;
        auto* line = scene.CreateObject("Line")->AddComponent<WaitingLineConroller>();
        std::vector<WaitingLine*> slots;
        for (std::size_t k = 0; k < n; ++k)
            slots.push_back(scene.CreateObject("T" + std::to_string(k))->AddComponent<WaitingLine>());
        line->SetWaitingLine(slots);
        // Fatal on mismatch, and it compares order as well as content, since the links below are
        // checked by index.
        ASSERT_EQ(line->WaitingLineList(), slots);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_EQ(slots[k]->Prev(), k > 0 ? slots[k - 1] : nullptr) << n << " slots, slot " << k;
            EXPECT_EQ(slots[k]->Next(), k + 1 < n ? slots[k + 1] : nullptr) << n << " slots, slot " << k;
        }
        EXPECT_EQ(line->GetWaitingLine(), slots[0]) << "every slot free: the head";
    }
    Scene scene;
    auto* empty = scene.CreateObject("Line")->AddComponent<WaitingLineConroller>();
    EXPECT_EQ(empty->GetWaitingLine(), nullptr) << "not built yet";
}

TEST(WaitingLineLayout, FacilityGenerateLineBuildsAnOwnedTimedHead) {
    LayoutScene s(kBend, 4);
    auto* facility = s.scene.CreateObject("Facility")->AddComponent<Facility>();
    int called = 0;
    WaitingLineAtFirst* head = facility->GenerateLine(s.line, 2.5f, [&](CustomerController&) { ++called; });
    ASSERT_NE(head, nullptr);
    const std::vector<WaitingLine*>& slots = s.line->WaitingLineList();
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(slots[0], head);
    EXPECT_EQ(head->GetGameObject().Name(), "T0");
    EXPECT_EQ(head->m_maxTime, 2.5f);
    // The callback is only stored while the line is built; the count at the end confirms that it
    // was not run.
    ASSERT_TRUE(head->m_enterCallback);
    EXPECT_FALSE(head->TimerOn()) << "nothing to time before a customer arrives";
    for (std::size_t k = 1; k < slots.size(); ++k) {
        EXPECT_EQ(dynamic_cast<WaitingLineAtFirst*>(slots[k]), nullptr) << "plain slot " << k;
        EXPECT_EQ(slots[k]->Prev(), slots[k - 1]);
    }
    // The flags are checked as clear first, so that the dirty last slot below can only come from
    // the facility passing its own flag on.
    for (WaitingLine* slot : slots) {
        EXPECT_EQ(slot->GetFacility(), facility);
        EXPECT_FALSE(slot->Dirty());
    }
    facility->SetDirty(true);
    EXPECT_TRUE(slots[3]->Dirty());
    EXPECT_EQ(called, 0);

    // A controller that lays nothing, and none at all, give no head (logged).
    LayoutScene bare({}, 4);
    auto* other = bare.scene.CreateObject("Facility")->AddComponent<Facility>();
    EXPECT_EQ(other->GenerateLine(bare.line, 1, {}), nullptr);
    EXPECT_EQ(other->GenerateLine(nullptr, 1, {}), nullptr);
    // Errors are counted by text rather than in total, because a controller without points also
    // logs one about m_lines.
    EXPECT_EQ(bare.log.CountContaining("laid no slot", LogLevel::Error), 1);
    EXPECT_EQ(bare.log.CountContaining("m_watingLineController", LogLevel::Error), 1);
}
