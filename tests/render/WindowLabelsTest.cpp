// The real program in a window, every facility open: the labels it drew (the report's "screen") lie
// inside the drawable and none overlaps another, at the window's first size and after resizes to a
// narrow portrait window (the names stand at its edge) and to a wide strip (the names crowd together).
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "WindowTestSupport.h"

namespace {

using namespace window_test;

struct Rect {
    double x, y, w, h;
    std::string text;
};

/// The labels of a report's "screen", with what is wrong with them (empty when nothing).
std::string CheckLabels(const nlohmann::json& screen, int& shown, int& signs) {
    const double width = screen.value("width", 0), height = screen.value("height", 0);
    std::vector<Rect> rects;
    for (const nlohmann::json& l : screen.value("labels", nlohmann::json::array())) {
        rects.push_back({l.value("x", -1.0), l.value("y", -1.0), l.value("w", 0.0), l.value("h", 0.0),
                         l.value("text", std::string())});
        signs += l.value("kind", std::string()) == "sign";
    }
    shown = static_cast<int>(rects.size());
    std::string wrong;
    auto name = [](const Rect& r) {
        return "\"" + r.text + "\" at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
               std::to_string(r.w) + "x" + std::to_string(r.h);
    };
    constexpr double e = 0.01;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const Rect& a = rects[i];
        if (a.x < -e || a.y < -e || a.x + a.w > width + e || a.y + a.h > height + e || a.w <= 0 || a.h <= 0)
            wrong += name(a) + " is not inside the " + std::to_string(width) + "x" + std::to_string(height) +
                     " screen\n";
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            const Rect& b = rects[j];
            if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                wrong += name(a) + " overlaps " + name(b) + "\n";
        }
    }
    return wrong;
}

TEST(WindowLabels, OpenAllLabelsLieOnTheScreenApartAtEachSize) {
    std::string why;
    const std::string display = PrivateDisplay(why, true);
    if (display.empty()) GTEST_SKIP() << why;
    struct Case {
        const char* what;
        int width, height; // 0: the window's first size, a counted run
    };
    const Case cases[] = {{"first size", 0, 0},
                          {"resized to a narrow portrait 540x700: names at the edge", 540, 700},
                          {"resized to a wide strip 1280x300: the names crowd", 1280, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string dir =
            ScratchDir("window-labels-" + std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::string log = dir + "/log.txt", report = dir + "/report.json";
        std::vector<std::string> args = {BATHHOUSE_BINARY, "--open-all", "--save-dir",
                                         dir + "/save",    "--report",   report};
        // Resized by hand: a long run, stopped once laid out; else a counted one.
        args.push_back(c.width ? "--seconds" : "--frames");
        args.push_back(c.width ? "600" : "200");
        Program program(args, log, display);
        if (c.width) {
            const std::string window = WindowOf(display, program.Pid());
            ASSERT_FALSE(window.empty()) << ReadFile(log);
            ASSERT_EQ(
                std::system(("DISPLAY=" + display + " timeout 60 xdotool windowsize --sync " + window + " " +
                             std::to_string(c.width) + " " + std::to_string(c.height) + " >/dev/null 2>&1")
                                .c_str()),
                0);
            // Once the game has loaded (its save is open), frames at the new size for a few seconds (a
            // sanitizer build on a busy machine draws a few frames a second); then the program closes as
            // its window would and writes its report.
            for (int wait = 0; wait < 600 && !std::filesystem::exists(dir + "/save/save.db"); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::this_thread::sleep_for(std::chrono::seconds(6));
            program.Signal(SIGTERM);
        }
        ASSERT_EQ(program.Wait(std::chrono::seconds(240)), 0) << ReadFile(log);
        const nlohmann::json r = ReadReport(report);
        ASSERT_TRUE(r.is_object() && r.contains("screen")) << ReadFile(log);
        const nlohmann::json& screen = r["screen"];
        if (c.width) {
            EXPECT_EQ(screen.value("width", 0), c.width);
            EXPECT_EQ(screen.value("height", 0), c.height);
        }
        int shown = 0, signs = 0;
        const std::string wrong = CheckLabels(screen, shown, signs);
        EXPECT_TRUE(wrong.empty()) << wrong << screen.dump(1);
        // The reception's names at least (the player starts in front of the counter).
        EXPECT_GE(signs, 2) << screen.dump(1);
        std::filesystem::remove_all(dir);
    }
}

} // namespace

#endif
