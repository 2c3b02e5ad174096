// --record and --replay on the real program: a replay reports the recorded run's state hash; files it
// cannot play are refused with one line, and files that can be played with a doubt say so.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../game/StartUpTestSupport.h"
#include "engine/save/SaveDirLock.h"

using startup_test::ReadFile;
using startup_test::TempDir;
using startup_test::WriteFile;

namespace {

// code stays -1 when the shell did not exit normally. A program ended by a signal shows up as 128
// plus the signal, as the shell reports it.
struct Result {
    int code = -1;
    std::string out, err;
    // An empty stream gives an empty list, and the last newline adds no empty line, so the size is
    // the number of messages.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream s(err);
        for (std::string l; std::getline(s, l);)
            lines.push_back(l);
        return lines;
    }
};

// All tests share one recording, made once before the first of them. They must not change
// run.jsonl; a test that needs a different file writes it under another name.
class ReplayCli : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // One recorded headless run for every case.
        s_dir = std::make_unique<TempDir>();
        const std::string& d = s_dir->Path();
        // The folder must exist before this call, because Run puts its output files there. The 90
        // frames and seed 3 come back in the checks below. No --content is given, so the default
        // content must match kContent, which the replays name; otherwise they would be refused.
        s_recorded = Run({"--headless", "--frames", "90", "--seed", "3", "--save-dir", d + "/save", "--fresh",
                          "--record", d + "/run.jsonl", "--report", d + "/recorded.json"});
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    static Result Run(const std::vector<std::string>& args) {
        // Numbers the output files, so a later run does not overwrite those of an earlier one.
        static int n = 0;
        const std::string base = s_dir->File("out" + std::to_string(++n));
        // The single quotes keep a path with spaces as one word for the shell. An argument must
        // therefore not contain a single quote itself.
        std::string command = std::string("'") + BATHHOUSE_BINARY + "'";
        for (const std::string& a : args)
            command += " '" + a + "'";
        command += " >'" + base + ".out' 2>'" + base + ".err' </dev/null";
        const int status = std::system(command.c_str());
        Result r;
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadFile(base + ".out");
        r.err = ReadFile(base + ".err");
        return r;
    }
    /// Replays `file` headless into a report; the report's JSON (null when none was written).
    static nlohmann::json Replay(const std::string& file, Result& r, const std::string& content = kContent) {
        const std::string report = file + ".report.json";
        // Several tests replay run.jsonl and so share its report name. Without this, a refused
        // replay would seem to have written the report of an earlier one.
        std::filesystem::remove(report);
        r = Run({"--headless", "--replay", file, "--report", report, "--content", content});
        const std::string text = ReadFile(report);
        return text.empty() ? nlohmann::json() : nlohmann::json::parse(text);
    }
    static std::string Recording() { return ReadFile(s_dir->File("run.jsonl")); }
    /// The recording with its header changed by `edit`, written to `name`.
    static std::string WithHeader(const std::string& name, void (*edit)(nlohmann::json&)) {
        // The header is the first line. `end` is the position of its newline, and the rest of the
        // text is taken from there, so the frame lines stay byte for byte the same.
        std::string text = Recording();
        const std::size_t end = text.find('\n');
        nlohmann::json header = nlohmann::json::parse(text.substr(0, end));
        edit(header);
        // dump writes the keys in sorted order, so the new header may start with a different key
        // than the recorded one. The replay must not depend on that order.
        WriteFile(s_dir->File(name), header.dump() + text.substr(end));
        return s_dir->File(name);
    }
    static std::string RecordedHash() {
        return nlohmann::json::parse(ReadFile(s_dir->File("recorded.json")))["state_hash"];
    }

    static inline const std::string kContent = std::string(BATHHOUSE_SOURCE_DIR) + "/content";
    static inline std::unique_ptr<TempDir> s_dir;
    static inline Result s_recorded;
};

} // namespace

TEST_F(ReplayCli, AHeadlessReplayReportsTheRecordedStateHash) {
    // A failed recording is not noticed while the suite is set up, so each test checks it first
    // and shows the recorder's own error.
    ASSERT_EQ(s_recorded.code, 0) << s_recorded.err;
    Result r;
    const nlohmann::json report = Replay(s_dir->File("run.jsonl"), r);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.ErrLines().empty()) << r.err;
    EXPECT_EQ(report["state_hash"], RecordedHash());
    EXPECT_EQ(report["frames"], 90);
    EXPECT_EQ(report["seed"], 3);
    EXPECT_EQ(report["replay_of"], s_dir->File("run.jsonl"));
    // The file ends with its end line; the header names this build.
    const std::string text = Recording();
    // The end line repeats the number of recorded frames, 90 here.
    EXPECT_NE(text.find("\n{\"end\":90}\n"), std::string::npos);
    EXPECT_EQ(text.rfind("{\"replay\":\"bathhouse\",\"version\":2,", 0), 0u) << text.substr(0, 80);
}

TEST_F(ReplayCli, FilesThatCannotBePlayedAreRefusedWithOneLine) {
    ASSERT_EQ(s_recorded.code, 0) << s_recorded.err;
    const std::string file = s_dir->File("run.jsonl");
    // Other content: a copy of the content with one byte more.
    const std::string other = s_dir->File("content");
    std::filesystem::copy(kContent, other, std::filesystem::copy_options::recursive);
    // The added space leaves the JSON valid, so the refusal can only come from the content being
    // different, not from a parse error.
    WriteFile(other + "/tuning.json", ReadFile(other + "/tuning.json") + " ");
    // A malformed frame line in the middle.
    std::string text = Recording();
    std::size_t at = 0;
    for (int line = 1; line < 20; ++line)
        at = text.find('\n', at) + 1;
    const std::string broken = s_dir->File("broken.jsonl");
    // In {"f":19,"dt":oops} the first wrong character, the "o", is 13 bytes from the start of the
    // line, which is why the message below must name byte at + 13.
    WriteFile(broken, text.substr(0, at) + "{\"f\":19,\"dt\":oops}" + text.substr(text.find('\n', at)));
    // One version above and one below the format that is played, so newer and older files are both
    // refused.
    const std::string future = WithHeader("future.jsonl", [](nlohmann::json& h) { h["version"] = 3; });
    const std::string old = WithHeader("old.jsonl", [](nlohmann::json& h) { h["version"] = 1; });

    // line is the beginning of the expected message; what follows, such as a fingerprint or a
    // system error, may vary.
    struct Case {
        std::string file, content, line;
    };
    const std::vector<Case> cases = {
        {file, other, "bathhouse: --replay " + file + ": recorded with other content (fingerprint "},
        {future, kContent,
         "bathhouse: --replay " + future + ": written in replay format 3; this game plays format 2"},
        {old, kContent,
         "bathhouse: --replay " + old + ": written in replay format 1; this game plays format 2"},
        {broken, kContent,
         "bathhouse: --replay " + broken + ": line 20 (byte " + std::to_string(at + 13) +
             "): not valid JSON"},
        {s_dir->File("none.jsonl"), kContent,
         "bathhouse: --replay " + s_dir->File("none.jsonl") + ": cannot read the file: "},
    };
    for (const Case& c : cases) {
        Result r;
        const nlohmann::json report = Replay(c.file, r, c.content);
        EXPECT_NE(r.code, 0) << c.line;
        const std::vector<std::string> lines = r.ErrLines();
        // Has to stop the test on a mismatch, since lines[0] is read next.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << lines[0];
        EXPECT_TRUE(report.is_null()) << "no game was played";
    }
}

TEST_F(ReplayCli, AnotherBuildWarnsAndACutShortFilePlaysItsCompleteFrames) {
    ASSERT_EQ(s_recorded.code, 0) << s_recorded.err;
    // Only the name of the build differs. That is a doubt and not an error: a warning, exit status
    // 0 and the same state hash.
    const std::string otherBuild =
        WithHeader("build.jsonl", [](nlohmann::json& h) { h["build"] = "0.0.1+elsewhere"; });
    Result r;
    nlohmann::json report = Replay(otherBuild, r);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("bathhouse: --replay " + otherBuild +
                         ": warning: recorded by build 0.0.1+elsewhere, this is build "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(report["state_hash"], RecordedHash());

    // Cut in the middle of the line of frame 50, as a crash would leave it.
    const std::string text = Recording();
    std::size_t at = 0;
    for (int line = 1; line <= 50; ++line)
        at = text.find('\n', at) + 1;
    const std::string cut = s_dir->File("cut.jsonl");
    // Ten bytes of that line are kept, without its newline. The header and frames 1 to 49 are
    // complete, so 49 frames are played and reported.
    WriteFile(cut, text.substr(0, at + 10));
    report = Replay(cut, r);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(
        r.err.find("bathhouse: --replay " + cut + ": warning: line 51 (byte " + std::to_string(at) +
                   "): the last line is cut short (the recorded run stopped early); its 49 complete frames "
                   "are played"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(report["frames"], 49);
}

TEST_F(ReplayCli, AReplayLeavesThePlayersSaveFolderAlone) {
    ASSERT_EQ(s_recorded.code, 0) << s_recorded.err;
    // The player's own game holds its folder; a replay plays in a private copy of the recorded save, so
    // it neither waits for that folder nor is refused by it.
    TempDir home;
    // The default save folder is "bathhouse" inside XDG_DATA_HOME, which is pointed at this
    // temporary home below.
    const std::string playerDir = home.Path() + "/bathhouse";
    std::filesystem::create_directories(playerDir);
    engine::SaveDirLock playersGame;
    std::string error;
    // The lock is held by this test process while the replay runs as another one, just as a game
    // in progress would hold it.
    ASSERT_EQ(playersGame.Acquire(playerDir, error), engine::SaveDirLock::Status::Locked) << error;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the text `old` points to. After that `old` only
    // tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    // The program inherits this through the shell that Run starts.
    setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    Result r;
    const nlohmann::json report = Replay(s_dir->File("run.jsonl"), r);
    // Restored before the first check on the result: a failing ASSERT returns at once and would
    // leave the changed variable to later tests.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(report["state_hash"], RecordedHash());
    // No database in the player's folder shows that the replay did not save there.
    EXPECT_FALSE(std::filesystem::exists(playerDir + "/save.db"));
}
