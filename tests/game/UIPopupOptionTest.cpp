#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/data/UserDataManager.h"
#include "game/services/ServiceConfig.h"
#include "game/ui/UIDebug.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup_Option.h"

namespace {

/// A started scene with the screen manager, the save manager (not loaded: a new user record with sound
/// and vibration off), a hidden debug panel and the options popup with all its buttons and the new
/// game's confirmation panel with its two. The debug lock
/// takes 3 taps within 5 s. Real time is driven through the loop.
struct OptionScene {
    engine::Scene scene;
    engine::Loop loop{scene, 1.0f / 60.0f};
    UIManager* ui = nullptr;
    UserDataManager* data = nullptr;
    UIDebug* panel = nullptr;
    UIPopup_Option* popup = nullptr;
    double realTime = 0;

    OptionScene() {
        engine::Log::SetConsole(false);
        ui = scene.CreateObject("UIManager")->AddComponent<UIManager>();
        data = scene.CreateObject("UserDataManager")->AddComponent<UserDataManager>();
        engine::GameObject* debugRoot = scene.CreateObject("UIDebug");
        panel = debugRoot->AddComponent<UIDebug>();
        debugRoot->SetActive(false);
        engine::GameObject* root = scene.CreateObject("UIPopup_Option");
        popup = root->AddComponent<UIPopup_Option>();
        for (engine::Button** b :
             {&popup->m_exitButton, &popup->m_soundEnableButton, &popup->m_soundDisableButton,
              &popup->m_hapticEnableButton, &popup->m_hapticDisableButton, &popup->m_privacyButton,
              &popup->m_newGameButton, &popup->m_debugTouchButton, &popup->m_debugTouchButton2,
              &popup->m_debugTouchButton3})
            *b = scene.CreateObject("Button", &root->GetTransform())->AddComponent<engine::Button>();
        popup->m_newGameConfirm = scene.CreateObject("NewGameConfirm", &root->GetTransform());
        for (engine::Button** b : {&popup->m_newGameConfirmButton, &popup->m_newGameCancelButton})
            *b = scene.CreateObject("Button", &popup->m_newGameConfirm->GetTransform())
                     ->AddComponent<engine::Button>();
        popup->m_debugTapCount = 3;
        popup->m_debugTimeWindow = 5.0f;
        root->SetActive(false);
        ui->popups = {popup};
        ui->uiDebug = panel;
        scene.Begin();
        ui->Load(nullptr);
    }
    ~OptionScene() { engine::Log::SetConsole(true); }

    /// One frame at real time `seconds`.
    void At(double seconds) {
        realTime = seconds;
        loop.RunFrame(1.0f / 60.0f, realTime);
    }
    static bool Shown(engine::Button* b) { return b->GetGameObject().ActiveSelf(); }
    bool PanelShown() const { return panel->GetGameObject().ActiveSelf(); }
    /// Taps the first area `n` times, then the second and the third, at real time `start` + 0.1 s each.
    void Sequence(int n, double start, double third) {
        for (int i = 0; i < n; ++i) {
            At(start + 0.1 * i);
            popup->m_debugTouchButton->Click();
        }
        popup->m_debugTouchButton2->Click();
        At(third);
        popup->m_debugTouchButton3->Click();
    }
};

} // namespace

TEST(UIPopupOption, EachSwitchShowsTheButtonThatChangesItAndTwoTapsReturnToTheStart) {
    OptionScene s;
    s.ui->SetPopup(PopupType::Option, {}, true);
    ASSERT_TRUE(s.popup->GetGameObject().ActiveSelf());
    EXPECT_TRUE(s.Shown(s.popup->m_soundEnableButton));
    EXPECT_FALSE(s.Shown(s.popup->m_soundDisableButton));
    EXPECT_TRUE(s.Shown(s.popup->m_hapticEnableButton));
    EXPECT_FALSE(s.Shown(s.popup->m_hapticDisableButton));
    EXPECT_FALSE(s.data->UserDataChanged());

    s.popup->m_soundEnableButton->Click();
    EXPECT_TRUE(s.data->Sound());
    EXPECT_TRUE(s.data->UserDataChanged()); // written with the next save of the user record
    EXPECT_FALSE(s.Shown(s.popup->m_soundEnableButton));
    EXPECT_TRUE(s.Shown(s.popup->m_soundDisableButton));
    EXPECT_FALSE(s.data->Haptic()); // the other switch is untouched
    EXPECT_TRUE(s.Shown(s.popup->m_hapticEnableButton));
    s.popup->m_soundDisableButton->Click();
    EXPECT_FALSE(s.data->Sound());
    EXPECT_TRUE(s.Shown(s.popup->m_soundEnableButton));
    EXPECT_FALSE(s.Shown(s.popup->m_soundDisableButton));

    s.popup->m_hapticEnableButton->Click();
    EXPECT_TRUE(s.data->Haptic());
    EXPECT_TRUE(s.Shown(s.popup->m_hapticDisableButton));
    EXPECT_FALSE(s.Shown(s.popup->m_hapticEnableButton));

    // Reopening shows the saved state; the close button closes every popup.
    s.popup->m_exitButton->Click();
    EXPECT_FALSE(s.popup->GetGameObject().ActiveSelf());
    s.ui->SetPopup(PopupType::Option, {}, true);
    EXPECT_TRUE(s.Shown(s.popup->m_hapticDisableButton));
    EXPECT_FALSE(s.Shown(s.popup->m_hapticEnableButton));
}

TEST(UIPopupOption, ThePrivacyButtonOpensTheConfiguredAddress) {
    OptionScene s;
    std::vector<std::string> opened;
    auto saved = UIPopup_Option::OpenUrl;
    UIPopup_Option::OpenUrl = [&](const std::string& url) { opened.push_back(url); };
    s.popup->m_privacyButton->Click(); // nothing configured: nothing opens
    ServiceConfig config;
    config.privacyPolicyUrl = "https://example.org/privacy";
    s.popup->Configure(config);
    s.popup->m_privacyButton->Click();
    UIPopup_Option::OpenUrl = saved;
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/privacy"});
}

TEST(UIPopupOption, TheHiddenSequenceOpensThePanelOnlyInTheRightOrderAndInTime) {
    struct Case {
        const char* name;
        int taps;
        double third; // real time of the third tap; the first is at 10 s
        bool opens;
    };
    const Case cases[] = {
        {"the set count", 3, 12.0, true}, {"one more", 4, 12.0, true},  {"too few", 2, 12.0, false},
        {"too many", 5, 12.0, false},     {"too late", 3, 15.0, false}, {"just in time", 3, 14.9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OptionScene s;
        s.Sequence(c.taps, 10.0, c.third);
        EXPECT_EQ(s.PanelShown(), c.opens);
        // Whatever happened, the sequence starts over.
        EXPECT_EQ(s.popup->debugState, 0);
        EXPECT_EQ(s.popup->debugState2, 0);
    }
}

TEST(UIPopupOption, TheSequenceStartsOverOnAWrongTapAndSurvivesClosingThePopup) {
    OptionScene s;
    // A second-area tap in the wrong state resets; the time then counts from the new first tap.
    s.At(1.0);
    s.popup->OnDebugTouch();
    s.popup->OnDebugTouch2();
    EXPECT_EQ(s.popup->debugState, 0);
    s.Sequence(3, 20.0, 21.0);
    EXPECT_TRUE(s.PanelShown());
    s.panel->GetGameObject().SetActive(false);

    // Once armed, more first-area taps are ignored and a second arming tap resets.
    s.At(30.0);
    for (int i = 0; i < 3; ++i)
        s.popup->OnDebugTouch();
    s.popup->OnDebugTouch2();
    s.popup->OnDebugTouch();
    EXPECT_EQ(s.popup->debugState, 3);
    EXPECT_EQ(s.popup->debugState2, 1);
    s.popup->OnDebugTouch2();
    EXPECT_EQ(s.popup->debugState, 0);
    EXPECT_EQ(s.popup->debugState2, 0);

    // Closing and reopening the popup keeps the count.
    s.At(40.0);
    s.ui->SetPopup(PopupType::Option, {}, true);
    s.popup->OnDebugTouch();
    s.popup->OnDebugTouch();
    s.popup->m_exitButton->Click();
    s.ui->SetPopup(PopupType::Option, {}, true);
    s.popup->OnDebugTouch();
    s.popup->OnDebugTouch2();
    s.At(41.0);
    s.popup->OnDebugTouch3();
    EXPECT_TRUE(s.PanelShown());
}

TEST(UIPopupOption, NewGameAsksFirstCancelChangesNothingAndConfirmingAsksForTheNewGame) {
    OptionScene s;
    s.ui->SetPopup(PopupType::Option, {}, true);
    engine::GameObject* panel = s.popup->m_newGameConfirm;
    EXPECT_FALSE(panel->ActiveSelf()) << "the popup opens without the question";

    s.popup->m_newGameButton->Click();
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(s.popup->NewGameConfirmShown());
    EXPECT_FALSE(s.popup->NewGameRequested()) << "only asked";

    s.popup->m_newGameCancelButton->Click();
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(s.popup->NewGameRequested());
    EXPECT_TRUE(s.popup->GetGameObject().ActiveSelf()) << "back in the options";
    EXPECT_FALSE(s.data->UserDataChanged()) << "nothing changed";

    // Asked and left open: closing and reopening the popup drops the question.
    s.popup->m_newGameButton->Click();
    s.popup->m_exitButton->Click();
    s.ui->SetPopup(PopupType::Option, {}, true);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(s.popup->NewGameRequested());

    s.popup->m_newGameButton->Click();
    s.popup->m_newGameConfirmButton->Click();
    EXPECT_TRUE(s.popup->NewGameRequested());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(s.popup->GetGameObject().ActiveSelf()) << "the popups close for the new game";
}
