// What the labels of the shipped bath house say, as the renderer gathers them: facility names, staff
// badges, customers' bubbles, and the prices on the payment zones with their square and whether the money
// pays them.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game/SessionTestRun.h"
#include "engine/save/SaveStore.h"
#include "game/core/OpenAllSave.h"
#include "game/data/DataManager.h"
#include "game/data/TableReader.h"
#include "game/presentation/EffectManager.h"
#include "render/SceneCollector.h"

namespace {

using render::WorldLabel;
using render::WorldLabelKind;

// Compares the text itself, not the pointer to it, and gives the first exact match, or null when
// no label says it. The result points at the collector's own label, so the tests look it up again
// after each Collect.
const WorldLabel* Find(const render::SceneCollector& c, const std::string& text) {
    for (const WorldLabel& l : c.Labels())
        if (*l.text == text) return &l;
    return nullptr;
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

} // namespace

TEST(LabelKindsContent, TheFirstPriceLiesOnItsZonesSquareAndSaysWhetherTheMoneyPaysIt) {
    session_test::SessionRun run(1);
    run.Frames(240);
    UserDataManager* data = run.session->GetScene().FindObjectOfType<UserDataManager>();
    ASSERT_NE(data, nullptr);
    // One collector serves all four cases. Find takes the first match, so a "$10" left over from
    // an earlier round would show its old flag and fail the case of 9.
    render::SceneCollector collector;
    struct Case {
        int money;
        bool affordable;
    };
    // The edge is at the price itself: 10 pays "$10" with nothing left over, while 9 is one short.
    for (const Case c : {Case{30, true}, Case{10, true}, Case{9, false}, Case{0, false}}) {
        // No frame runs between this and Collect, so the flag has to follow the new balance
        // without a session step.
        data->SetMoney(c.money);
        collector.Collect(run.session->GetScene(), 0);
        const WorldLabel* price = Find(collector, "$10");
        ASSERT_NE(price, nullptr) << "the counter's zone asks for its price";
        EXPECT_EQ(price->kind, WorldLabelKind::Price);
        EXPECT_EQ(price->affordable, c.affordable) << c.money;
        ASSERT_TRUE(price->hasArea);
        // The zone's inner square, 1.6 m a side, lying on the floor with the price at its centre.
        EXPECT_NEAR(Distance(price->area[0], price->area[1]), 1.6f, 1e-3f);
        EXPECT_NEAR(Distance(price->area[1], price->area[2]), 1.6f, 1e-3f);
        // With two sides of 1.6, a diagonal of about 2.263 makes the corner between them a right
        // angle (1.6² + 1.6² = 5.12 = 2.263²), so this is a square and not a slanted rhombus.
        EXPECT_NEAR(Distance(price->area[0], price->area[2]), 1.6f * std::sqrt(2.0f), 1e-3f);
        EXPECT_NEAR(price->area[0].y, price->position.y, 1e-4f);
        EXPECT_LT(price->position.y, 0.1f);
        // Corners 0 and 2 are opposite each other, so halfway between them is the middle of the
        // square.
        const float midX = (price->area[0].x + price->area[2].x) * 0.5f;
        const float midZ = (price->area[0].z + price->area[2].z) * 0.5f;
        EXPECT_NEAR(midX, price->position.x, 1e-4f);
        EXPECT_NEAR(midZ, price->position.z, 1e-4f);
    }
}

TEST(LabelKindsContent, WithEveryFacilityOpenNamesStaffAndBubblesAreToldApart) {
    startup_test::LogCapture log;
    startup_test::TempDir dir;
    // The old directories are kept here and put back after the inner block has destroyed the
    // session, so nothing it does while closing runs with them.
    const std::string content = session_test::ContentDir(), oldContent = GamePaths::ContentDir(),
                      oldSave = GamePaths::SaveDir();
    TableFacility facilities;
    TablePlayer players;
    // The save is made from the same content directory's tables that the session is given below,
    // so the two agree on which facilities exist.
    TableReader::Read(content + "/" + DataManager::kFacilityTableFile, facilities);
    TableReader::Read(content + "/" + DataManager::kPlayerTableFile, players);
    {
        // The store has its own block so that it is closed before the session starts on the same
        // save directory.
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(dir.File(UserDataManager::kSaveFile)));
        ASSERT_TRUE(store.Save(UserDataManager::STAGE_DATA, OpenAllSave::Make(facilities, players).ToJson(),
                               StageData::kFormatVersion));
    }
    GameSession::Settings settings;
    settings.contentDir = content;
    settings.saveDir = dir.Path();
    {
        GameSession session(settings);
        std::string error;
        ASSERT_TRUE(session.Load(error)) << error;
        session.Begin();
        for (int frame = 0; frame < 240; ++frame)
            session.RunFrame(1.0f / 60.0f, 0);
        EffectManager* effects = session.GetScene().FindObjectOfType<EffectManager>();
        ASSERT_NE(effects, nullptr);
        // Asked for directly, so that a bubble is there to find without waiting for a customer to
        // show one.
        ASSERT_NE(effects->GenerateEffect(EffectType::EmojiHappy), nullptr);
        render::SceneCollector collector;
        collector.Collect(session.GetScene(), 0);
        struct Case {
            const char* text;
            WorldLabelKind kind;
        };
        const Case cases[] = {
            {"RECEPTION", WorldLabelKind::Sign}, {"BATH HOUSE", WorldLabelKind::Sign},
            {"LOCKERS", WorldLabelKind::Sign},   {"ICE POOL", WorldLabelKind::Sign},
            {"CASHIER", WorldLabelKind::Staff},  {"CLEANER", WorldLabelKind::Staff},
            {"MASSEUR", WorldLabelKind::Staff},  {"^^", WorldLabelKind::Bubble},
        };
        for (const Case& c : cases) {
            const WorldLabel* l = Find(collector, c.text);
            ASSERT_NE(l, nullptr) << c.text;
            EXPECT_EQ(l->kind, c.kind) << c.text;
            EXPECT_FALSE(l->hasArea) << c.text;
        }
        // Each label has a key of its own, the same in the next frame.
        const WorldLabel* reception = Find(collector, "RECEPTION");
        // Copied by value, since the label it comes from may not outlast the next Collect.
        const std::uint64_t key = reception->key;
        EXPECT_NE(key, Find(collector, "BATH HOUSE")->key);
        collector.Collect(session.GetScene(), 0);
        EXPECT_EQ(Find(collector, "RECEPTION")->key, key);
    }
    GamePaths::Set(oldContent, oldSave);
}

#endif
