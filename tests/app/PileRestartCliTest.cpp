// The bot plays a new game with --check-invariants, quits with money lying on the piles, and plays on
// from that save in a second launch: the second run starts with what lay on the piles, its ledger
// balances the whole time, and what it found on them is what the first left there.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgramTestSupport.h"

namespace {

using namespace program_test;
using nlohmann::json;

/// One headless launch of the bot on the save in `dir`, checking the game's rules after every frame;
/// its report (null when the run failed).
json Play(const Scratch& dir, const std::string& name, const char* seconds) {
    Program p({"--headless", "--autoplay", "--seed", "3", "--seconds", seconds, "--check-invariants",
               "--save-dir", dir.File("save"), "--report", dir.File(name + ".json")},
              dir.File(name + ".out"), dir.File(name + ".err"));
    const int code = p.Wait(std::chrono::seconds(240));
    EXPECT_EQ(code, 0) << name << ":\n" << p.Err();
    return code == 0 ? json::parse(ReadFile(dir.File(name + ".json")), nullptr, false) : json();
}

} // namespace

TEST(PileRestartCli, TheLedgerBalancesAcrossAQuitAndARestartWithMoneyOnThePiles) {
    Scratch dir("pile-restart");
    const json first = Play(dir, "first", "300");
    ASSERT_TRUE(first.is_object());
    const json& before = first["money_ledger"];
    ASSERT_GT(before.value("on_piles", 0), 0) << "the bot left nothing on the piles: " << before.dump();

    const json second = Play(dir, "second", "120");
    ASSERT_TRUE(second.is_object());
    const json& after = second["money_ledger"];
    SCOPED_TRACE(after.dump());
    auto at = [&after](const char* key) { return after.value(key, -1); };
    EXPECT_EQ(at("start"), first["money"].get<int>());
    EXPECT_EQ(at("on_piles_at_start"), before.value("on_piles", -1));
    // Everything that lay on the piles or was paid onto them was collected or still lies there.
    EXPECT_EQ(at("on_piles_at_start") + at("paid_by_customers"), at("collected") + at("on_piles"));
    EXPECT_EQ(at("start") + at("collected") - at("spent"), second["money"].get<int>());
}
