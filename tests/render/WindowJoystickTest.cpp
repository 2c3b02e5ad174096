// Keys and mouse drags sent to the real program's window turn the joystick; its log shows the direction
// (with --verbose).
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include "WindowGameTest.h"

namespace {

using namespace window_test;

class WindowJoystick : public WindowGameTest {
  protected:
    void SetUp() override {
        OpenDisplay("joystick", true);
        if (IsSkipped()) return;
        m_program = std::make_unique<Program>(std::vector<std::string>{BATHHOUSE_BINARY, "--verbose",
                                                                       "--save-dir", m_dir + "/save",
                                                                       "--fresh", "--seconds", "300"},
                                              m_log, m_display);
        m_window = WindowOf(m_display, m_program->Pid());
        ASSERT_FALSE(m_window.empty())
            << "the window did not appear on " << m_display << " ("
            << Shell("DISPLAY=" + m_display + " xdotool getmouselocation 2>&1") << ")\n"
            << ReadFile(m_log);
        Shell(Xdo("windowfocus --sync " + m_window));
    }
    void TearDown() override {
        if (m_program) {
            m_program->Signal(SIGTERM);
            EXPECT_EQ(m_program->Wait(std::chrono::seconds(60)), 0) << ReadFile(m_log);
        }
        WindowGameTest::TearDown();
    }

    /// Where `line` ends in the log at or after `from`, waiting up to five seconds for it (a loaded
    /// machine and a sanitizer build make frames slow); npos if absent.
    std::size_t LogHas(const std::string& line, std::size_t from) {
        for (int wait = 0; wait < 50; ++wait) {
            std::size_t at = ReadFile(m_log).find(line, from);
            if (at != std::string::npos) return at + line.size();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return std::string::npos;
    }
    /// Repeats `gesture` (the game may still be on its loading screen, which takes no drags) until the
    /// log has `held` after what it held before, then `released` after that. False when either is missing.
    bool GestureShows(const std::string& gesture, const std::string& held, const std::string& released) {
        const std::size_t from = ReadFile(m_log).size();
        for (int attempt = 0; attempt < 20; ++attempt) {
            // A window without the focus pauses the game, which then takes no input.
            Shell(Xdo("windowfocus --sync " + m_window));
            Shell(gesture);
            if (std::size_t at = LogHas(held, from); at != std::string::npos)
                return LogHas(released, at) != std::string::npos;
        }
        return false;
    }
    std::unique_ptr<Program> m_program;
    std::string m_window;
};

TEST_F(WindowJoystick, KeysSetTheDirectionAndLettingGoCentresIt) {
    const std::string centre = "Joystick direction 0.00 0.00";
    EXPECT_TRUE(GestureShows(Xdo("keydown d sleep 0.6 keyup d"), "Joystick direction 1.00 0.00", centre))
        << ReadFile(m_log);
    EXPECT_TRUE(GestureShows(Xdo("keydown Up sleep 0.6 keyup Up"), "Joystick direction 0.00 1.00", centre))
        << ReadFile(m_log);
    // Two keys at once: a diagonal of length one.
    EXPECT_TRUE(GestureShows(Xdo("keydown s keydown a sleep 0.6 keyup a keyup s"),
                             "Joystick direction -0.71 -0.71", centre))
        << ReadFile(m_log);
}

TEST_F(WindowJoystick, MouseDragTurnsTheStickAndReleaseCentresIt) {
    // Press in the middle of the window, drag up and to the left well past the handle's reach.
    const std::string w = m_window;
    const std::string drag =
        Xdo("mousemove --window " + w + " 640 400 mousedown 1 mousemove --window " + w +
            " 600 400 sleep 0.1 mousemove --window " + w + " 440 200 sleep 0.6 mouseup 1");
    EXPECT_TRUE(GestureShows(drag, "Joystick direction -0.71 0.71", "Joystick direction 0.00 0.00"))
        << ReadFile(m_log);
}

} // namespace

#endif
