/*
 * Pins the numbers of the game's enums and checks the name tables that turn them into text and
 * back. The first test holds chosen values fixed, a shared round trip then walks the table of each
 * listed enum through the name lookup and the JSON reader, and the last test feeds that reader
 * input it has to reject. The tests share no state, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/content/EnumNames.h"
#include "game/core/GameEnumNames.h"
#include "game/services/AnalyticsSdk.h"
#include "game/services/AttributionSdk.h"

using nlohmann::json;

// ReadEnum accepts plain numbers, so a value that shifts would give numbers in existing content
// another meaning. Both sides of gaps are pinned, such as 2002 and 2011 in FacilityType.
TEST(GameEnums, FixedNumbersKeepTheirGaps) {
    EXPECT_EQ(static_cast<int>(EffectType::None), -1);
    EXPECT_EQ(static_cast<int>(EffectType::ChangeCloth), 0);
    EXPECT_EQ(static_cast<int>(EffectType::Dust), 8);
    EXPECT_EQ(static_cast<int>(EffectType::Emoji_Common), 9);
    EXPECT_EQ(static_cast<int>(EffectType::Emoji_WaitingForCleaning1), 24);
    EXPECT_EQ(static_cast<int>(EffectType::Emoji_WineSpa), EffectTypeCount - 1);
    EXPECT_EQ(static_cast<int>(PopupType::None), -1);
    EXPECT_EQ(static_cast<int>(GameStep::InGame), 1);
    EXPECT_EQ(static_cast<int>(SendLogType::FacilityProgress), 5);
    EXPECT_EQ(static_cast<int>(ObjectType::Money), 0);
    EXPECT_EQ(static_cast<int>(TemperatureType::Hot), 2);
    EXPECT_EQ(static_cast<int>(NPCType::Customer), 4);
    EXPECT_EQ(static_cast<int>(HumanState::SaunaSeat), 16);
    EXPECT_EQ(static_cast<int>(HumanState::HappyWalk01), 17);
    EXPECT_EQ(static_cast<int>(HumanState::HappyWalk03), 19);
    EXPECT_EQ(static_cast<int>(FacilityType::CustomerGenerate), 1);
    EXPECT_EQ(static_cast<int>(FacilityType::Locker), 1001);
    EXPECT_EQ(static_cast<int>(FacilityType::ShowerRoom01), 2001);
    EXPECT_EQ(static_cast<int>(FacilityType::ShowerRoom02), 2002);
    EXPECT_EQ(static_cast<int>(FacilityType::Spa_Hot), 2011);
    EXPECT_EQ(static_cast<int>(FacilityType::Event03), 2015);
    EXPECT_EQ(static_cast<int>(FacilityType::Bulma), 3000);
    EXPECT_EQ(static_cast<int>(FacilityType::BathRoom), 3003);
    EXPECT_EQ(static_cast<int>(FacilityType::CleanAI02), 4004);
    EXPECT_EQ(static_cast<int>(CustomerState::Exit), 9);
    EXPECT_EQ(static_cast<int>(CustomerState::FootBath), 11);
    EXPECT_EQ(static_cast<int>(PathType::Hallway03), 9);
    static_assert(sizeof(FacilityType) == 4 && sizeof(EffectType) == 4);
}

namespace {

/// Every name reads back as its value, by name and by number; names and numbers are unique.
template <class E> void ExpectRoundTrip(std::size_t count) {
    auto names = engine::EnumNames<E>::Get();
    // The caller gives the count by hand, so a row added to a table or dropped from it fails here
    // until that number changes too.
    EXPECT_EQ(names.size(), count);
    std::set<std::string_view> seenNames;
    std::set<int> seenValues;
    for (auto& [name, value] : names) {
        // A repeated key makes insert return false in `second`, which catches two rows sharing a
        // name or a number.
        EXPECT_TRUE(seenNames.insert(name).second) << name;
        EXPECT_TRUE(seenValues.insert(static_cast<int>(value)).second) << name;
        EXPECT_EQ(engine::EnumName(value), name);
        // Content may hold either form, so each value is read once from a string and once from an
        // integer.
        for (const json& j : {json(std::string(name)), json(static_cast<int>(value))}) {
            E read{};
            engine::ReadEnum(engine::JsonReader(j, "t.json", "/v"), read);
            EXPECT_EQ(read, value) << name;
        }
    }
}

} // namespace

TEST(GameEnums, NamesRoundTrip) {
    ExpectRoundTrip<Mode>(4);
    ExpectRoundTrip<GameStep>(3);
    ExpectRoundTrip<SendLogType>(6);
    ExpectRoundTrip<PopupType>(3);
    // Effects 0 to 27 plus None at -1 make 29.
    ExpectRoundTrip<EffectType>(29);
    ExpectRoundTrip<ObjectType>(2);
    ExpectRoundTrip<TemperatureType>(3);
    ExpectRoundTrip<NPCType>(6);
    ExpectRoundTrip<HumanState>(20);
    ExpectRoundTrip<FacilityType>(19);
    ExpectRoundTrip<CustomerState>(12);
    ExpectRoundTrip<PathType>(10);
    EXPECT_EQ(engine::EnumName(EffectType::Emoji_HotNKoreanSpa), "Emoji_HotNKoreanSpa");
    EXPECT_EQ(engine::EnumName(FacilityType::Spa_Ice), "Spa_Ice");
}

TEST(GameEnums, ServiceNamesComeFromTheSameTablesAndUnnamedValuesPrintAsNumbers) {
    ExpectRoundTrip<ProgressionStatus>(3);
    ExpectRoundTrip<AdAction>(6);
    ExpectRoundTrip<AdType>(6);
    ExpectRoundTrip<AttributionEnvironment>(2);
    ExpectRoundTrip<AttributionLogLevel>(7);
    EXPECT_EQ(engine::EnumText(AdAction::RewardReceived), "RewardReceived");
    // The text comes from the table and need not match the enumerator's spelling: here it is lower
    // case.
    EXPECT_EQ(engine::EnumText(AttributionLogLevel::Suppress), "suppress");
    EXPECT_EQ(engine::EnumText(PopupType::Option), "Option");
    // None of the three GameStep names belongs to 7, so the digits are printed instead.
    EXPECT_EQ(engine::EnumText(static_cast<GameStep>(7)), "7");
    EXPECT_EQ(engine::EnumText(PopupType::None), "None");
    GameStep step = GameStep::Loading;
    // A failed lookup leaves the output alone, so a default set beforehand survives.
    EXPECT_FALSE(engine::EnumFromName("Nowhere", step));
    EXPECT_EQ(step, GameStep::Loading);
}

TEST(GameEnums, UnknownNamesAndNumbersAreRefused) {
    // Near misses: the beginning of Emoji_WineSpa, the number just past the last effect (27), and
    // a boolean that must not count as 1.
    for (const json& j : {json("Emoji_Wine"), json(28), json(true)}) {
        // Starting from a named value shows up a read that writes its output before throwing.
        EffectType e = EffectType::Dust;
        EXPECT_THROW(engine::ReadEnum(engine::JsonReader(j, "t.json", "/v"), e), engine::ContentError);
        EXPECT_EQ(e, EffectType::Dust);
    }
    FacilityType f{};
    // 2003 lies in the gap between 2002 and 2011, so a plain range check would wrongly let it
    // through.
    EXPECT_THROW(engine::ReadEnum(engine::JsonReader(json(2003), "t.json", "/v"), f), engine::ContentError);
}
