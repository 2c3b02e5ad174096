// The sign over the counter's serving spot in the shipped bath house says why the head customer is
// held: a padlocked locker while the locker room is not bought (and the guide arrow leads to the locker
// room's payment zone, the counter is not marked as work waiting), "FULL" while the head's customer
// waits for a slot in the locker room's full line, a broom while every locker is dirty; no sign while
// the locker room takes customers.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "SessionTestRun.h"
#include "engine/ui/Image.h"
#include "game/presentation/GuideTarget.h"
#include "game/presentation/WaitingWork.h"
#include "game/queues/WaitingLineAtFirst.h"
#include "game/stage/Facility_Counter.h"
#include "game/stage/Facility_Locker.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIInGame.h"

namespace {

constexpr int kCounter = 1000, kLockerRoom = 1001, kCashierPost = 4000, kCleanerPost = 4001;

struct Case {
    const char* name;
    std::vector<std::pair<int, int>> levels; // facility number, level bought
    int money;                               // saved money; -1 keeps the save's
    int customerLimit;                       // 0: the stage's own
    /// The cause, checked after every frame; it must hold for `frames` frames in a row.
    std::function<bool(const Facility_Locker& room, const WaitingLineAtFirst& head)> cause;
    int frames;
    const char* sprite;              // the sign's picture, nullptr for no sign
    int arrowTo;                     // the facility whose zone the guide arrow points at; 0: not looked at
    std::optional<bool> counterWork; // whether the counter is marked as work waiting
};

bool Served(const WaitingLineAtFirst& head) {
    return head.WaitingHuman() != nullptr;
}

/// Plays the case until its cause has held long enough; a failure names what was missing.
void Check(const Case& c) {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    {
        session_test::Launch first(dir.Path());
        for (auto [no, lv] : c.levels)
            first.data().SetFacilityLv(no, lv);
        if (c.money >= 0) first.data().SetMoney(c.money);
    }
    GameSession::Settings settings;
    settings.contentDir = session_test::ContentDir();
    settings.saveDir = dir.Path();
    settings.customerLimit = c.customerLimit;
    settings.spawnInterval = c.customerLimit > 0 ? 1.0f : 0.0f;
    {
        GameSession session(settings);
        std::string error;
        ASSERT_TRUE(session.Load(error)) << error;
        session.Begin();
        engine::Scene& scene = session.GetScene();
        const Facility_Counter* counter = nullptr;
        const Facility_Locker* room = nullptr;
        int streak = 0;
        for (int frame = 0; frame < 60 * 600 && streak < c.frames; ++frame) {
            session.RunFrame(1.0f / 60.0f, 0);
            if (!counter) counter = scene.FindObjectOfType<Facility_Counter>();
            if (!room) room = scene.FindObjectOfType<Facility_Locker>();
            const bool holds = counter && room && counter->FirstWaitingLine() &&
                               c.cause(*room, *counter->FirstWaitingLine());
            streak = holds ? streak + 1 : 0;
        }
        ASSERT_GE(streak, c.frames) << "the cause never held long enough";

        const UIInGame* screen = scene.FindObjectOfType<UIInGame>();
        const UIFollow* marker = screen ? screen->UICounterCleaing() : nullptr;
        ASSERT_NE(marker, nullptr);
        const engine::Image* image = marker->GetGameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        if (c.sprite) {
            EXPECT_TRUE(marker->GetGameObject().ActiveSelf()) << "a sign shows";
            EXPECT_EQ(image->Sprite(), c.sprite);
        } else {
            EXPECT_FALSE(marker->GetGameObject().ActiveSelf()) << "no sign, yet it shows " << image->Sprite();
        }
        if (c.arrowTo != 0) {
            GuideTarget guide;
            const GuideTarget::Zone* zone = guide.Update(scene);
            ASSERT_NE(zone, nullptr) << "no guide arrow";
            EXPECT_EQ(zone->facilityNo, c.arrowTo);
        }
        if (c.counterWork) {
            WaitingWork work;
            bool marked = false;
            for (const WaitingWork::Spot& s : work.Update(scene))
                marked = marked || s.kind == WaitingWork::Kind::Counter;
            EXPECT_EQ(marked, *c.counterWork) << "the counter marked as work waiting";
        }
    }
    GamePaths::Set(oldContent, oldSave);
}

} // namespace

TEST(CounterSignContent, TheSignOverTheCounterSaysWhyItsCustomerIsHeld) {
    const Case cases[] = {
        // Nobody serves and the money does not pay the locker room off: the arrow still leads there.
        {"the locker room is not bought",
         {{kCounter, 1}},
         5,
         0,
         [](const Facility_Locker& room, const WaitingLineAtFirst& head) {
             return !room.Open() && Served(head);
         },
         2,
         "locker-padlock",
         kLockerRoom,
         false},
        // Thirteen customers and the first level's lockers, kept clean: the line to them fills.
        {"the locker room's line is full",
         {{kCounter, 5}, {kLockerRoom, 1}, {kCashierPost, 1}, {kCleanerPost, 3}},
         -1,
         13,
         [](const Facility_Locker& room, const WaitingLineAtFirst& head) {
             return room.Open() && !room.Dirty() && !room.CanAdmit() && Served(head);
         },
         90,
         "line-full",
         0,
         std::nullopt},
        // The cashier serves and nobody cleans: every locker gets dirty.
        {"every locker is dirty",
         {{kCounter, 1}, {kLockerRoom, 1}, {kCashierPost, 1}},
         -1,
         0,
         [](const Facility_Locker& room, const WaitingLineAtFirst&) { return room.Dirty(); },
         2,
         "broom",
         0,
         std::nullopt},
        // The locker room takes customers; the head's customer waits only for somebody to serve.
        {"the locker room takes customers",
         {{kCounter, 1}, {kLockerRoom, 1}},
         -1,
         0,
         [](const Facility_Locker& room, const WaitingLineAtFirst& head) {
             return room.CanAdmit() && Served(head);
         },
         2,
         nullptr,
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Check(c);
    }
}
