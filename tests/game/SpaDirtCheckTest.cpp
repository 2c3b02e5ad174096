// The pool's own check of its dirt: the cleaning spots and the clean look against the dirty flag.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SpaTestScene.h"

// Each case first takes the pool through its normal cycle, dirtied by SetDirty and cleaned spot by
// spot, and expects the check to pass at every stage. Only then does it break one link between
// flag, spots and clean look, so a failure comes from that step alone. The message is compared
// whole.
TEST(SpaDirtCheck, TheSpotsAndTheCleanLookFollowTheDirtyFlag) {
    struct Case {
        const char* name;
        std::function<void(SpaTestScene&)> corrupt;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"made clean with its spots still shown",
         [](SpaTestScene& t) {
             // Clearing the flag directly leaves the spots shown: in normal cleaning the spots are
             // put away first and the flag follows from the last one.
             t.pool->SetDirty(true);
             t.pool->SetDirty(false);
         },
         "Facility_Spa 2011: clean with a cleaning spot shown"},
        {"dirty with its spots hidden behind its back",
         [](SpaTestScene& t) {
             t.pool->SetDirty(true);
             // Switching the objects off bypasses SetActiveDirty, so the pool is not told and its
             // flag stays set.
             for (CleanInteraction* spot : t.spots)
                 spot->GetGameObject().SetActive(false);
         },
         "Facility_Spa 2011: dirty with no cleaning spot shown"},
        {"dirty with its clean look shown",
         [](SpaTestScene& t) {
             t.pool->SetDirty(true);
             t.sheen->SetActive(true);
         },
         "Facility_Spa 2011: its clean look 'Sheen' is shown while dirty"},
    };
    for (const Case& c : cases) {
        SpaTestScene t;
        t.Start();
        std::string what;
        ASSERT_TRUE(t.Check(what)) << c.name << ": " << what;
        t.pool->SetDirty(true);
        ASSERT_TRUE(t.Check(what)) << "dirtied as the game does: " << what;
        for (CleanInteraction* spot : t.spots)
            spot->SetActiveDirty(false, false);
        ASSERT_FALSE(t.pool->Dirty());
        ASSERT_TRUE(t.Check(what)) << "cleaned as the game does: " << what;
        c.corrupt(t);
        EXPECT_FALSE(t.Check(what)) << c.name;
        EXPECT_EQ(what, c.want) << c.name;
    }
}
