#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The window draws only from the presentation stream: a draw from the simulation stream there would
// make a game played in the window replay differently without one.
TEST(RenderRandom, NothingInTheWindowLayerReachesTheSimulationStream) {
    const std::filesystem::path render = std::filesystem::path(BATHHOUSE_SOURCE_DIR) / "src" / "render";
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(render)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        ++files;
        EXPECT_EQ(s.find("Random::"), std::string::npos) << entry.path();
        EXPECT_EQ(s.find("engine/core/Random.h"), std::string::npos) << entry.path();
    }
    EXPECT_GT(files, 10);
}
