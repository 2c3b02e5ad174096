// The end-of-run report goes where its name leads without replacing what the name stands for.

#include <gtest/gtest.h>

#include <future>
#include <nlohmann/json.hpp>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "ProgramTestSupport.h"

namespace {

using namespace program_test;
using nlohmann::json;
namespace fs = std::filesystem;

/// A short headless run that writes its report to `report`; returns the exit status.
int RunWithReport(const Scratch& dir, const std::string& report, std::string& err) {
    Program p({"--headless", "--frames", "5", "--save-dir", dir.File("save"), "--report", report},
              dir.File("out.txt"), dir.File("err.txt"));
    int code = p.Wait(std::chrono::seconds(120));
    err = p.Err();
    return code;
}

/// Writing there fails for want of room.
bool IsFull(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    bool full = ::write(fd, "x", 1) < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

/// Reads what writers put into the pipe `path` until the first writer closes it, for at most a minute.
/// The pipe is opened without waiting, so a writer that never comes does not hold the test.
std::string ReadPipe(const std::string& path) {
    std::string text;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0 && !text.empty()) break; // the writer is done
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::close(fd);
    return text;
}

bool IsReport(const std::string& text) {
    json doc = json::parse(text, nullptr, false);
    return doc.is_object() && doc.value("frames", 0) == 5;
}

} // namespace

TEST(ReportFile, ARegularFileIsReplacedWholeAndKeepsItsPermissions) {
    Scratch dir("report-regular");
    const std::string report = dir.File("run.json");
    { std::ofstream(report) << "old"; }
    ASSERT_EQ(::chmod(report.c_str(), 0640), 0);
    std::string err;
    ASSERT_EQ(RunWithReport(dir, report, err), 0) << err;
    EXPECT_TRUE(IsReport(ReadFile(report)));
    struct stat st {};
    ASSERT_EQ(::stat(report.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // Nothing is left beside it.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.Path()))
        files += e.is_regular_file() && e.path().filename().string().starts_with("run.json");
    EXPECT_EQ(files, 1);
}

TEST(ReportFile, ALinkStaysALinkAndItsTargetGetsTheReport) {
    Scratch dir("report-link");
    fs::create_directories(dir.File("elsewhere"));
    const std::string target = dir.File("elsewhere/real.json"), link = dir.File("run.json");
    { std::ofstream(target) << "old"; }
    fs::create_symlink(target, link);
    // A link that leads nowhere yet makes its target.
    const std::string dangling = dir.File("new.json"), newTarget = dir.File("elsewhere/new-real.json");
    fs::create_symlink(newTarget, dangling);

    for (const auto& [name, real] : {std::pair{link, target}, std::pair{dangling, newTarget}}) {
        std::string err;
        ASSERT_EQ(RunWithReport(dir, name, err), 0) << err;
        EXPECT_TRUE(fs::is_symlink(name)) << name;
        EXPECT_EQ(fs::read_symlink(name), real);
        EXPECT_TRUE(IsReport(ReadFile(real))) << real;
    }
}

TEST(ReportFile, APipeStaysAPipeAndItsReaderGetsTheReport) {
    Scratch dir("report-fifo");
    const std::string fifo = dir.File("run.fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader hands back what came through the pipe (a writer's open waits for it to be there).
    auto read = std::async(std::launch::async, [fifo] { return ReadPipe(fifo); });
    std::string err;
    EXPECT_EQ(RunWithReport(dir, fifo, err), 0) << err;
    EXPECT_TRUE(IsReport(read.get()));
    struct stat st {};
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ReportFile, AFullDeviceFailsTheRunWithOneLine) {
    Scratch dir("report-full");
    // A full device of this test's own where the system lets one be made (so that a writer that
    // replaced the name would not spoil the system's), else the system's /dev/full.
    std::string full = dir.File("full");
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0 || !IsFull(full)) {
        std::error_code ec;
        fs::remove(full, ec);
        full = "/dev/full";
    }
    if (!IsFull(full)) GTEST_SKIP() << "no full device here";
    std::string err;
    EXPECT_EQ(RunWithReport(dir, full, err), 1);
    EXPECT_EQ(Lines(err), std::vector<std::string>{"bathhouse: cannot write the report " + full +
                                                   ": No space left on device"});
    struct stat st {};
    ASSERT_EQ(::lstat(full.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << full << " is no longer a device";
}
