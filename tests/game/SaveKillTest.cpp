#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

#include "StartUpTestSupport.h"
#include "engine/core/Random.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/UserDataManager.h"

using nlohmann::json;

namespace {

/// The child: starts the game's save manager on the save folder, reports what it loaded, then writes
/// without pause: a facility level (written at once) and the money (written on demand), and confirms
/// each pair once both writes have returned. It never returns; it is killed.
[[noreturn]] void WriteUntilKilled(int out) {
    engine::Log::SetConsole(false);
    startup_test::ManualScene s;
    s.Add<VariableManager>("Variables");
    UserDataManager* data = s.Add<UserDataManager>("UserData");
    s.scene->Begin();
    data->Load({});
    std::int64_t loaded[2] = {data->Money(), data->GetFacilityLv(1000)};
    if (write(out, loaded, sizeof loaded) != sizeof loaded) _exit(1);
    for (std::int64_t n = data->Money() + 1;; ++n) {
        data->SetMoney(n);
        data->SetFacilityLv(1000, static_cast<int>(n));
        data->SaveUserData();
        if (write(out, &n, sizeof n) != sizeof n) _exit(1);
    }
}

bool ReadAll(int fd, void* buf, std::size_t size) {
    auto* p = static_cast<char*>(buf);
    while (size > 0) {
        ssize_t got = read(fd, p, size);
        if (got <= 0) return false;
        p += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

struct OnDisk {
    std::string integrity;
    json user, stage;
};

/// Opens the save as the next launch would find it (after recovery of the journal), on a connection
/// that is closed again before the next fork.
OnDisk Inspect(const std::string& path) {
    OnDisk d;
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        d.integrity = "cannot open";
        sqlite3_close(db);
        return d;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        d.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "SELECT key, document FROM records", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // Every record must parse; a throw here fails the test.
            json doc = json::parse(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            (key == "userdata" ? d.user : d.stage) = std::move(doc);
        }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return d;
}

} // namespace

TEST(SaveKill, KillsDuringWritesNeverBreakTheSaveAndTheGameGoesOnFromTheLastWrite) {
    startup_test::TempDir dir;
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    GamePaths::Set(oldContent, dir.Path());
    const std::string path = dir.File(UserDataManager::kSaveFile);
    engine::Random::Seed(2024);

    const int kRounds = 24;
    std::int64_t expectMoney = VariableManager().StartMoney, expectLevel = 0;
    int caughtInFlight = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(fds[1]);
        }
        close(fds[1]);

        // The new launch goes on from the last completed write of the one before.
        std::int64_t loaded[2] = {};
        ASSERT_TRUE(ReadAll(fds[0], loaded, sizeof loaded));
        EXPECT_EQ(loaded[0], expectMoney);
        EXPECT_EQ(loaded[1], expectLevel);

        const int confirmations = engine::Random::Range(1, 30);
        std::int64_t last = loaded[0];
        for (int i = 0; i < confirmations; ++i)
            ASSERT_TRUE(ReadAll(fds[0], &last, sizeof last));
        usleep(static_cast<useconds_t>(engine::Random::Range(0, 2000)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        // Confirmations sent before the kill are still in the pipe.
        for (std::int64_t n; ReadAll(fds[0], &n, sizeof n);)
            last = n;
        close(fds[0]);

        OnDisk d = Inspect(path);
        ASSERT_EQ(d.integrity, "ok");
        ASSERT_TRUE(d.user.is_object());
        ASSERT_TRUE(d.stage.is_object());
        const std::int64_t money = d.user["Money"], level = d.stage["OpenFacilityDictionary"]["1000"];
        // A confirmed write is there; the one under way when the kill came may or may not be.
        EXPECT_TRUE(money == last || money == last + 1) << money << " after " << last;
        EXPECT_TRUE(level == last || level == last + 1) << level << " after " << last;
        EXPECT_LE(money, level) << "the level is written before the money";
        caughtInFlight += (level == last + 1);
        expectMoney = money;
        expectLevel = level;
    }
    // Nothing was ever set aside as broken.
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path();
    // The kills did land inside writes, not only between them.
    EXPECT_GT(caughtInFlight, 0);
    RecordProperty("KillsInsideAWrite", caughtInFlight);

    // And the game itself carries on from there.
    {
        engine::Log::SetConsole(false);
        startup_test::ManualScene s;
        s.Add<VariableManager>("Variables");
        UserDataManager* data = s.Add<UserDataManager>("UserData");
        s.scene->Begin();
        data->Load({});
        EXPECT_EQ(data->Money(), expectMoney);
        EXPECT_EQ(data->GetFacilityLv(1000), expectLevel);
        EXPECT_TRUE(data->SaveNotice().empty());
        engine::Log::SetConsole(true);
    }
    GamePaths::Set(oldContent, oldSave);
}
