/*
 * Checks that the tuning is read completely or not at all, and that waiting customers get their
 * emoji by chance. The loading tests give a manager a missing file, the file that ships with the
 * game, or a small broken document, then compare its fields and the error text. The last test
 * works in a scene with an effect manager and reads that manager's list of effects in use to see
 * what was spawned.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "EffectTestScene.h"
#include "engine/content/JsonReader.h"
#include "engine/core/Transform.h"
#include "game/core/VariableManager.h"

namespace {

// The name is fixed, so each call overwrites the previous file and only one can be in use at a
// time. The stream is a temporary that closes at the end of its statement, so the text is on disk
// before the path is returned.
std::string TempFile(const std::string& text) {
    std::string path = ::testing::TempDir() + "tuning_test.json";
    std::ofstream(path) << text;
    return path;
}

} // namespace

TEST(VariableManager, MissingFileKeepsTheDefaults) {
    VariableManager v;
    std::vector<std::string> infos;
    // The hook writes into the local `infos`, so it has to be removed before that vector goes out
    // of scope. The message is copied because a string_view does not own its text.
    int hook = engine::Log::AddHook(
        [&](std::string_view m, std::string_view, engine::LogLevel) { infos.emplace_back(m); });
    engine::Log::SetConsole(false);
    std::string error;
    // A missing file counts as success with an empty error; the single log line naming the path is
    // the only sign that the defaults are in use.
    EXPECT_TRUE(v.LoadTuning("/nonexistent/tuning.json", error));
    engine::Log::SetConsole(true);
    engine::Log::RemoveHook(hook);
    EXPECT_TRUE(error.empty());
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_NE(infos[0].find("/nonexistent/tuning.json"), std::string::npos);

    EXPECT_FLOAT_EQ(v.InteractionTime, 0.5f);
    EXPECT_FLOAT_EQ(v.PayTime, 0.06f);
    EXPECT_FLOAT_EQ(v.PayCompleteTime, 1.0f);
    EXPECT_FLOAT_EQ(v.WaitingLineDistance, 1.0f);
    EXPECT_EQ(v.CustomerGenerateTime, (engine::Vector2{2, 4}));
    EXPECT_EQ(v.StartMoney, 30);
    EXPECT_EQ(v.MoneyPerBundle, 5);
    EXPECT_EQ(v.MoneyStackHeight, 10);
    EXPECT_FLOAT_EQ(v.CleanTime, 2.0f);
    EXPECT_FLOAT_EQ(v.ColdKilnFreezeTime, 1.0f);
    EXPECT_FLOAT_EQ(v.ReturnNormalTemperatureSpeed, 0.01f);
    EXPECT_FLOAT_EQ(v.DustRatio, 0.5f);
    EXPECT_FLOAT_EQ(v.WaitingForCleaningEmojiRatio, 0.2f);
}

TEST(VariableManager, ShippedTuningLoadsEveryField) {
    // Reads the file in the source tree, so an edit to the shipped tuning can fail the values
    // checked below.
    const std::string path = std::string(BATHHOUSE_SOURCE_DIR) + "/content/tuning.json";
    VariableManager v;
    std::string error;
    ASSERT_TRUE(v.LoadTuning(path, error)) << error;
    // Unknown keys are refused, so 22 keys that load are the 22 fields.
    EXPECT_EQ(engine::ParseJsonFile(path).size(), 22u);
    EXPECT_EQ(v.OutdoorCloth, (ClothData{false, false, true}));
    EXPECT_EQ(v.HallCloth, (ClothData{true, true, false}));
    EXPECT_EQ(v.SpaCloth, (ClothData{true, false, false}));
    EXPECT_EQ(v.GamaCloth, (ClothData{true, true, false}));
    EXPECT_EQ(v.ShowerCloth, (ClothData{false, false, false}));
    EXPECT_EQ(v.BathCloth, (ClothData{true, false, false}));
    EXPECT_EQ(v.WaitForCleaningEmojiList, (std::vector<EffectType>{EffectType::Emoji_WaitingForCleaning1,
                                                                   EffectType::Emoji_WaitingForCleaning2,
                                                                   EffectType::Emoji_WaitingForCleaning3}));
    // Money climbs to the apex over the curve (evaluated forwards, then backwards, by a flight).
    EXPECT_FLOAT_EQ(v.Parabola.Evaluate(0), 0.0f);
    // Above the 0.5 of a straight line: the climb is fast at first and slows towards the apex, as
    // in 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(v.Parabola.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(v.Parabola.Evaluate(1), 1.0f);
    EXPECT_GT(v.Parabola_RotateSpeed, 0.0f);
}

TEST(VariableManager, MalformedTuningIsRefusedWholeNamingFileAndField) {
    // `field` is what must directly follow the file's path in the error: the place in the
    // document, then the reason. List entries are named by index from 0, so the second emoji is
    // /WaitForCleaningEmojiList/1.
    struct Case {
        const char* doc;
        const char* field;
    } cases[] = {
        {"{\"PayTime\": 0.5, \"CleanTime\": ", ": /: not valid JSON"},
        {"[1, 2]", ": /: expected an object, got array"},
        {R"({"PayTime": 0.5, "CleanTime": "long"})", ": /CleanTime: expected a number, got string"},
        {R"({"PayTime": 0.5, "ColdKilnFreezeTime": -1})", ": /ColdKilnFreezeTime: must not be negative"},
        {R"({"PayTime": 0.5, "PayTim": 0.1})", ": /PayTim: unknown key"},
        {R"({"WaitForCleaningEmojiList": ["Emoji_WaitingForCleaning1", "Emoji_Nope"]})",
         ": /WaitForCleaningEmojiList/1: unknown name \"Emoji_Nope\""},
        {R"({"HallCloth": {"BodyGown": true, "Gown": true}})", ": /HallCloth/Gown: unknown key"},
        {R"({"CustomerGenerateTime": [4, 2]})",
         ": /CustomerGenerateTime: expected [min, max] with min <= max"},
        {R"({"DustRatio": 1.5})", ": /DustRatio: must lie between 0 and 1"},
        {R"({"MoneyPerBundle": 0})", ": /MoneyPerBundle: must be at least 1"},
        {R"({"PayTime": 0})", ": /PayTime: must be greater than 0"},
        {R"({"CleanTime": 0})", ": /CleanTime: must be greater than 0"},
        {R"({"WaitingLineDistance": 0})", ": /WaitingLineDistance: must be greater than 0"},
        {R"({"Parabola": [{"time": 0, "value": 0}, {"time": 1, "valu": 1}]})",
         ": /Parabola/1/valu: unknown key"},
    };
    for (const Case& c : cases) {
        const std::string path = TempFile(c.doc);
        VariableManager v;
        std::string error;
        EXPECT_FALSE(v.LoadTuning(path, error)) << c.doc;
        // Searching only at position 0 makes this a test for how the message begins; a parser's
        // details may follow.
        EXPECT_EQ(error.rfind(path + c.field, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Several documents set a valid PayTime of 0.5 ahead of the bad field. Finding 0.06 still
        // in place shows that values are not applied one by one while reading.
        EXPECT_FLOAT_EQ(v.PayTime, 0.06f) << "a refused file changed a value: " << c.doc;
        EXPECT_TRUE(v.WaitForCleaningEmojiList.empty());
        std::remove(path.c_str());
    }
}

TEST(VariableManager, GenereateEffectShowsAWaitingEmojiByChance) {
    EffectTestScene t;
    engine::GameObject* holder = t.scene.CreateObject("VariableManager");
    VariableManager* v = holder->AddComponent<VariableManager>();
    // Leaves out the first waiting emoji, so an effect picked from anywhere but this list would be
    // noticed below.
    v->WaitForCleaningEmojiList = {EffectType::Emoji_WaitingForCleaning2,
                                   EffectType::Emoji_WaitingForCleaning3};

    // With a ratio of 0 not one of 200 tries may succeed, and with 1 each customer must get an
    // emoji, so the outcome does not depend on the random numbers.
    v->WaitingForCleaningEmojiRatio = 0;
    engine::GameObject* never = t.Character("Never");
    for (int i = 0; i < 200; ++i)
        v->GenereateEffect(&never->GetTransform());
    EXPECT_FALSE(t.manager->HasEmoji(never));
    EXPECT_TRUE(t.manager->UseList().empty());

    v->WaitingForCleaningEmojiRatio = 1;
    bool seen[2] = {false, false};
    // If both kinds are equally likely, the odds that 40 picks miss one of them are 2 in 2^40, too
    // small to make the test unreliable.
    for (int i = 0; i < 40; ++i) {
        engine::GameObject* c = t.Character("C" + std::to_string(i));
        // Moved away from the origin, so the zero local position checked below means the emoji
        // sits on its customer.
        c->GetTransform().SetLocalPosition({float(i), 0, 3});
        v->GenereateEffect(&c->GetTransform());
        // Must stop the test on failure, because the newest effect is taken from the end of the
        // list next and the list could be empty.
        ASSERT_TRUE(t.manager->HasEmoji(c)) << i;
        Effect* e = t.manager->UseList().back();
        EXPECT_EQ(e->GetTransform().Parent(), &c->GetTransform());
        EXPECT_EQ(e->GetTransform().LocalPosition(), engine::Vector3::Zero());
        EXPECT_EQ(static_cast<Effect_Emoji*>(e)->Parent(), c);
        // Maps the second waiting emoji to 0 and the third to 1, which relies on the two being
        // neighbours in the enum.
        seen[static_cast<int>(e->EffectType()) - static_cast<int>(EffectType::Emoji_WaitingForCleaning2)] =
            true;

        // A customer that has one already gets no second.
        std::size_t used = t.manager->UseList().size();
        // The ratio is still 1, so chance cannot be the reason for the refusal; only the emoji
        // already there can.
        v->GenereateEffect(&c->GetTransform());
        EXPECT_EQ(t.manager->UseList().size(), used);
    }
    EXPECT_TRUE(seen[0] && seen[1]); // both kinds of the list come up
}
