/*
 * Checks how a window's place, size and fullscreen flag are read from JSON text and kept in a
 * file. The first tests need no files: they hand text straight to Parse and a made-up environment
 * to DefaultPath. The later ones give each test a Folder of its own and go through Write and Read
 * on real files. A store remembers the state it has read, so there it matters which object makes a
 * call and not only which path it was given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/save/WindowStateFile.h"

namespace {

using engine::WindowState;
using engine::WindowStateFile;

/// A folder of its own for one test, removed at the end.
struct Folder {
    std::filesystem::path path;
    // The process id keeps test programs running side by side apart, and the name keeps the tests
    // of one program apart. Leftovers under the same path go first, so a test starts from an empty
    // folder.
    explicit Folder(const std::string& name)
        : path(std::filesystem::temp_directory_path() /
               ("bathhouse-windowfile-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    // Bare file names, without their folder. They are sorted because a directory iterator gives
    // entries in no fixed order, and tests index into the result.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// the caller's next line reads it.
void Put(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string, not a failure. Binary mode keeps every byte
// as written.
std::string Get(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(WindowStateFile, GoodFilesReadAsTheyStand) {
    struct Case {
        const char* text;
        WindowState state;
    };
    // The second and third cases sit on the ends of the ranges, which count as inside: y at -65536
    // and 65536, width at 160, height at 16384.
    const Case cases[] = {
        {R"({"x": 41, "y": 35, "width": 942, "height": 529, "fullscreen": false})",
         {41, 35, 942, 529, false}},
        // A place left of and above the main display (another display there), and fullscreen.
        {R"({"x": -1920, "y": -65536, "width": 160, "height": 16384, "fullscreen": true})",
         {-1920, -65536, 160, 16384, true}},
        // Keys it does not know are left alone; the order does not matter.
        {R"({"fullscreen": false, "height": 720, "width": 1280, "y": 65536, "x": 0, "display": "HDMI-1"})",
         {0, 65536, 1280, 720, false}},
    };
    for (const Case& c : cases) {
        WindowState read;
        std::string problem;
        EXPECT_TRUE(WindowStateFile::Parse(c.text, read, problem)) << c.text << ": " << problem;
        EXPECT_EQ(read, c.state) << c.text;
    }
}

TEST(WindowStateFile, BrokenFilesNameTheField) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // The out-of-range numbers lie just past an end where they can, such as 16385 and -65537. The
    // two huge ones would slip through a careless conversion: 18446744073709551615 becomes -1 as a
    // signed 64-bit number, and -9223372036854775808 cut to its low 32 bits is 0, both within
    // -65536..65536. The offending value is quoted as the file has it, so the text "41" keeps its
    // quotes.
    const Case cases[] = {
        {"", "not JSON"},
        {R"({"x": 1, "y": 2, "width": 800,)", "not JSON"},
        {R"([41, 35, 942, 529, false])", "not a JSON object"},
        {R"({"y": 2, "width": 800, "height": 600, "fullscreen": false})", "field 'x' is missing"},
        {R"({"x": "41", "y": 2, "width": 800, "height": 600, "fullscreen": false})",
         "field 'x': \"41\" is not a whole number"},
        {R"({"x": 1, "y": 2.5, "width": 800, "height": 600, "fullscreen": false})",
         "field 'y': 2.5 is not a whole number"},
        {R"({"x": 1, "y": 2, "width": 100, "height": 600, "fullscreen": false})",
         "field 'width': 100 is out of range 160..16384"},
        {R"({"x": 1, "y": 2, "width": 800, "height": 16385, "fullscreen": false})",
         "field 'height': 16385 is out of range 160..16384"},
        {R"({"x": -65537, "y": 2, "width": 800, "height": 600, "fullscreen": false})",
         "field 'x': -65537 is out of range -65536..65536"},
        // Past what a 64-bit number holds, either way.
        {R"({"x": 1, "y": 18446744073709551615, "width": 800, "height": 600, "fullscreen": false})",
         "field 'y': 18446744073709551615 is out of range -65536..65536"},
        {R"({"x": -9223372036854775808, "y": 2, "width": 800, "height": 600, "fullscreen": false})",
         "field 'x': -9223372036854775808 is out of range -65536..65536"},
        {R"({"x": 1, "y": 2, "width": 800, "height": 600})", "field 'fullscreen' is missing"},
        {R"({"x": 1, "y": 2, "width": 800, "height": 600, "fullscreen": 1})",
         "field 'fullscreen': 1 is not true or false"},
    };
    for (const Case& c : cases) {
        // Starts from values that no case contains, so a half-done read shows up. With y at 2.5, x
        // has already been seen as a good 1, yet it must still be 7 afterwards.
        WindowState read{7, 7, 700, 700, true};
        std::string problem;
        EXPECT_FALSE(WindowStateFile::Parse(c.text, read, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
        EXPECT_EQ(read, (WindowState{7, 7, 700, 700, true})) << "a broken file changes nothing: " << c.text;
    }
}

TEST(WindowStateFile, PathFollowsTheSettingsFolder) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* path;
    };
    // An empty XDG_CONFIG_HOME counts as not set and falls back to HOME. With neither variable
    // there is no path at all, so the result is empty and not a path relative to the working
    // directory.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/config"}, {"HOME", "/home/p"}}, "/x/config/bathhouse/window.json"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/p"}}, "/home/p/.config/bathhouse/window.json"},
        // A relative XDG_CONFIG_HOME is not a valid base folder and is ignored.
        {{{"XDG_CONFIG_HOME", "rel"}, {"HOME", "/home/p"}}, "/home/p/.config/bathhouse/window.json"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // Stands in for getenv: null for a variable that is not set, otherwise a pointer into the
        // case's own map, which outlives the call.
        const std::string path = WindowStateFile::DefaultPath([&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(path, c.path);
    }
}

TEST(WindowStateFile, WrittenFileReadsBackAndLeavesNoTemporary) {
    Folder folder("write");
    // Neither "new" nor "bathhouse" exists yet, so Write has to make both levels before it can
    // write the file.
    const std::filesystem::path file = folder.path / "new" / "bathhouse" / "window.json";
    WindowStateFile writer(file.string());
    std::string error;
    const WindowState state{-300, 20, 1000, 640, true};
    ASSERT_TRUE(writer.Write(state, error)) << error;

    // A second store on the same path, so the state has to come from the disk and not from what
    // the writer holds in memory.
    WindowStateFile reader(file.string());
    WindowState read;
    std::string message;
    ASSERT_EQ(reader.Read(read, message), WindowStateFile::ReadStatus::Ok) << message;
    EXPECT_EQ(read, state);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()),
                            std::filesystem::directory_iterator()),
              1)
        << "only window.json is left in its folder";

    // Writing what the file holds already does not touch it; a change is written.
    std::filesystem::remove(file);
    // The deleted file serves as a probe: had this call written anything, the file would be back.
    // The reader knows the state from its Read above, so Write reports success without looking
    // whether the file still exists.
    ASSERT_TRUE(reader.Write(state, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(reader.Write({1, 2, 800, 600, false}, error)) << error;
    EXPECT_EQ(Get(file), WindowStateFile::Text({1, 2, 800, 600, false}));
}

TEST(WindowStateFile, ReadOfNoFileOrABrokenOne) {
    Folder folder("read");
    const std::filesystem::path file = folder.path / "window.json";
    WindowState read;
    std::string message;
    // A file that is not there is an ordinary first start: it has a status of its own and leaves
    // the message empty.
    EXPECT_EQ(WindowStateFile(file.string()).Read(read, message), WindowStateFile::ReadStatus::Missing);
    EXPECT_EQ(message, "");

    const std::string broken = R"({"x": 1, "y": 2, "width": "wide", "height": 600, "fullscreen": false})";
    Put(file, broken);
    WindowStateFile store(file.string());
    ASSERT_EQ(store.Read(read, message), WindowStateFile::ReadStatus::Broken);
    // Set aside beside itself, with its text kept; the one line names the file, the field and where it went.
    const std::vector<std::string> names = folder.Names();
    // Exactly one entry means the broken file was renamed, not copied. This is an ASSERT because
    // names[0] is used right below.
    ASSERT_EQ(names.size(), 1u);
    // rfind with position 0 can only match at the start, so this asks whether the name begins with
    // the prefix; what follows the dash is left open.
    EXPECT_EQ(names[0].rfind("window.json.broken-", 0), 0u) << names[0];
    EXPECT_EQ(Get(folder.path / names[0]), broken);
    EXPECT_NE(message.find(file.string() + ": field 'width'"), std::string::npos) << message;
    EXPECT_NE(message.find(names[0]), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;

    // The next write makes a good file again beside the one set aside.
    std::string error;
    ASSERT_TRUE(store.Write({1, 2, 800, 600, false}, error)) << error;
    EXPECT_EQ(folder.Names().size(), 2u);
    EXPECT_EQ(WindowStateFile(file.string()).Read(read, message), WindowStateFile::ReadStatus::Ok) << message;
}

TEST(WindowStateFile, WriteThatCannotMakeTheFolderSaysWhy) {
    Folder folder("blocked");
    // A plain file takes the name the folder needs, so making the folder fails even for root, whom
    // a read-only folder would not stop.
    Put(folder.path / "bathhouse", "a file where the folder should be");
    WindowStateFile store((folder.path / "bathhouse" / "window.json").string());
    std::string error;
    EXPECT_FALSE(store.Write({1, 2, 800, 600, false}, error));
    EXPECT_NE(error.find("bathhouse"), std::string::npos) << error;
}
