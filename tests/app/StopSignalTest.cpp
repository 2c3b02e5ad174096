// Ctrl+C, SIGTERM and SIGHUP end a headless run cleanly: the game quits, saves and writes its report.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProgramTestSupport.h"
#include "engine/save/SaveStore.h"

namespace {

using namespace program_test;

/// Waits up to a minute for `path` to appear.
bool Appears(const std::string& path) {
    for (int i = 0; i < 600; ++i) {
        if (std::filesystem::exists(path)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(StopSignal, EachStopSignalEndsAHeadlessRunWithItsSaveAndReport) {
    for (int sig : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(std::string("signal ") + ::strsignal(sig));
        Scratch dir("stop-" + std::to_string(sig));
        const std::string save = dir.File("save"), report = dir.File("run.json");
        // Far longer than the test waits: only the signal ends it.
        Program p({"--headless", "--seconds", "100000", "--save-dir", save, "--report", report},
                  dir.File("out.txt"), dir.File("err.txt"));
        // The save file is opened while the game loads; frames run soon after.
        ASSERT_TRUE(Appears(save + "/save.db")) << p.Err();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        p.Signal(sig);
        ASSERT_EQ(p.Wait(std::chrono::seconds(60)), 0) << p.Err();

        // The quit hook saved the money the report ends with.
        nlohmann::json end = nlohmann::json::parse(ReadFile(report), nullptr, false);
        ASSERT_TRUE(end.is_object()) << ReadFile(report);
        EXPECT_LT(end["game_seconds"].get<double>(), 100000);
        engine::SaveStore store;
        ASSERT_TRUE(store.Open(save + "/save.db"));
        nlohmann::json user;
        int version = 0;
        ASSERT_EQ(store.Load("userdata", user, version), engine::SaveStore::LoadStatus::Ok);
        EXPECT_EQ(user["Money"], end["money"]);
    }
}
