// The real program in windows of odd shapes: the same counted game at every size (the camera's fit and
// the interface's scale only present it), and the interface's pieces inside the screen and apart.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

// The name is the `--window` argument, the folder of that run and the label in failure messages,
// e.g. "1280x300". Two equal shapes would therefore share one save, log and report.
struct Shape {
    int width, height;
    std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The comparisons are strict, so pieces that only touch are apart: with x 0, w 100 beside x 100,
// the test 100 < 100 fails. Both axes must overlap for a hit.
bool Overlap(const nlohmann::json& a, const nlohmann::json& b) {
    const double ax = a["x"], ay = a["y"], aw = a["w"], ah = a["h"];
    const double bx = b["x"], by = b["y"], bw = b["w"], bh = b["h"];
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

} // namespace

TEST(WindowShapes, EveryWindowSizePlaysTheSameGameWithItsPiecesApart) {
    std::string why;
    const std::string display = Display::Private(why);
    if (display.empty()) GTEST_SKIP() << "no window can be opened here: " << why;
    const std::string dir = ScratchDir("shapes");
    const Shape shapes[] = {{1280, 720}, {720, 1280}, {1280, 300}, {100, 600}};

    // All at once: each its own save, the same seed and the same counted frames.
    std::vector<std::unique_ptr<Program>> programs;
    for (const Shape& s : shapes) {
        const std::string at = dir + "/" + s.Name();
        // Must come before the start: the child opens its log in this folder, and opening a file
        // creates no folders.
        std::filesystem::create_directories(at);
        // Held by pointer because a Program cannot be copied. If an ASSERT leaves the test early,
        // the destructors kill the runs not yet waited for.
        programs.push_back(std::make_unique<Program>(
            std::vector<std::string>{BATHHOUSE_BINARY, "--open-all", "--save-dir", at + "/save", "--seed",
                                     "5", "--frames", "180", "--window", s.Name(), "--report",
                                     at + "/report.json"},
            at + "/log.txt", display));
    }
    std::string firstHash;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        const Shape& s = shapes[i];
        const std::string at = dir + "/" + s.Name();
        ASSERT_EQ(programs[i]->Wait(std::chrono::seconds(240)), 0) << ReadFile(at + "/log.txt");
        const nlohmann::json report = ReadReport(at + "/report.json");
        // A missing or unparsable report comes back as a non-object, on which the key lookups
        // below would fail.
        ASSERT_TRUE(report.is_object()) << ReadFile(at + "/log.txt");
        const std::string hash = report["state_hash"];
        // The first shape supplies the reference hash, and the later ones are compared with it.
        if (firstHash.empty()) firstHash = hash;
        EXPECT_EQ(hash, firstHash) << s.Name() << " plays another game than " << shapes[0].Name();

        const nlohmann::json& screen = report["screen"];
        // The bounds below are taken from the requested size, so they hold only if the window
        // really got it.
        ASSERT_EQ(screen["width"], s.width) << screen.dump();
        ASSERT_EQ(screen["height"], s.height) << screen.dump();
        const nlohmann::json& pieces = screen["interface"];
        std::vector<std::string> names;
        for (const nlohmann::json& p : pieces) {
            names.push_back(p["name"]);
            const double x = p["x"], y = p["y"], w = p["w"], h = p["h"];
            // Half a pixel of slack on each side: in the 100 wide window, x + w may reach 100.5.
            EXPECT_GE(x, -0.5) << s.Name() << " " << p.dump();
            EXPECT_GE(y, -0.5) << s.Name() << " " << p.dump();
            EXPECT_LE(x + w, s.width + 0.5) << s.Name() << " " << p.dump();
            EXPECT_LE(y + h, s.height + 0.5) << s.Name() << " " << p.dump();
            for (const nlohmann::json& q : pieces) {
                // Compares addresses, not names, so only the piece itself is skipped and two
                // pieces of one name are still checked against each other.
                if (&p != &q) {
                    EXPECT_FALSE(Overlap(p, q)) << s.Name() << ": " << p.dump() << " and " << q.dump();
                }
            }
        }
        // The money strip and the options button are there, at a size that can be read and tapped.
        for (const char* wanted : {"Global", "OptionButton"}) {
            const auto it = std::find(names.begin(), names.end(), wanted);
            ASSERT_NE(it, names.end()) << s.Name() << ": no " << wanted << " in " << pieces.dump();
            // `names` was filled in the order of `pieces`, so an index in one is valid in the
            // other.
            const nlohmann::json& p = pieces[static_cast<std::size_t>(it - names.begin())];
            EXPECT_GE(p["h"].get<double>(), 18) << s.Name() << " " << p.dump();
        }
    }
    // A failed ASSERT returns before this and leaves the logs and reports in place; a failed
    // EXPECT does not.
    std::filesystem::remove_all(dir);
}

#endif
