// A window game started with the whole bath house bought (--open-all), its invariants checked,
// recorded and replayed headless to the same state.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowOpenAllReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("openall", false); }
};

} // namespace

TEST_F(WindowOpenAllReplay, TheWholeBathHouseInAWindowReplaysHeadlessToTheSameState) {
    std::string file;
    nlohmann::json recorded;
    ASSERT_NO_FATAL_FAILURE(
        RecordWindowGame({"--open-all", "--fresh", "--save-dir", m_dir + "/save"}, 15.0, file, recorded));
    // Every facility restored at its top level, no purchase made in the run.
    EXPECT_EQ(recorded["facilities"]["1000"], 5) << recorded.dump();
    EXPECT_EQ(recorded["facilities"]["4004"], 3) << recorded.dump();
    EXPECT_EQ(recorded["purchases"].size(), 0u) << recorded.dump();
    EXPECT_GE(recorded["customers_spawned"].get<int>(), 3) << recorded.dump();

    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(
        ExpectReplayOf(recorded, file, "headless", {"--headless", "--check-invariants"}, replayed));
    for (const char* key : {"facilities", "player_lv", "experience", "customers_spawned", "customers_served",
                            "money_ledger", "longest_wait_s"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
}

#endif
