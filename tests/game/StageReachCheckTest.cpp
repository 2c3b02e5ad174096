/*
 * Checks StageReachCheck on small hand-made data: which facility levels must have been bought
 * before a given level is reached, which JSON path names a scene object in the stage document, and
 * whether each cleaning spot is on a cleaner post's seat list. The last two tests pair a parsed
 * document with a scene built by hand through Rooms::Add. The paths checked in the second test are
 * the form in which the third expects a ContentError to name its field.
 */
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/content/StageReachCheck.h"
#include "game/data/DataManager.h"
#include "game/queues/CleanInteraction.h"

namespace {

using nlohmann::json;

// Conditions left at zero ask for nothing: the row for 1000 level 1 adds no other facility to the
// expected result.
FacilityUnlockInfo Unlock(int no, int lv, int c1 = 0, int l1 = 0, int c2 = 0, int l2 = 0) {
    return {no, lv, c1, l1, c2, l2};
}

/// A stage document of two rooms, the second with a placed template, and its scene.
struct Rooms {
    engine::Scene scene;
    // "Managers" comes first so that Stage sits at index 1. The tests never create Managers in the
    // scene, so a path built from scene order would come out wrong.
    json doc = json::parse(R"({"objects": [
        {"name": "Managers"},
        {"name": "Stage", "children": [
            {"name": "Bath", "children": [{"name": "Spot"}]},
            {"name": "Hall", "children": [{"name": "Spot"}, {"template": "MoneyPile", "name": "Pile"}]}]}]})");
    // A null parent leaves the object at the scene's root. Nothing ties it to the document except
    // its name and its ancestors.
    engine::GameObject* Add(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = scene.CreateObject(name);
        if (parent) o->GetTransform().SetParent(&parent->GetTransform());
        return o;
    }
};

} // namespace

TEST(StageReachCheck, TheLevelsBoughtByTheTimeALevelIsReached) {
    engine::Scene scene;
    DataManager* tables = scene.CreateObject("Tables")->AddComponent<DataManager>();
    TableFacilityUnlock unlock;
    unlock.Data = {
        Unlock(1000, 1),
        Unlock(1000, 2, 2001, 1),
        Unlock(2001, 1, 1000, 1),
        Unlock(2001, 2, 2001, 1, 3000, 1),
        Unlock(3000, 1, 1000, 2),
        // Level 3 asks only for itself one level down; level 2's condition still had to hold.
        Unlock(4004, 1),
        Unlock(4004, 2, 2015, 1),
        Unlock(4004, 3, 4004, 2),
        Unlock(2015, 1, 2013, 2),
        Unlock(2013, 1),
        Unlock(2013, 2),
    };
    tables->SetTables({}, unlock, {}, {});
    struct Case {
        int no, lv;
        std::map<int, int> bought;
    };
    // For 2001 level 2, the row asks for 2001 level 1 and 3000 level 1; 3000 asks for 1000 level
    // 2, while 2001 level 1 asks only for 1000 level 1. The higher level stands, giving 1000 at 2.
    const Case cases[] = {
        {1000, 1, {{1000, 1}}},
        {1000, 2, {{1000, 2}, {2001, 1}}},
        {2001, 2, {{1000, 2}, {2001, 2}, {3000, 1}}},
        {4004, 3, {{4004, 3}, {2015, 1}, {2013, 2}}},
        {9999, 2, {{9999, 2}}}, // no rows: only its own levels
        {1000, 0, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageReachCheck::BoughtBy(*tables, c.no, c.lv), c.bought) << c.no << " level " << c.lv;
}

TEST(StageReachCheck, JsonPathsFollowTheDocumentAsFarAsItGoes) {
    Rooms r;
    engine::GameObject* stage = r.Add("Stage", nullptr);
    r.Add("Bath", stage);
    engine::GameObject* hall = r.Add("Hall", stage);
    engine::GameObject* spot = r.Add("Spot", hall);
    // The document's Pile entry has no children, so Column0 exists only in the scene.
    engine::GameObject* column = r.Add("Column0", r.Add("Pile", hall));
    EXPECT_EQ(StageReachCheck::JsonPath(r.doc, *spot), "/objects/1/children/1/children/0");
    // Inside a placed template the path ends at the placement.
    EXPECT_EQ(StageReachCheck::JsonPath(r.doc, *column), "/objects/1/children/1/children/1");
    EXPECT_EQ(StageReachCheck::JsonPath(r.doc, *r.Add("Nowhere", nullptr)), "/objects");
}

TEST(StageReachCheck, EveryCleaningSpotIsOnACleanerPostsList) {
    Rooms r;
    engine::GameObject* stage = r.Add("Stage", nullptr);
    auto* bathSpot = r.Add("Spot", r.Add("Bath", stage))->AddComponent<CleanInteraction>();
    auto* hallSpot = r.Add("Spot", r.Add("Hall", stage))->AddComponent<CleanInteraction>();
    const std::vector<const CleanInteraction*> spots = {bathSpot, hallSpot};
    const engine::GameObject* post = r.Add("CleanAI01", stage);
    struct Case {
        const char* what;
        std::vector<StageReachCheck::CleanerPost> posts;
        const char* faultPath; // nullptr: passes
    };
    // With an empty seat list both spots are uncovered, and the error names the bath's, which is
    // first in spots. Without any post the check passes.
    const Case cases[] = {
        {"both spots on one post", {{post, {bathSpot, hallSpot}}}, nullptr},
        {"the spots split over two posts", {{post, {hallSpot}}, {post, {bathSpot}}}, nullptr},
        {"the hall's spot on no list", {{post, {bathSpot}}}, "/objects/1/children/1/children/0"},
        {"a post with no seats", {{post, {}}}, "/objects/1/children/0/children/0"},
        {"no cleaner posts in the stage yet", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            StageReachCheck::CheckCleanerPosts(c.posts, spots, r.doc, "stage.json");
            // Reached only when nothing was thrown, so a case that expects a fault fails here.
            EXPECT_EQ(c.faultPath, nullptr);
        } catch (const engine::ContentError& e) {
            // Ends the test on an unexpected error, before the null path is compared below.
            ASSERT_NE(c.faultPath, nullptr) << e.what();
            EXPECT_EQ(e.File(), "stage.json");
            EXPECT_EQ(e.Field(), c.faultPath);
            EXPECT_NE(std::string(e.what()).find(
                          "the cleaning spot \"Spot\" is on no cleaner post's m_workerSeats"),
                      std::string::npos)
                << e.what();
        }
    }
}
