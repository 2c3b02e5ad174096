/*
 * Checks how the user and stage records are turned from JSON into structs and back, without a
 * store or a scene. FromJson fills the struct, puts fields it does not know into extras and lists
 * each field it had to change in repairs; ToJson takes the extras and writes them out again. A
 * field that cannot be used is repaired alone, so one bad value does not cost the player the rest
 * of the record.
 */
#include <gtest/gtest.h>

#include <climits>

#include "game/data/StageData.h"
#include "game/data/UserData.h"

using nlohmann::json;

// A round trip has to give back the same JSON, including a field from a newer game, so that an
// older game does not lose it by saving.
TEST(SaveRecordFields, EachRecordReadsBackWhatItWritesAndKeepsFieldsItDoesNotKnow) {
    const json user = json::parse(
        R"({"Mode": 2, "CurrentStageNo": 4, "Money": 77, "Haptic": true, "Sound": false, "Test": {"3": 9},
            "FromANewerGame": [1, 2]})");
    UserData u;
    json extras;
    // Starts with an entry in it, to show that FromJson clears the list and does not append to it.
    SaveRecordFields::Repairs repairs = {{"x", "y"}};
    UserData::FromJson(user, u, extras, repairs);
    EXPECT_TRUE(repairs.empty());
    EXPECT_EQ(u.Mode, Mode::C);
    EXPECT_EQ(u.Test, (std::map<int, int>{{3, 9}}));
    EXPECT_FALSE(u.StageDataSaved) << "a record without the note has not written a stage record";
    EXPECT_EQ(extras, json::parse(R"({"FromANewerGame": [1, 2]})"));
    EXPECT_EQ(u.ToJson(extras), user) << "the note is left out while it is off";
    u.StageDataSaved = true;
    UserData back;
    // ToJson has finished with extras before FromJson starts to fill it, so the same object can be
    // passed for both.
    UserData::FromJson(u.ToJson(extras), back, extras, repairs);
    EXPECT_TRUE(back.StageDataSaved);
    EXPECT_TRUE(repairs.empty());

    const json stage = json::parse(
        R"({"PlayerLv": 3, "Experience": 120, "OpenFacilityDictionary": {"1000": 2, "2001": 1},
            "RemainMoneyDictionary": {}})");
    // extras still holds the newer game's field from the user record; the check below for an empty
    // object shows that it is replaced.
    StageData st;
    StageData::FromJson(stage, st, extras, repairs);
    EXPECT_TRUE(repairs.empty());
    EXPECT_EQ(extras, json::object());
    EXPECT_EQ(st.ToJson(), stage);
}

// Each case checks the changed field, its neighbours and the wording of the repair line.
TEST(SaveRecordFields, EachFieldThatCannotBeUsedIsRepairedOnItsOwnAndTheOthersAreKept) {
    // A good user record (Money 500, Sound true) with one field replaced; the reader starts from a
    // new game's values (Money 30).
    struct Case {
        const char* field;
        const char* value; // JSON text; null: the field is left out
        const char* line;  // the repair line; null: nothing to repair
        int money;
        bool haptic;
        Mode mode;
        std::map<int, int> test;
    };
    // The value of Test in the good record, expected wherever another field is the bad one.
    const std::map<int, int> kTest = {{3, 9}};
    // A number goes to the nearest usable one: 1e30 becomes 2147483647, -5 becomes 0 and 1.5
    // becomes 1, while 2.0 is whole and needs no repair. Text or a missing field leaves Money at
    // its starting 30. In Test each entry is judged alone: "x" and "4" are dropped, "5" is clamped
    // and "6" is kept. They are named in key order, the order in which the JSON object holds them.
    const std::vector<Case> cases = {
        {"Money", "1e30",
         R"(Money clamped: the record "userdata" has Money 1e+30, above 2147483647; it is now 2147483647)",
         INT_MAX, true, Mode::C, kTest},
        {"Money", "1.5",
         R"(Money clamped: the record "userdata" has Money 1.5, not a whole number; it is now 1)", 1, true,
         Mode::C, kTest},
        {"Money", "-5", R"(Money clamped: the record "userdata" has Money -5, below 0; it is now 0)", 0, true,
         Mode::C, kTest},
        {"Money", "5000000000", "Money 5000000000, above 2147483647; it is now 2147483647", INT_MAX, true,
         Mode::C, kTest},
        {"Money", R"("lots")", R"(has Money "lots", not a whole number; it is now 30)", 30, true, Mode::C,
         kTest},
        {"Money", nullptr, R"(the record "userdata" has no Money; it is now 30)", 30, true, Mode::C, kTest},
        {"Money", "2.0", nullptr, 2, true, Mode::C, kTest},
        {"Haptic", R"("yes")",
         R"(the record "userdata" has Haptic "yes", not true or false; it is now false)", 500, false, Mode::C,
         kTest},
        {"Haptic", "1", "has Haptic 1, not true or false; it is now false", 500, false, Mode::C, kTest},
        {"Mode", "9", "has Mode 9, not one of 0 (A), 1 (B), 2 (C), 3 (D); it is now 0 (A)", 500, true,
         Mode::A, kTest},
        {"Mode", "null", "has Mode null, not one of", 500, true, Mode::A, kTest},
        {"Test",
         R"({"x": 1, "4": "two", "5": 1e12, "6": 2})",
         R"(has Test entries it cannot use as they are: "4": "two" is not a whole number (dropped), "5": 1000000000000.0 is above 2147483647 (now 2147483647), "x" is not a whole number (dropped))",
         500,
         true,
         Mode::C,
         {{5, INT_MAX}, {6, 2}}},
        {"Test", "[1, 2]", "has Test [1,2], not an object; it is now {}", 500, true, Mode::C, {}},
        {"StageDataSaved", R"("no")", "has StageDataSaved \"no\", not true or false; it is now false", 500,
         true, Mode::C, kTest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + (c.value ? c.value : "(missing)"));
        json doc = json::parse(
            R"({"Mode": 2, "CurrentStageNo": 0, "Money": 500, "Haptic": true, "Sound": true, "Test": {"3": 9}})");
        if (c.value)
            doc[c.field] = json::parse(c.value);
        else
            doc.erase(c.field);
        UserData u;
        // Set before reading, and different from the record's 500, so a fallback to the starting
        // value can be told from a value that was read.
        u.Money = 30;
        json extras;
        SaveRecordFields::Repairs repairs;
        UserData::FromJson(doc, u, extras, repairs);
        EXPECT_EQ(u.Money, c.money);
        EXPECT_EQ(u.Haptic, c.haptic);
        EXPECT_EQ(u.Mode, c.mode);
        EXPECT_EQ(u.Test, c.test);
        EXPECT_TRUE(u.Sound) << "the other fields are kept";
        EXPECT_EQ(extras, json::object());
        // A null line means a value that is good as it stands, so no entry may be in the list.
        if (!c.line) {
            EXPECT_TRUE(repairs.empty());
            continue;
        }
        // An ASSERT, because the lines below read the first entry.
        ASSERT_EQ(repairs.size(), 1u);
        EXPECT_EQ(repairs[0].field, c.field);
        EXPECT_NE(repairs[0].line.find(c.line), std::string::npos) << repairs[0].line;
    }

    // The stage record: every field repaired at once, one entry each, in the record's order.
    StageData st;
    json extras;
    SaveRecordFields::Repairs repairs;
    // Four kinds of damage at once: text for a number, a number too large, a dictionary with the
    // level 2.5 (cut to 2) and a key that is no number (dropped), and null for a dictionary (made
    // empty).
    StageData::FromJson(json::parse(R"({"PlayerLv": "three", "Experience": 1e99,
                                        "OpenFacilityDictionary": {"1000": 2.5, "counter": 1},
                                        "RemainMoneyDictionary": null})"),
                        st, extras, repairs);
    EXPECT_EQ(st.PlayerLv, 0);
    EXPECT_EQ(st.Experience, INT_MAX);
    EXPECT_EQ(st.OpenFacilityDictionary, (std::map<int, int>{{1000, 2}}));
    EXPECT_TRUE(st.RemainMoneyDictionary.empty());
    std::vector<std::string> fields;
    for (const auto& r : repairs) {
        fields.push_back(r.field);
        EXPECT_EQ(r.line.rfind("the record \"stagedata\" has ", 0), 0u) << r.line;
    }
    // PlayerLv comes first although Experience sorts before it in the JSON object, so the order is
    // the reader's own and not that of the keys.
    EXPECT_EQ(fields, (std::vector<std::string>{"PlayerLv", "Experience", "OpenFacilityDictionary",
                                                "RemainMoneyDictionary"}));
}
