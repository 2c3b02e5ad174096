// The failing-disk sweep: the save sequence played through the real game once for every write, sync,
// close and mapping of the save's index it makes, with that call failing (an I/O error, a full disk)
// or the game ending there, and after each the next launch checked.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <tuple>

#include "SaveSweepCheck.h"
#include "SaveSweepRun.h"
#include "SessionTestRun.h"
#include "game/data/UserDataManager.h"

using save_sweep::Note;
using save_sweep::Outcome;
using save_sweep::Progress;
using Fault = FailingVfs::Fault;
using nlohmann::json;

namespace {

// The points of one kind of fault are shared out among this many tests, so that ctest -j runs them
// side by side.
constexpr int kShards = 4;

struct Played {
    int status = -1; ///< the child's exit status; 128 + the signal that ended it
    std::vector<Note> notes;
};

/// Plays the sequence in a child process on the save in `dir`, its save going through a FailingVfs.
Played PlayInChild(const std::string& dir, Fault fault, std::uint64_t point, const std::string& notes) {
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetConsole(false);
        ::alarm(120); // a sequence that hangs is ended, and fails
        FailingVfs vfs(fault, point);
        ::_exit(save_sweep::Play(dir, vfs, notes));
    }
    Played p;
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        p.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    p.notes = save_sweep::ReadNotes(notes);
    return p;
}

const char* FaultName(Fault f) {
    switch (f) {
    case Fault::None:
        return "None";
    case Fault::IoError:
        return "IoError";
    case Fault::DiskFull:
        return "DiskFull";
    case Fault::End:
        return "End";
    }
    return "?";
}

/// What the sequence starts from.
enum class Start {
    NewGame,   ///< no save: the new game makes it
    SavedGame, ///< the save a new game wrote when it quit
    EndedGame, ///< the same save as a game that ended just after quitting left it: still in the WAL
};

const char* StartName(Start s) {
    switch (s) {
    case Start::NewGame:
        return "NewGame";
    case Start::SavedGame:
        return "Saved";
    case Start::EndedGame:
        return "Ended";
    }
    return "?";
}

/// A new game quit in a child process that ends before its save is closed.
void EndedGameSave(const std::string& dir) {
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetConsole(false);
        session_test::Launch first(dir, false);
        first.session->Quit();
        ::_exit(0);
    }
    if (child > 0) ::waitpid(child, nullptr, 0);
}

class SaveSweep : public ::testing::TestWithParam<std::tuple<Start, Fault, int>> {
  protected:
    void SetUp() override {
        AnalyticsJournal::Clear();
        // A new game's progress, and the save it writes when it quits.
        startProgress = save_sweep::NewGameSave(saved.Path());
        if (std::get<0>(GetParam()) == Start::EndedGame) {
            EndedGameSave(ended.Path());
            std::error_code ec;
            ASSERT_GT(std::filesystem::file_size(ended.File("save.db-wal"), ec), 0u)
                << "the records are not in the WAL";
        }
    }
    void TearDown() override {
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }

    startup_test::LogCapture log;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    /// A folder as the sequence starts from it.
    void Prepare(Start from, const std::string& dir) {
        if (from == Start::NewGame)
            std::filesystem::create_directories(dir);
        else
            save_sweep::CopyFolder((from == Start::SavedGame ? saved : ended).Path(), dir);
    }

    startup_test::TempDir saved, ended, scratch;
    Progress startProgress;
};

} // namespace

TEST_P(SaveSweep, EveryPointLeavesAWholeSaveThatTheNextLaunchGoesOnFrom) {
    const auto [from, fault, shard] = GetParam();

    // Once without a fault: the calls to sweep, and the sequence as scripted.
    const std::string cleanDir = scratch.File("clean");
    Prepare(from, cleanDir);
    const Played clean = PlayInChild(cleanDir, Fault::None, 0, scratch.File("clean.notes"));
    ASSERT_EQ(clean.status, save_sweep::kPlayed) << "the script did not get through step " << clean.status;
    std::vector<const Note*> calls;
    for (const Note& n : clean.notes)
        if (n.call) calls.push_back(&n);
    ASSERT_GT(calls.size(), 10u);
    bool pileSaved = false;
    for (const Note& n : clean.notes)
        pileSaved = pileSaved ||
                    (n.saved && !n.progress["stage"].value("StackMoneyDictionary", json::object()).empty());
    EXPECT_TRUE(pileSaved) << "the sequence never saved money lying on a pile";
    std::string why;
    ASSERT_EQ(save_sweep::CheckNextStart(cleanDir, startProgress, clean.notes, why), Outcome::Final) << why;

    std::map<Outcome, std::string> outcomes;
    for (std::uint64_t k = 1 + shard; k <= calls.size(); k += kShards) {
        const Note& call = *calls[k - 1];
        const std::string point = std::to_string(k) + " (" + call.op + " " + call.file + ")";
        SCOPED_TRACE("at call " + point);
        const std::string dir = scratch.File("run-" + std::to_string(k));
        Prepare(from, dir);
        const Played run = PlayInChild(dir, fault, k, dir + ".notes");
        const int expected = fault == Fault::End ? FailingVfs::kEndedStatus : save_sweep::kPlayed;
        EXPECT_EQ(run.status, expected) << "the sequence did not go as scripted (step or signal)";
        const Outcome outcome = save_sweep::CheckNextStart(dir, startProgress, run.notes, why);
        EXPECT_NE(outcome, Outcome::Failed) << why;
        outcomes[outcome] += (outcomes[outcome].empty() ? "" : " ") + point;
        std::filesystem::remove_all(dir);
    }
    std::printf("[ sweep    ] %s, %s, %zu calls, every %d from %d:\n",
                from == Start::NewGame     ? "new game"
                : from == Start::SavedGame ? "saved game"
                                           : "ended game",
                FaultName(fault), calls.size(), kShards, 1 + shard);
    for (const auto& [outcome, points] : outcomes)
        std::printf("[ sweep    ]   %s: %s\n", save_sweep::Name(outcome), points.c_str());
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveSweep,
                         ::testing::Combine(::testing::Values(Start::NewGame, Start::SavedGame,
                                                              Start::EndedGame),
                                            ::testing::Values(Fault::IoError, Fault::DiskFull, Fault::End),
                                            ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<std::tuple<Start, Fault, int>>& info) {
                             return std::string(StartName(std::get<0>(info.param))) +
                                    FaultName(std::get<1>(info.param)) + "_" +
                                    std::to_string(std::get<2>(info.param));
                         });
