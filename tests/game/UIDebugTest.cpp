/*
 * Checks what a debug panel records, shows and does when lines are logged and its buttons are
 * clicked. Each test builds a DebugPanel, which sets up the scene and the panel's parts and then
 * initializes it. Log lines reach the panel through the global engine::Log, with no direct call
 * from the test, and clicks go through the buttons' own listeners. The development flag and the
 * console switch are global too, so the fixture has to put them back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UIDebug.h"

using Type = UIDebug::ButtonType;

namespace {

/// A debug panel with its seven buttons, a log sub-panel and a text field, in a started scene. The
/// development-build flag is set for the test and put back afterwards; the console is kept quiet.
struct DebugPanel {
    engine::Scene scene;
    UIDebug* panel = nullptr;
    // Member initializers run before the constructor's body, so this holds the flag as it was
    // before the test changes it.
    bool wasDevelopment = engine::Log::IsDevelopmentBuild();

    explicit DebugPanel(bool development) {
        // The flag has to be set before Initialize, since the panel's capture and its visible
        // buttons depend on it.
        engine::Log::SetDevelopmentBuild(development);
        engine::Log::SetConsole(false);
        engine::GameObject* root = scene.CreateObject("UIDebug");
        panel = root->AddComponent<UIDebug>();
        // Created in the order of the ButtonType values, because Button() uses the type as an
        // index into this list.
        for (int i = 0; i < UIDebug::ButtonTypeCount; ++i)
            panel->buttons.push_back(scene.CreateObject("Button" + std::to_string(i), &root->GetTransform())
                                         ->AddComponent<engine::Button>());
        panel->debugPopup = scene.CreateObject("DebugPopup", &root->GetTransform());
        panel->debugPopup->SetActive(false);
        panel->debugText = panel->debugPopup->AddComponent<engine::Text>();
        scene.Begin();
        // Comes last: the buttons, the popup and the text have to be in place before the panel
        // sets them up.
        panel->Initialize();
    }
    ~DebugPanel() {
        engine::Log::SetDevelopmentBuild(wasDevelopment);
        engine::Log::SetConsole(true);
    }
    engine::Button* Button(Type t) const { return panel->buttons[static_cast<int>(t)]; }
    void Click(Type t) const { Button(t)->Click(); }
    const std::string& Shown() const { return panel->debugText->GetText(); }
};

} // namespace

TEST(UIDebug, CapturesLogLinesAndErrorsAndShowsEitherInItsColour) {
    DebugPanel d(true);
    EXPECT_TRUE(d.panel->debug);
    engine::Log::Info("first line");
    engine::Log::Warning("a warning");
    engine::Log::Error("it broke");
    engine::Log::Write(engine::LogLevel::Assert, "an assertion", engine::SourceLocation::current());
    engine::Log::Write(engine::LogLevel::Exception, "thrown", engine::SourceLocation::current());

    // Info lines go to one log, errors and exceptions to the other; warnings and assertions go to
    // neither. An error entry is its message, " |||| ", text that names the source file, and a
    // line end.
    EXPECT_EQ(d.panel->debugLog, "first line\n");
    ASSERT_EQ(d.panel->errorLog.find("it broke |||| "), 0u);
    EXPECT_NE(d.panel->errorLog.find("UIDebugTest.cpp"), std::string::npos); // where it was logged
    EXPECT_NE(d.panel->errorLog.find("\nthrown |||| "), std::string::npos);
    EXPECT_EQ(d.panel->errorLog.back(), '\n');
    EXPECT_EQ(d.panel->errorLog.find("warning"), std::string::npos);
    EXPECT_EQ(d.panel->errorLog.find("assertion"), std::string::npos);

    EXPECT_EQ(d.Shown(), "first line\n");
    EXPECT_EQ(d.panel->debugText->GetColor(), (engine::Color{1, 1, 1, 1}));
    d.Click(Type::Popup_ShowErrorLog);
    EXPECT_FALSE(d.panel->debugLogView);
    EXPECT_EQ(d.Shown(), d.panel->errorLog);
    EXPECT_EQ(d.panel->debugText->GetColor(), (engine::Color{1, 0, 0, 1}));
    // The error view is chosen here, so the text stays as it was, but the line is still recorded:
    // switching back shows it.
    engine::Log::Info("second line"); // refreshes the view that is chosen
    EXPECT_EQ(d.Shown(), d.panel->errorLog);
    d.Click(Type::Popup_ShowDebugLog);
    EXPECT_EQ(d.Shown(), "first line\nsecond line\n");
    EXPECT_EQ(d.panel->debugText->GetColor(), (engine::Color{1, 1, 1, 1}));
}

TEST(UIDebug, ALogOfTenThousandCharactersStaysWholeAndTheNextLineCutsTheFirstThousand) {
    DebugPanel d(true);
    // 99 lines of 100 characters with their line ends, then one of 99: exactly 10000.
    for (int i = 0; i < 99; ++i)
        engine::Log::Info(std::string(99, static_cast<char>('a' + i % 26)));
    engine::Log::Info(std::string(99, 'z'));
    ASSERT_EQ(d.panel->debugLog.size(), 10000u);
    const std::string whole = d.panel->debugLog;

    // "x" and its line end make 10002 characters, over the limit, so the oldest 1000 go and 9002
    // stay. Here those 1000 are exactly the first ten lines.
    engine::Log::Info("x");
    EXPECT_EQ(d.panel->debugLog.size(), 10002u - 1000u);
    EXPECT_EQ(d.panel->debugLog, whole.substr(1000) + "x\n");

    // The error log has the same limit.
    const std::string big(9000, 'e');
    engine::Log::Error(big);
    const std::size_t first = d.panel->errorLog.size();
    ASSERT_LE(first, 10000u);
    engine::Log::Error(std::string(2000, 'f'));
    // Each entry is its message plus a tail, whose length is first - 9000 and is taken to be the
    // same for both. With a tail of 50 the log would be 9050 + 2050 - 1000 = 10100: one cut is
    // made per entry, however long it is, so the log can stay above 10000.
    EXPECT_EQ(d.panel->errorLog.size(), first + 2000 + (first - 9000) - 1000);
    EXPECT_EQ(d.panel->errorLog.substr(0, 10), std::string(10, 'e'));
}

TEST(UIDebug, ButtonsCloseFlipAndOpenTheLogPanel) {
    DebugPanel d(true);
    EXPECT_TRUE(d.panel->UIOnOff());
    d.Click(Type::UIOnOff);
    EXPECT_FALSE(d.panel->UIOnOff());
    d.Click(Type::UIOnOff);
    EXPECT_TRUE(d.panel->UIOnOff());

    d.Click(Type::Popup_DebugOpen);
    EXPECT_TRUE(d.panel->debugPopup->ActiveSelf());
    d.Click(Type::Popup_DebugClose);
    EXPECT_FALSE(d.panel->debugPopup->ActiveSelf());
    d.Click(Type::Money); // does nothing

    // Close deactivates the panel's whole object, not just the popup. Capture does not depend on
    // the object being active, and Show brings it back.
    d.Click(Type::Close);
    EXPECT_FALSE(d.panel->GetGameObject().ActiveSelf());
    engine::Log::Info("while hidden"); // the log keeps growing
    EXPECT_EQ(d.panel->debugLog, "while hidden\n");
    d.panel->Show();
    EXPECT_TRUE(d.panel->GetGameObject().ActiveSelf());
}

TEST(UIDebug, AReleaseBuildShowsOnlyCloseOnOffAndMoneyAndRecordsNothing) {
    DebugPanel d(false);
    EXPECT_FALSE(d.panel->debug);
    for (Type t : {Type::Close, Type::UIOnOff, Type::Money})
        EXPECT_TRUE(d.Button(t)->GetGameObject().ActiveSelf());
    // These four are hidden and also have no listeners, so even a click made from code would do
    // nothing.
    for (Type t : {Type::Popup_DebugOpen, Type::Popup_ShowDebugLog, Type::Popup_ShowErrorLog,
                   Type::Popup_DebugClose}) {
        EXPECT_FALSE(d.Button(t)->GetGameObject().ActiveSelf());
        EXPECT_EQ(d.Button(t)->ListenerCount(), 0u);
    }
    engine::Log::Info("line");
    engine::Log::Error("error");
    EXPECT_TRUE(d.panel->debugLog.empty());
    EXPECT_TRUE(d.panel->errorLog.empty());
    EXPECT_TRUE(d.Shown().empty());
}

TEST(UIDebug, ThePanelStopsCapturingWhenItsSceneEnds) {
    // Keeps only the address of a string that dies with the block; it must not be read afterwards.
    std::string* log = nullptr;
    {
        DebugPanel d(true);
        engine::Log::Info("kept");
        EXPECT_EQ(d.panel->debugLog, "kept\n");
        log = &d.panel->debugLog;
    }
    // There is nothing left to compare here: the test passes if this call returns without touching
    // freed memory.
    engine::Log::Info("after the scene"); // must not reach the destroyed panel (sanitizer build)
    (void)log;
}
