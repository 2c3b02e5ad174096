/*
 * Reads user and stage records from JSON into their structs and writes them back, checking that
 * nothing is lost, that a bad field is refused with a message naming it, and that money out of
 * range is corrected instead of refused.
 */
#include <gtest/gtest.h>

#include "game/data/StageData.h"
#include "game/data/UserData.h"

using nlohmann::json;

TEST(SaveRecordFields, EachRecordReadsBackWhatItWritesAndKeepsFieldsItDoesNotKnow) {
    const json user = json::parse(
        R"({"Mode": 2, "CurrentStageNo": 4, "Money": 77, "Haptic": true, "Sound": false, "Test": {"3": 9},
            "FromANewerGame": [1, 2]})");
    UserData u;
    json extras;
    std::string error;
    // Starts as true, so the check below proves that FromJson sets it even when nothing was
    // clamped.
    bool clamped = true;
    ASSERT_TRUE(UserData::FromJson(user, u, extras, error, clamped)) << error;
    EXPECT_FALSE(clamped);
    EXPECT_EQ(u.Mode, Mode::C);
    EXPECT_EQ(u.Test, (std::map<int, int>{{3, 9}}));
    EXPECT_EQ(extras, json::parse(R"({"FromANewerGame": [1, 2]})"));
    EXPECT_EQ(u.ToJson(extras), user);

    const json stage = json::parse(
        R"({"PlayerLv": 3, "Experience": 120, "OpenFacilityDictionary": {"1000": 2, "2001": 1},
            "RemainMoneyDictionary": {}})");
    StageData st;
    ASSERT_TRUE(StageData::FromJson(stage, st, extras, error)) << error;
    // extras still held "FromANewerGame" from the user record; an empty object shows that the call
    // replaces it.
    EXPECT_EQ(extras, json::object());
    EXPECT_EQ(st.ToJson(), stage);
}

TEST(SaveRecordFields, TheFirstBadFieldIsNamedAndMoneyOutOfRangeIsClamped) {
    const std::string rest = R"("CurrentStageNo": 0, "Haptic": false, "Sound": false, "Test": {})";
    // Messages are compared whole. 4294967296 is 2^32, which would turn into a valid 0 if cut to
    // 32 bits. That document also has a bad "Haptic", yet only the first bad field is reported.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"Mode": 9, "Money": 1, )" + rest + "}",
         "field \"Mode\" is not one of 0 (A), 1 (B), 2 (C), 3 (D)"},
        {R"({"Mode": 0, )" + rest + "}", "field \"Money\" is missing"},
        {R"({"Mode": 0, "Money": "lots", )" + rest + "}", "field \"Money\" is not a whole number"},
        {R"({"Mode": 0, "Money": 1, "CurrentStageNo": 4294967296, "Haptic": 1, "Sound": false, "Test": {}})",
         "field \"CurrentStageNo\" is not a 32-bit whole number"},
        {R"({"Mode": 0, "Money": 1, "CurrentStageNo": 0, "Haptic": 1, "Sound": false, "Test": {}})",
         "field \"Haptic\" is not true or false"},
        {R"({"Mode": 0, "Money": 1, "CurrentStageNo": 0, "Haptic": false, "Sound": false, "Test": {"x": 1}})",
         "field \"Test\" is not keyed by whole numbers"},
    };
    for (const auto& [doc, want] : cases) {
        UserData u;
        json extras;
        std::string error;
        bool clamped = false;
        EXPECT_FALSE(UserData::FromJson(json::parse(doc), u, extras, error, clamped)) << doc;
        EXPECT_EQ(error, want) << doc;
    }

    UserData u;
    json extras;
    std::string error;
    bool clamped = false;
    // A negative amount does not fail the record: -5 is read as 0 and clamped reports the change.
    ASSERT_TRUE(UserData::FromJson(json::parse(R"({"Mode": 0, "Money": -5, )" + rest + "}"), u, extras, error,
                                   clamped));
    EXPECT_TRUE(clamped);
    EXPECT_EQ(u.Money, 0);
}
