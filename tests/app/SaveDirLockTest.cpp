/*
 * Checks that one save folder serves one running game at a time, both through SaveDirLock directly
 * and by launching the game binary. A Holder child process plays the first copy, while RunGame
 * launches the second and hands back its exit status and error text. The tests that launch against
 * a Holder first let a game make a save and end, then start the Holder, so the refused launch has
 * something to damage. The last two tests cover folders that cannot be made, written or read,
 * where play may go on without a lock.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "../game/StartUpTestSupport.h"
#include "../game/UnprivilegedRun.h"
#include "engine/save/SaveDirLock.h"

using engine::SaveDirLock;
using startup_test::TempDir;
namespace fs = std::filesystem;

namespace {

/// Runs the game binary; returns its exit status with its error output in `err`.
int RunGame(const std::string& args, const TempDir& dir, std::string& err) {
    // The arguments go to the shell as they stand, so callers put their own quotes around paths.
    const std::string cmd =
        std::string("'") + BATHHOUSE_BINARY + "' " + args + " > /dev/null 2> '" + dir.File("err.txt") + "'";
    // std::system waits for the command, so err.txt is complete when it is read; its result is a
    // wait status that still has to be decoded.
    const int status = std::system(cmd.c_str());
    err = startup_test::ReadFile(dir.File("err.txt"));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Another process that holds the lock on `folder` until Stop().
class Holder {
  public:
    // Two pipes tie the processes together: one brings back a single byte saying whether the lock
    // was taken, the other tells the child to end by being closed. If a pipe cannot be made,
    // m_locked stays false and Locked() shows it.
    explicit Holder(const std::string& folder) {
        int ready[2], stop[2];
        if (pipe(ready) != 0 || pipe(stop) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            // The child must drop its own copy of the writing end, or its read below would never
            // see the end of the pipe.
            close(stop[1]);
            SaveDirLock lock;
            std::string error;
            const char answer = lock.Acquire(folder, error) == SaveDirLock::Status::Locked ? 'y' : 'n';
            if (write(ready[1], &answer, 1) != 1) _exit(1);
            char c;
            while (read(stop[0], &c, 1) > 0) {
            }
            // Ends the child without running the test program's exit handlers or the destructor of
            // the lock, so the lock lasts as long as the process.
            _exit(0);
        }
        // With the parent's copy closed, a child that dies before answering makes the read below
        // return 0 instead of waiting forever.
        close(ready[1]);
        close(stop[0]);
        m_stop = stop[1];
        char answer = 'n';
        // Waits for the answer, so once the constructor returns the lock is either held or known
        // not to be.
        m_locked = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~Holder() { Stop(); }
    bool Locked() const { return m_locked; }
    // Closing the pipe ends the child's read loop, and waitpid returns only when the process is
    // gone, so the folder can be taken straight afterwards. Resetting m_pid makes the destructor's
    // later call do nothing.
    void Stop() {
        if (m_pid <= 0) return;
        close(m_stop);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

  private:
    pid_t m_pid = -1;
    int m_stop = -1;
    bool m_locked = false;
};

} // namespace

TEST(SaveDirLock, OneHolderAtATimeAndAReleasedLockCanBeTakenAgain) {
    TempDir dir;
    // Neither new nor new/save exists yet, so Acquire has to make both levels.
    const std::string folder = dir.File("new/save");
    std::string error;
    {
        SaveDirLock first;
        ASSERT_EQ(first.Acquire(folder, error), SaveDirLock::Status::Locked) << error;
        EXPECT_TRUE(fs::is_directory(folder)) << "the folder is made";
        EXPECT_TRUE(first.Held());

        // Even in the same process a second lock is refused, with the folder named.
        SaveDirLock second;
        EXPECT_EQ(second.Acquire(folder, error), SaveDirLock::Status::InUse);
        EXPECT_EQ(error, "the save folder " + folder + " is in use by another running copy of the game");
        EXPECT_FALSE(second.Held());

        first.Release();
        // The object refused above is used again, so a failed Acquire must leave it able to try
        // later. It still holds the lock when the block ends, and the loop below relies on its
        // destructor to let go.
        EXPECT_EQ(second.Acquire(folder, error), SaveDirLock::Status::Locked) << error;
    }
    // Sessions one after another in one process: each lock ends with its object.
    for (int i = 0; i < 3; ++i) {
        SaveDirLock again;
        EXPECT_EQ(again.Acquire(folder, error), SaveDirLock::Status::Locked) << error;
    }
    // A folder that cannot be made is a failure with a reason, not a folder in use.
    startup_test::WriteFile(dir.File("file"), "x");
    SaveDirLock blocked;
    // The parent is a regular file, so no folder can be made under it.
    EXPECT_EQ(blocked.Acquire(dir.File("file/save"), error), SaveDirLock::Status::Failed);
    EXPECT_NE(error.find(dir.File("file/save")), std::string::npos) << error;
}

TEST(SaveDirLock, ASecondCopyOfTheGameRefusesTheFolderAndLeavesTheLiveSaveInPlace) {
    TempDir dir;
    const std::string save = dir.File("save");
    std::string err;
    ASSERT_EQ(RunGame("--headless --seconds 6 --save-dir '" + save + "'", dir, err), 0) << err;
    const std::string bytes = startup_test::ReadFile(save + "/save.db");
    ASSERT_FALSE(bytes.empty());

    Holder running(save);
    ASSERT_TRUE(running.Locked());
    EXPECT_NE(RunGame("--headless --fresh --frames 10 --save-dir '" + save + "'", dir, err), 0);
    // The whole error text is compared, so the refused launch may print nothing besides this line.
    EXPECT_EQ(err, "bathhouse: the save folder " + save + " is in use by another running copy of the game\n");
    EXPECT_TRUE(startup_test::ReadFile(save + "/save.db") == bytes) << "the live save was touched";
    // The refused --fresh launch must not have set the live save aside under a save.db.old- name
    // either.
    for (auto& e : fs::directory_iterator(save))
        EXPECT_EQ(e.path().filename().string().find("save.db.old-"), std::string::npos) << e.path();

    // Once the other copy has ended the folder is free again.
    running.Stop();
    EXPECT_EQ(RunGame("--headless --fresh --frames 10 --save-dir '" + save + "'", dir, err), 0) << err;
}

TEST(SaveDirLock, NoFileRemovedOrRenamedInTheFolderLetsASecondCopyIn) {
    struct Case {
        const char* name;
        std::function<void(const std::string& save)> change;
    };
    // The changes strike while the Holder is running, so the lock must not depend on a file
    // keeping its name inside the folder.
    const std::vector<Case> cases = {
        {"every file removed",
         [](const std::string& save) {
             for (auto& e : fs::directory_iterator(save))
                 fs::remove_all(e.path());
         }},
        {"every file renamed",
         [](const std::string& save) {
             // The names are gathered first, since an iterator may also return entries renamed
             // during the walk, and save.db.moved could then be renamed again.
             std::vector<fs::path> files;
             for (auto& e : fs::directory_iterator(save))
                 files.push_back(e.path());
             for (const fs::path& f : files)
                 fs::rename(f, f.string() + ".moved");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string save = dir.File("save");
        std::string err;
        ASSERT_EQ(RunGame("--headless --seconds 6 --save-dir '" + save + "'", dir, err), 0) << err;
        Holder running(save);
        ASSERT_TRUE(running.Locked());
        c.change(save);

        SaveDirLock second;
        EXPECT_EQ(second.Acquire(save, err), SaveDirLock::Status::InUse);
        second.Release();
        EXPECT_NE(RunGame("--headless --frames 10 --save-dir '" + save + "'", dir, err), 0);
        EXPECT_EQ(err,
                  "bathhouse: the save folder " + save + " is in use by another running copy of the game\n");
        // The change took save.db away, so finding one now would mean the refused launch had
        // written it.
        EXPECT_FALSE(fs::exists(save + "/save.db")) << "the second copy made a save beside the first";
    }
}

TEST(SaveDirLock, AFolderThatCannotBeMadeIsPlayedWithoutTheLockAndWithoutSaving) {
    TempDir dir;
    startup_test::WriteFile(dir.File("file"), "x");
    // The save path runs through a regular file, so the folder cannot be made; the game must still
    // end with status 0 and say why on the error stream.
    const std::string save = dir.File("file/save");
    std::string err;
    EXPECT_EQ(RunGame("--headless --fresh --seconds 2 --save-dir '" + save + "'", dir, err), 0) << err;
    EXPECT_NE(err.find("bathhouse: the save folder " + save + " cannot be made"), std::string::npos) << err;
    EXPECT_NE(err.find("the game goes on without the lock"), std::string::npos) << err;
    EXPECT_EQ(err.find("--fresh"), std::string::npos) << err;
}

TEST(SaveDirLock, AFolderThatCannotBeWrittenIsLockedAndOneThatCannotBeReadIsPlayedWithoutALock) {
    TempDir dir;
    const std::string folder = dir.Path();
    // This is mode 0755; taking away the write bits leaves 0555, and taking away the read bits
    // leaves 0311.
    const auto open = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    const auto read = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "the folder cannot be written" : "the folder cannot be read");
        // Both rounds use one folder, so each starts from the full mode and loses only its own
        // bits.
        fs::permissions(folder, open);
        fs::permissions(folder, readable ? write : read, fs::perm_options::remove);
        // Root passes over permission bits, so the checks run in a child without those rights, and
        // their failures come back in run.failures.
        startup_test::ChildResult run = startup_test::RunUnprivileged([&](startup_test::ChildChecks& check) {
            startup_test::LogCapture log;
            SaveDirLock lock;
            std::string error;
            const SaveDirLock::Status status = lock.Acquire(folder, error);
            if (readable) {
                check.Expect(status == SaveDirLock::Status::Locked,
                             "a folder that cannot be written is not locked");
                SaveDirLock second;
                check.Expect(second.Acquire(folder, error) == SaveDirLock::Status::InUse,
                             "the lock does not keep a second copy out");
            } else {
                check.Expect(status == SaveDirLock::Status::Unlocked, "refused: " + error);
                check.Expect(log.CountContaining(folder, engine::LogLevel::Warning) == 1,
                             "no line says the folder is used without a lock");
            }
            return 0;
        });
        // Restored before the skip or the check below, so the folder has its usual mode however
        // the test ends.
        fs::permissions(folder, open);
        if (run.skipped) GTEST_SKIP() << "running as root, and cannot switch to the nobody account";
        EXPECT_EQ(run.status, 0) << run.failures;
    }
}
