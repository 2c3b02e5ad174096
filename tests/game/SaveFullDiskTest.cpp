// The save sequence on a disk that really fills up: a small tmpfs of the test's own (mounted in a
// private mount namespace, so nothing outside the test sees it), filled but for some room, with the
// room swept page by page. After each play the next launch is checked as in the failing-disk sweep.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "SaveSweepCheck.h"
#include "SaveSweepRun.h"
#include "SessionTestRun.h"

using save_sweep::Outcome;
using save_sweep::Progress;
namespace fs = std::filesystem;

namespace {

constexpr int kPage = 4096;
// The room left on the disk runs from none to this many pages, more than the sequence ever writes.
constexpr int kMostRoomPages = 32;
constexpr int kShards = 2;
// A child that could not make its disk exits with this, its reason in a file.
constexpr int kNoDisk = 77;

/// Mounts a 1 MiB tmpfs on `at` in a mount namespace of this process's own; false with `why`.
bool MountSmallDisk(const std::string& at, std::string& why) {
    if (::geteuid() != 0) {
        why = "mounting a tmpfs needs root";
        return false;
    }
    if (::unshare(CLONE_NEWNS) != 0) {
        why = std::string("cannot make a mount namespace: ") + std::strerror(errno);
        return false;
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0755") != 0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

/// Fills the disk that holds `filler` with that one file, then gives back `room` bytes of it.
bool Fill(const std::string& filler, off_t room) {
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    static_assert(kPage > 0);
    std::vector<char> chunk(kPage, 'f');
    off_t size = 0;
    for (ssize_t n; (n = ::write(fd, chunk.data(), chunk.size())) > 0;)
        size += n;
    const bool full = errno == ENOSPC;
    const bool ok = full && ::ftruncate(fd, size > room ? size - room : 0) == 0;
    ::close(fd);
    return ok;
}

/// What one play on the small disk gives.
struct Files {
    std::string out;    ///< the save folder as the play left it, copied out of the small disk
    std::string notes;  ///< what the play noted
    std::string reason; ///< why there is no small disk
    std::string full;   ///< the outcome of a launch made while the disk was still full, and its why
};

/// In a child: the sequence on the small disk with `roomPages` free, from a copy of `start` (empty:
/// no save); its save folder copied out when it is over; then a next launch on the disk filled again
/// (`progress` is what was saved before the play). The child's exit status.
int PlayOnSmallDisk(const std::string& disk, const std::string& start, const Progress& progress,
                    int roomPages, const Files& files) {
    const pid_t child = ::fork();
    if (child == 0) {
        engine::Log::SetConsole(false);
        ::alarm(120);
        std::string why;
        if (!MountSmallDisk(disk, why)) {
            std::ofstream(files.reason) << why;
            ::_exit(kNoDisk);
        }
        const std::string dir = disk + "/save";
        if (start.empty())
            fs::create_directories(dir);
        else
            save_sweep::CopyFolder(start, dir);
        if (!Fill(disk + "/filler", static_cast<off_t>(roomPages) * kPage)) {
            std::ofstream(files.reason) << "cannot fill the tmpfs";
            ::_exit(kNoDisk);
        }
        int status = 1;
        {
            FailingVfs vfs(FailingVfs::Fault::None, 0); // notes the calls; the disk itself fails
            status = save_sweep::Play(dir, vfs, files.notes);
        }
        save_sweep::CopyFolder(dir, files.out);
        // The next launch while the disk is still full: not a byte left.
        why.clear();
        Outcome outcome = Outcome::Failed;
        if (Fill(disk + "/filler-again", 0))
            outcome = save_sweep::CheckNextStart(dir, progress, save_sweep::ReadNotes(files.notes), why,
                                                 save_sweep::Disk::Full);
        else
            why = "cannot fill the tmpfs again";
        std::ofstream(files.full) << save_sweep::Name(outcome) << "\n" << why;
        ::_exit(status);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class SaveFullDisk : public ::testing::TestWithParam<std::tuple<bool, int>> {
  protected:
    void SetUp() override { AnalyticsJournal::Clear(); }
    void TearDown() override {
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }

    startup_test::LogCapture log;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    startup_test::TempDir saved, scratch;
};

} // namespace

TEST_P(SaveFullDisk, EveryRoomLeftOnAFullTmpfsLeavesAWholeSaveThatTheNextLaunchGoesOnFrom) {
    const auto [fromSave, shard] = GetParam();
    const Progress startProgress = save_sweep::NewGameSave(saved.Path());
    const std::string disk = scratch.File("disk");
    fs::create_directories(disk);

    std::map<Outcome, std::string> outcomes;
    for (int room = shard; room <= kMostRoomPages; room += kShards) {
        SCOPED_TRACE("with " + std::to_string(room) + " pages free");
        const std::string run = scratch.File("run-" + std::to_string(room));
        const Files files{run, run + ".notes", run + ".reason", run + ".full"};
        const int status = PlayOnSmallDisk(disk, fromSave ? saved.Path() : "", startProgress, room, files);
        if (status == kNoDisk) GTEST_SKIP() << startup_test::ReadFile(files.reason);
        EXPECT_EQ(status, save_sweep::kPlayed) << "the sequence did not go as scripted (step or signal)";
        std::string why;
        const Outcome outcome =
            save_sweep::CheckNextStart(files.out, startProgress, save_sweep::ReadNotes(files.notes), why);
        EXPECT_NE(outcome, Outcome::Failed) << why;
        const std::string full = startup_test::ReadFile(files.full);
        EXPECT_EQ(full.rfind(save_sweep::Name(Outcome::Failed), 0), std::string::npos)
            << "launched on the full disk: " << full;
        const std::string onFull = full.substr(0, full.find('\n'));
        outcomes[outcome] += (outcomes[outcome].empty() ? "" : " ") + std::to_string(room * kPage / 1024) +
                             "K" + (onFull == save_sweep::Name(outcome) ? "" : "(full: " + onFull + ")");
        fs::remove_all(run);
    }
    std::printf("[ full     ] %s, room left every %d KiB from %d KiB:\n",
                fromSave ? "saved game" : "new game", kShards * kPage / 1024, shard * kPage / 1024);
    for (const auto& [outcome, rooms] : outcomes)
        std::printf("[ full     ]   %s: %s\n", save_sweep::Name(outcome), rooms.c_str());
}

INSTANTIATE_TEST_SUITE_P(Tmpfs, SaveFullDisk,
                         ::testing::Combine(::testing::Bool(), ::testing::Range(0, kShards)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                             return std::string(std::get<0>(info.param) ? "Saved" : "NewGame") + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });
