// A window game with the counter and the locker room bought and customers coming in, its invariants
// checked, recorded and replayed headless to the same state.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "../game/ClosedLoopPlayer.h"
#include "../game/SessionTestRun.h"
#include "WindowGameTest.h"

namespace {

using namespace window_test;

/// A save in `dir` where the closed-loop player has bought the counter and the locker room and served
/// for a while.
void MakeOpenSave(const std::string& dir) {
    session_test::SessionRun run(4);
    long_run::ClosedLoopPlayer player(run.session->GetScene());
    run.session->SetInputSource(&player);
    run.Frames(30 * 30, 1.0f / 30.0f);
    run.session->SetInputSource(nullptr);
    run.session.reset(); // quits, saves and closes the store
    std::filesystem::copy(run.save.Path(), dir, std::filesystem::copy_options::recursive);
}

class WindowCustomersReplay : public WindowGameTest {
  protected:
    void SetUp() override { OpenDisplay("customers", false); }
};

} // namespace

TEST_F(WindowCustomersReplay, CustomersComingInAWindowGameReplayHeadlessToTheSameState) {
    MakeOpenSave(m_dir + "/save");
    // Customers come every 2 to 4 s once the stage has started and walk to the counter's line.
    std::string file;
    nlohmann::json recorded;
    ASSERT_NO_FATAL_FAILURE(RecordWindowGame({"--save-dir", m_dir + "/save"}, 15.0, file, recorded));
    EXPECT_EQ(recorded["facilities"]["1000"], 1) << recorded.dump();
    EXPECT_EQ(recorded["facilities"]["1001"], 1) << recorded.dump();
    EXPECT_GE(recorded["customers_spawned"].get<int>(), 3) << recorded.dump();

    nlohmann::json replayed;
    ASSERT_NO_FATAL_FAILURE(
        ExpectReplayOf(recorded, file, "headless", {"--headless", "--check-invariants"}, replayed));
    for (const char* key : {"customers_spawned", "customers_served", "money_ledger", "longest_wait_s"})
        EXPECT_EQ(replayed[key], recorded[key]) << key;
}

#endif
