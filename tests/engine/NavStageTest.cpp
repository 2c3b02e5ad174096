/*
 * Loads one stage file into a floor shared by the whole suite and checks what can be reached on
 * the meshes built from it. Passing through an extension needs two things at once: its region
 * applied to the mesh and its tag in the mask given to the path query. The tests take these apart,
 * by leaving regions closed under a full mask and by dropping bits while the regions are open.
 * Applying a region changes the mesh, so each test starts from its own build.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

using namespace engine;

namespace {

const std::string kStage = std::string(BATHHOUSE_CONTENT_DIR) + "/stage.json";

class NavStageTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        floor = new NavFloor;
        ASSERT_TRUE(NavFloor::LoadFile(kStage, *floor));
    }
    static void TearDownTestSuite() {
        delete floor;
        floor = nullptr;
    }
    // gtest makes a new fixture object for each test, so regions applied to mesh in one test do
    // not carry over to the next.
    void SetUp() override { ASSERT_TRUE(mesh.Build(*floor)); }

    // Changes the fixture's mesh as well as returning the mask. The mask starts at 1, which alone
    // is enough for the rooms listed without regions.
    NavMask OpenAll() {
        NavMask mask = 1;
        for (int r = 0; r < mesh.RegionCount(); ++r) {
            mesh.ApplyRegion(r);
            mask |= NavTagBit(mesh.RegionTag(r));
        }
        return mask;
    }

    static NavFloor* floor;
    NavMesh mesh;
};
NavFloor* NavStageTest::floor = nullptr;

struct Room {
    const char* name;
    Vector3 at;
    std::vector<const char*> regions; // what must be open to get there from the street
};

// The order inside a regions list counts: the last entry is the one held back when a room is tried
// one region short.
const Room kRooms[] = {
    {"entrance hall, counter line", {0, 0, 1}, {}},
    {"behind the counter", {0, 0, 4.5f}, {}},
    {"locker room", {-16, 0, 0}, {}},
    {"front hall", {-20, 0, 8}, {}},
    {"shower room 1", {-18, 0, 15}, {}},
    {"kiln room", {-20, 0, 27}, {}},
    {"cold kiln", {-12, 0, 27}, {}},
    {"sauna", {-5, 0, 27}, {}},
    {"foot bath", {5, 0, 27}, {}},
    {"more lockers", {16, 0, 0}, {"LockerExtension"}},
    {"shower room 2", {18, 0, 15}, {"ShowerExtension"}},
    {"hot pool, by the water", {-7, 0, 18}, {"SpaHotExtension"}},
    {"ice pool, by the water", {7, 0, 18}, {"SpaIceExtension"}},
    {"third pool, by the water", {16, 0, 30.5f}, {"Hallway02"}},
    {"back hall", {-15, 0, 33}, {"Hallway03"}},
    {"staff room", {0, 0, 40}, {"Hallway03"}},
    {"massage room", {-12, 0, 38}, {"Hallway03", "MassageExtension"}},
    {"scrub bath", {12, 0, 38}, {"Hallway03", "BathExtension"}},
};

} // namespace

TEST_F(NavStageTest, FloorHasTheBathHouseRegionsAndStreetPoints) {
    const char* names[] = {"LockerExtension",  "ShowerExtension", "SpaHotExtension", "SpaIceExtension",
                           "MassageExtension", "BathExtension",   "Hallway02",       "Hallway03"};
    // Together with the lookups below this pins the whole set: an extra region fails here, a
    // renamed one at FindRegion.
    ASSERT_EQ(mesh.RegionCount(), 8);
    for (const char* n : names) {
        int r = mesh.FindRegion(n);
        ASSERT_GE(r, 0) << n;
        EXPECT_EQ(mesh.RegionTag(r), floor->TagNumber(n)) << "a region sets the tag it is named after: " << n;
        EXPECT_FALSE(mesh.IsRegionApplied(r));
    }
    EXPECT_EQ(floor->TagNumber("Ground"), 0);
    EXPECT_EQ(floor->TagNumber("Spa"), 1);
    EXPECT_EQ(floor->TagNumber("Hallway03"), 9);
    const std::vector<Vector3>* spawn = floor->Points("spawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_GE(spawn->size(), 4u);
    for (Vector3 p : *spawn) {
        EXPECT_LT(p.z, -4.0f) << "spawn points stand on the street";
        EXPECT_EQ(mesh.TagAt(p), 0);
    }
    EXPECT_GE(mesh.BoundsMax().x - mesh.BoundsMin().x, 46.0f);
    EXPECT_GE(mesh.BoundsMax().z - mesh.BoundsMin().z, 46.0f);
}

TEST_F(NavStageTest, EveryRoomOpensWithItsRegions) {
    const Vector3 street = (*floor->Points("spawn"))[0];
    NavMask all = 0;
    for (int r = 0; r < mesh.RegionCount(); ++r)
        all |= NavTagBit(mesh.RegionTag(r));
    all |= 1;
    for (const Room& room : kRooms) {
        // A fresh mesh for each room, since regions opened for an earlier room would stay open.
        NavMesh local;
        ASSERT_TRUE(local.Build(*floor));
        NavMask mask = 1;
        if (!room.regions.empty()) {
            // The mask already holds every region's tag, so only the unapplied regions can stop
            // this path.
            EXPECT_NE(local.FindPath(street, room.at, all, nullptr), NavPathStatus::Complete)
                << room.name << " is closed while its regions are";
            // One region short is not enough.
            for (std::size_t i = 0; i + 1 < room.regions.size(); ++i)
                local.ApplyRegion(room.regions[i]);
            EXPECT_NE(local.FindPath(street, room.at, all, nullptr), NavPathStatus::Complete) << room.name;
        }
        // Starts again from the first region, so ApplyRegion must also return true for one that is
        // already applied.
        for (const char* r : room.regions) {
            ASSERT_TRUE(local.ApplyRegion(r));
            mask |= NavTagBit(local.RegionTag(local.FindRegion(r)));
        }
        EXPECT_EQ(local.FindPath(street, room.at, mask, nullptr), NavPathStatus::Complete) << room.name;
        EXPECT_EQ(local.FindPath(street, room.at, 1, nullptr) == NavPathStatus::Complete,
                  room.regions.empty())
            << room.name << ": an open region still needs its tag in the mask";
    }
}

TEST_F(NavStageTest, PoolWaterIsSpaAndNeedsIt) {
    const NavMask all = OpenAll();
    const Vector3 street = (*floor->Points("spawn"))[0];
    // These points lie 3 to 3.5 further in z than the "by the water" points of kRooms, which are
    // reached without the Spa bit.
    const Vector3 water[] = {{-7, 0, 15}, {7, 0, 15}, {16, 0, 27}};
    for (Vector3 w : water) {
        EXPECT_EQ(mesh.TagAt(w), 1);
        EXPECT_EQ(mesh.FindPath(street, w, all & ~NavTagBit(1), nullptr), NavPathStatus::NoEnd);
        EXPECT_EQ(mesh.FindPath(street, w, all | NavTagBit(1), nullptr), NavPathStatus::Complete);
    }
}

TEST_F(NavStageTest, WallsHoldAndTheCounterStandsInTheWay) {
    // Only the opening matters here; the first query passes kNavAllTags instead of the returned
    // mask.
    OpenAll();
    // Shower room 1 and the hot pool room share a wall: the way round is through the front hall.
    float round = mesh.PathLength({-14, 0, 15}, {-12, 0, 15}, kNavAllTags);
    // The two points are just 2 apart in a straight line, so a length over 8 proves the detour.
    EXPECT_GT(round, 8.0f);
    // Nobody walks through the counter.
    EXPECT_EQ(mesh.TagAt({0, 0, 3}), -1);
    // Straight across would be 3, from z = 1.5 to z = 4.5.
    EXPECT_GT(mesh.PathLength({0, 0, 1.5f}, {0, 0, 4.5f}, 1), 6.0f);
}
