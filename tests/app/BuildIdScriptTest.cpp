// The build id is worked out at every build from the sources as they are: a changed, added or removed
// source gives another id without a new configure, and an unchanged tree leaves the generated file as
// it was, so that nothing is rebuilt.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "../game/StartUpTestSupport.h"
#include "app/BuildId.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A tree outside any checkout with one source, and the build's id step run on it.
struct Tree {
    startup_test::TempDir dir;
    std::string src = dir.File("tree"), out = dir.File("out/BuildId.cpp");

    Tree() {
        Write(src + "/CMakeLists.txt", "project(t)\n");
        Write(src + "/src/a.cpp", "int a = 1;\n");
    }
    /// Runs the step; the id it wrote ("" when it failed).
    std::string Id() const {
        const std::string command = std::string("\"") + BATHHOUSE_CMAKE + "\" -DSOURCE_DIR=" + src +
                                    " -DOUTPUT=" + out + " -DVERSION=9.8.7 -P " + BATHHOUSE_SOURCE_DIR +
                                    "/cmake/BuildId.cmake >" + dir.File("log") + " 2>&1";
        if (std::system(command.c_str()) != 0) return "";
        const std::string text = Read(out);
        const auto open = text.find("return \"");
        if (open == std::string::npos) return "";
        return text.substr(open + 8, text.find('"', open + 8) - open - 8);
    }
};

TEST(BuildIdScript, EverySourceChangeGivesAnotherIdAndAnUnchangedTreeTouchesNothing) {
    Tree t;
    const std::string first = t.Id();
    ASSERT_EQ(first.rfind("9.8.7+src.", 0), 0u) << first << "\n" << Read(t.dir.File("log"));
    const auto written = fs::last_write_time(t.out);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(t.Id(), first) << "the same sources, the same id";
    EXPECT_EQ(fs::last_write_time(t.out), written) << "an unchanged id leaves the file alone";

    Write(t.src + "/src/a.cpp", "int a = 2;\n");
    const std::string edited = t.Id();
    EXPECT_NE(edited, first) << "an edit";
    Write(t.src + "/src/b.h", "#pragma once\n");
    const std::string added = t.Id();
    EXPECT_NE(added, edited) << "a new file";
    fs::remove(t.src + "/src/b.h");
    EXPECT_EQ(t.Id(), edited) << "the file removed again";
}

TEST(BuildIdScript, TheProgramCarriesTheIdOfItsOwnSources) {
    // This build's sources, as they stood when it was built: the version and a digest, after the
    // commit in a checkout.
    const std::string id = BuildId();
    EXPECT_EQ(id.rfind(std::string(BATHHOUSE_VERSION) + "+", 0), 0u) << id;
    EXPECT_EQ(id.size() - id.rfind('.'), 13u) << id << ": ends in 12 hex digits of the sources' digest";
}

} // namespace
