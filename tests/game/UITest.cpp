/*
 * Tests the game's interface: the manager that switches screens and popups, the loading gauge, the
 * money counter and the elements that follow a world position. The fixture builds a small
 * interface in code, wires the references by hand, begins the scene and gives the player 100
 * money; tests then call the manager or a screen and step frames of 1/60 s. Content and save
 * folders are global settings, so each test points the save folder at a temporary one and restores
 * it. The last test runs a whole game session from the real content instead.
 */
#include <gtest/gtest.h>

#include <climits>

#include "StartUpTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/data/UserDataManager.h"
#include "game/presentation/Function.h"
#include "game/ui/RenderView.h"
#include "game/ui/UIFollow.h"
#include "game/ui/UIGlobal.h"
#include "game/ui/UIInGame.h"
#include "game/ui/UIInteraction.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UIResult.h"

using engine::GameObject;
using engine::Vector3;
using startup_test::LogCapture;

namespace {

/// A popup that counts how often it is entered.
class CountingPopup : public engine::Cloneable<CountingPopup, UIPopup> {
  public:
    void OnEnter(const UIParameters& p) override {
        ++entered;
        lastCount = p.size();
    }
    int entered = 0;
    std::size_t lastCount = 0;
};

// A root type that is not placed in the scene, used to see GetUI return null.
class OtherRoot : public engine::Cloneable<OtherRoot, UIRoot> {
  public:
    void Initialize() override {}
    void OnEnter(const UIParameters&) override {}
};

/// The interface of the game, built in code: three screen roots, one popup, the money strip.
class UITest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The paths are global, so the old ones are kept for TearDown; only the save folder is
        // replaced.
        m_oldContent = GamePaths::ContentDir();
        m_oldSave = GamePaths::SaveDir();
        GamePaths::Set(m_oldContent, dir.Path());

        data = s.Add<UserDataManager>("UserData");
        engine::Transform* canvas = &s.scene->CreateObject("UI")->GetTransform();
        canvasComponent = canvas->GetGameObject().AddComponent<engine::Canvas>();
        ui = s.Add<UIManager>("UIManager", canvas);
        ui->uiCanvas = canvasComponent;

        loading = s.Add<UILoading>("Loading", canvas);
        loading->m_loadingGauge = s.Add<engine::Image>("Gauge", &loading->GetTransform());
        inGame = s.Add<UIInGame>("InGame", canvas);
        inGame->m_interaction = s.Add<UIInteraction>("Interaction", &inGame->GetTransform());
        inGame->m_interaction->m_gauge = s.Add<engine::Image>("Ring", &inGame->m_interaction->GetTransform());
        inGame->m_counterInteraction = s.Add<UIInteraction>("CounterInteraction", &inGame->GetTransform());
        inGame->m_counterCleaningUI = s.Add<UIFollow>("CounterCleaning", &inGame->GetTransform());
        result = s.Add<UIResult>("Result", canvas);
        // The result screen is last on purpose for the test that removes it with pop_back.
        ui->uis = {loading, inGame, result};

        popup = s.Add<CountingPopup>("Option", canvas);
        popup->m_exitButton = s.Add<engine::Button>("Close", &popup->GetTransform());
        ui->popups = {popup};

        global = s.Add<UIGlobal>("Global", canvas);
        global->moneyText = s.Add<engine::Text>("MoneyText", &global->GetTransform());
        ui->uiGlobal = global;

        // The references above are wired before the scene begins. The save data is loaded
        // afterwards, and the amount is set last so that the money tests start from a known 100.
        s.scene->Begin();
        data->Load({});
        data->SetMoney(100);
    }
    void TearDown() override { GamePaths::Set(m_oldContent, m_oldSave); }

    /// The text after each of `n` frames.
    std::vector<std::string> Shown(int n) {
        // Each text is read after its frame, so the first entry is the state one frame after the
        // call and the text before it is not included.
        std::vector<std::string> texts;
        for (int i = 0; i < n; ++i) {
            s.Frame();
            texts.push_back(global->moneyText->GetText());
        }
        return texts;
    }

    // Declared before the scene, so the folder outlives it: members are destroyed in reverse
    // order.
    startup_test::TempDir dir;
    LogCapture log;
    startup_test::ManualScene s;
    // Plain pointers to components that belong to the scene; they are valid only as long as s.
    UserDataManager* data = nullptr;
    engine::Canvas* canvasComponent = nullptr;
    UIManager* ui = nullptr;
    UILoading* loading = nullptr;
    UIInGame* inGame = nullptr;
    UIResult* result = nullptr;
    CountingPopup* popup = nullptr;
    UIGlobal* global = nullptr;

  private:
    std::string m_oldContent, m_oldSave;
};

} // namespace

TEST_F(UITest, LoadInitialisesScreensPopupsAndTheMoneyStrip) {
    bool completed = false;
    ui->Load([&] { completed = true; });
    // The completion callback has run by the time Load returns; no frame is needed.
    EXPECT_TRUE(completed);
    EXPECT_FALSE(inGame->m_interaction->GetGameObject().ActiveSelf());
    EXPECT_FALSE(inGame->m_counterInteraction->GetGameObject().ActiveSelf());
    EXPECT_FALSE(inGame->m_counterCleaningUI->GetGameObject().ActiveSelf());
    EXPECT_EQ(global->moneyText->GetText(), "100");
    // Exactly one listener: a second one would run the close action twice per click.
    EXPECT_EQ(popup->m_exitButton->ListenerCount(), 1u);
    EXPECT_EQ(ui->GetUI<UILoading>(), loading);
    EXPECT_EQ(ui->GetUI<UIInGame>(), inGame);
    // Asking for a type that is not in the list gives null, not some other root.
    EXPECT_EQ(ui->GetUI<OtherRoot>(), nullptr);
    EXPECT_EQ(ui->GetPopup<CountingPopup>(), popup);
    EXPECT_EQ(inGame->UIInteraction(), inGame->m_interaction);
    EXPECT_EQ(inGame->UICounterCleaing(), inGame->m_counterCleaningUI);
}

TEST_F(UITest, SetUIShowsExactlyTheRootOfTheStep) {
    ui->SetUI(GameStep::InGame, {});
    EXPECT_FALSE(loading->GetGameObject().ActiveSelf());
    EXPECT_TRUE(inGame->GetGameObject().ActiveSelf());
    EXPECT_FALSE(result->GetGameObject().ActiveSelf());
    // Going back shows that the previous screen is hidden again, not just that the new one
    // appears.
    ui->SetUI(GameStep::Loading, {});
    EXPECT_TRUE(loading->GetGameObject().ActiveSelf());
    EXPECT_FALSE(inGame->GetGameObject().ActiveSelf());
}

TEST_F(UITest, AMissingScreenOrPopupIsNamedInTheErrorLine) {
    // Removes the result screen, the last entry of the list.
    ui->uis.pop_back();
    ui->popups.clear();
    ui->SetUI(GameStep::Result, {});
    ui->SetPopup(PopupType::Option, {}, false);
    // A missing screen or popup is reported once by name and the call returns normally.
    EXPECT_EQ(log.Count("UIManager: the scene has no screen root for step Result"), 1);
    EXPECT_EQ(log.Count("UIManager: the scene has no popup Option"), 1);
}

TEST_F(UITest, TheWindowsViewTogglesTheOptionsPopupAndFindsTheStick) {
    RenderView view(*s.scene);
    // The popup object was created active, so it is closed first to start from a known state.
    ui->SetPopup(PopupType::None, {}, true);
    EXPECT_TRUE(view.HasOptions());
    EXPECT_FALSE(view.OptionsOpen());
    // The return value says whether there was a popup to toggle, not whether it is open now: the
    // closing call below also returns true.
    EXPECT_TRUE(view.ToggleOptions());
    EXPECT_TRUE(view.OptionsOpen());
    EXPECT_EQ(popup->entered, 1);
    EXPECT_TRUE(view.ToggleOptions());
    EXPECT_FALSE(view.OptionsOpen());
    EXPECT_EQ(view.Stick(), nullptr);
    // The view picks up a joystick assigned after it was built, so it does not hold on to the
    // earlier null.
    ui->joystick = s.Add<engine::Joystick>("Stick");
    EXPECT_EQ(view.Stick(), ui->joystick);
    ui->popups.clear();
    EXPECT_FALSE(view.HasOptions());
    EXPECT_FALSE(view.ToggleOptions());
}

TEST_F(UITest, PopupsOpenByTypeAndTheExitButtonClosesThemAll) {
    // Load connects the exit button, which the click further down relies on.
    ui->Load({});
    popup->GetGameObject().SetActive(false);
    ui->SetPopup(PopupType::Option, {1, std::string("x")}, false);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->entered, 1);
    EXPECT_EQ(popup->lastCount, 2u);
    // With None the last argument decides: false leaves the open popup alone, true closes it.
    ui->SetPopup(PopupType::None, {}, false); // changes nothing
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    EXPECT_EQ(popup->entered, 1);
    popup->m_exitButton->Click();
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    ui->SetPopup(PopupType::Option, {}, true);
    EXPECT_TRUE(popup->GetGameObject().ActiveSelf());
    ui->SetPopup(PopupType::None, {}, true);
    EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
    // Only the two calls that named Option entered the popup; closing does not count.
    EXPECT_EQ(popup->entered, 2);
}

TEST_F(UITest, TheLoadingGaugeGlidesToEachTargetAndOnlyTheLastOfAFrameCounts) {
    ui->SetUI(GameStep::Loading, {});
    EXPECT_EQ(loading->m_loadingGauge->FillAmount(), 0.0f);
    // From 0 to 0.6 in 0.1 s is 6 frames of 0.1 each.
    loading->SetLoadingGauge(0.6f, 0.1f);
    s.Frame();
    EXPECT_NEAR(loading->m_loadingGauge->FillAmount(), 0.1f, 1e-4);
    s.Frames(2);
    EXPECT_NEAR(loading->CurrentRatio(), 0.3f, 1e-4);
    // Two targets in one frame: from the fill shown now straight to the last one.
    loading->SetLoadingGauge(0.6f, 0.1f);
    // The first target has not had a frame yet, so it leaves no trace: the way is 0.3 to 1.0 in
    // 0.04 s, or 2.4 frames.
    loading->SetLoadingGauge(1.0f, 0.04f);
    s.Frame();
    // One frame covers 1/2.4 of the remaining 0.7, which gives about 0.592; the second frame gives
    // about 0.883.
    EXPECT_NEAR(loading->CurrentRatio(), 0.3f + 0.7f * (1.0f / 60.0f) / 0.04f, 1e-4);
    s.Frame();
    EXPECT_NEAR(loading->CurrentRatio(), 0.3f + 0.7f * (2.0f / 60.0f) / 0.04f, 1e-4);
    // The third frame would pass the end at 2.4 frames, so the fill must stop at exactly 1.
    s.Frame();
    EXPECT_EQ(loading->m_loadingGauge->FillAmount(), 1.0f);
    s.Frames(5);
    EXPECT_EQ(loading->CurrentRatio(), 1.0f);
    // Entering again starts from empty; a target with no time is reached at once.
    loading->OnEnter({});
    EXPECT_EQ(loading->m_loadingGauge->FillAmount(), 0.0f);
    // A duration of zero must not lead to a division by it; the target is shown on the next frame.
    loading->SetLoadingGauge(0.5f, 0.0f);
    s.Frame();
    EXPECT_EQ(loading->CurrentRatio(), 0.5f);
}

TEST_F(UITest, TheMoneyCounterCountsInSevenSingleSteps) {
    global->Initialize();
    EXPECT_EQ(global->moneyText->GetText(), "100");
    data->SetMoney(160);
    global->RefreshGold(false);
    // Steps fall just short of a sixth of the difference and are cut to whole numbers, so 109.9996
    // shows as 109. The sixth step is 100 + 60 x 0.99996 = 159.9976, shown as 159, and the seventh
    // sets the exact amount.
    EXPECT_EQ(Shown(7), (std::vector<std::string>{"109", "119", "129", "139", "149", "159", "160"}));
    EXPECT_FALSE(global->Counting());
    EXPECT_EQ(global->CurMoney(), 160);

    data->SetMoney(100);
    global->RefreshGold(false);
    // Lets the count back to 100 finish, so the next one starts from a settled amount.
    s.Frames(7);
    data->SetMoney(40);
    global->RefreshGold(false);
    std::vector<int> shown;
    for (int i = 0; i < 7; ++i) {
        s.Frame();
        shown.push_back(global->CurMoney());
    }
    // Counting down, the same cut works the other way: 90.0004 shows as 90, and the sixth step
    // already reads 40, so the last two steps look alike.
    EXPECT_EQ(shown, (std::vector<int>{90, 80, 70, 60, 50, 40, 40}));
    EXPECT_EQ(global->moneyText->GetText(), "40");
    EXPECT_EQ(Shown(3), (std::vector<std::string>{"40", "40", "40"}));
}

TEST_F(UITest, AForcedRefreshStopsTheCountAndLaterCountsStartFromIt) {
    global->Initialize();
    data->SetMoney(160);
    global->RefreshGold(false);
    EXPECT_EQ(Shown(2), (std::vector<std::string>{"109", "119"}));
    data->SetMoney(1500);
    // A forced refresh shows the amount at once and drops the running count.
    global->RefreshGold(true);
    EXPECT_FALSE(global->Counting());
    EXPECT_EQ(global->moneyText->GetText(), "1.50k");
    // If the old count were still alive, its later steps would overwrite the text within these
    // frames.
    EXPECT_EQ(Shown(6), std::vector<std::string>(6, "1.50k"));

    data->SetMoney(1560);
    global->RefreshGold(false);
    // The new count starts from the forced amount, not from the 119 where the interrupted one
    // stood.
    EXPECT_EQ(global->PrevMoney(), 1500);
    // The short form cuts instead of rounding: 1509 would otherwise read 1.51k.
    EXPECT_EQ(Shown(1), std::vector<std::string>{"1.50k"}); // 1509
    EXPECT_EQ(global->CurMoney(), 1509);

    // An unchanged amount is shown at once, without a count.
    global->RefreshGold(true);
    data->SetMoney(1560);
    global->RefreshGold(false);
    EXPECT_FALSE(global->Counting());
    EXPECT_EQ(global->moneyText->GetText(), "1.56k");
}

TEST_F(UITest, ACountNearTheTopOfTheMoneyRangeNeverShowsANegativeAmount) {
    // In single precision 2147483000 + 647 x 0.99996 rounds to 2^31, one past the largest int.
    data->SetMoney(2147483000);
    // Run after the amount is set, so the count starts at 2147483000 and has only 647 to go.
    global->Initialize();
    data->SetMoney(INT_MAX);
    global->RefreshGold(false);
    for (int i = 0; i < 7; ++i) {
        s.Frame();
        // A step that overflowed would come out negative, so staying at or above the start catches
        // it.
        EXPECT_GE(global->CurMoney(), 2147483000) << "step " << i + 1;
    }
    EXPECT_FALSE(global->Counting());
    EXPECT_EQ(global->moneyText->GetText(), Function::GetMoneyString(INT_MAX));
}

TEST_F(UITest, FollowersHangOverTheirTargetAndGaugesShowTheirFill) {
    ui->Load({});
    engine::Camera* camera = s.Add<engine::Camera>("Camera");
    camera->SetMain(true);
    // The target stands straight ahead of the camera, so its projection is the middle of the
    // canvas and only the offset should remain.
    GameObject* target = s.scene->CreateObject("Target");
    target->GetTransform().SetPosition({0, 0, 10});

    UIInteraction* gauge = inGame->m_interaction;
    // The offset from the projected point, in canvas units: 140 above the target.
    gauge->position = {0, 140};
    ui->SetUI(GameStep::InGame, {});
    // Initialize places the element at once; the position is read below without a frame in
    // between.
    gauge->Initialize(&target->GetTransform());
    // The canvas is a static member, shared by the followers rather than set on each.
    EXPECT_EQ(UIFollow::canvas, canvasComponent);
    Vector3 p = gauge->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, 0, 1e-3);
    EXPECT_NEAR(p.y, 140, 1e-3);
    EXPECT_EQ(p.z, 0);

    gauge->SetGauge(0.25f);
    EXPECT_TRUE(gauge->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(gauge->m_gauge->FillAmount(), 0.25f);

    target->GetTransform().SetPosition({3, 0, 10});
    s.Frame();
    const float right = gauge->GetTransform().LocalPosition().x;
    // Only the direction and a clear distance are checked; the exact value depends on the camera
    // and the canvas.
    EXPECT_GT(right, 10);
    // A cleared target leaves the element where it was.
    gauge->target = nullptr;
    // Moves the target to the other side, so an element that still followed would end up with a
    // negative x.
    target->GetTransform().SetPosition({-3, 0, 10});
    s.Frame();
    EXPECT_EQ(gauge->GetTransform().LocalPosition().x, right);

    gauge->SetActive(false);
    EXPECT_FALSE(gauge->GetGameObject().ActiveSelf());
}

// Does not use the fixture: a real session has to load, because the order in which the managers
// start is what is tested.
TEST(UILoadingScreen, TheMoneyStripShowsNoAmountUntilTheSaveIsRead) {
    const std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    startup_test::TempDir save;
    LogCapture log;
    {
        GameSession::Settings settings;
        const char* env = std::getenv("BATHHOUSE_CONTENT");
        // The environment variable overrides the content folder; when it is unset or empty, the
        // folder in the source tree is used.
        settings.contentDir = env && *env ? env : std::string(BATHHOUSE_SOURCE_DIR) + "/content";
        settings.saveDir = save.Path();
        GameSession session(settings);
        std::string error;
        ASSERT_TRUE(session.Load(error)) << error;
        session.Begin();
        UIGlobal* global = UIManager::instance()->UIGlobal();
        ASSERT_NE(global, nullptr);
        ASSERT_NE(global->moneyText, nullptr);
        // The loading screen: the managers load half a second in; until then no amount is shown.
        int loadingFrames = 0;
        // Waits for the log line that marks the managers as initialised. The limit of 120 frames,
        // two seconds, ends the loop if it does not come.
        while (log.Count("GameManager Initialize") == 0 && loadingFrames < 120) {
            // Checked before the frame runs, because the frame that logs the line may already show
            // the amount.
            EXPECT_EQ(global->moneyText->GetText(), "") << "frame " << loadingFrames;
            session.RunFrame(1.0f / 60.0f, engine::Time::RealTime() + 1.0f / 60.0f);
            ++loadingFrames;
        }
        // Makes sure the empty text was really observed over several frames; with no loading phase
        // the loop would prove nothing.
        EXPECT_GT(loadingFrames, 10);
        // Then the saved amount (a new game's start money).
        EXPECT_EQ(global->moneyText->GetText(),
                  Function::GetMoneyString(UserDataManager::instance()->Money()));
        // The comparison above would also hold if both texts were empty, so that case is ruled out
        // here.
        EXPECT_NE(global->moneyText->GetText(), "");
    }
    // Restored after the inner block, once the session that used the temporary folder is gone.
    GamePaths::Set(oldContent, oldSave);
}
