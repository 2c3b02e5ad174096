// The one way input enters the game: a frame's record fed to the stick, the buttons and the back action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/input/InputApplier.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

/// Notes the stick as the frame's fixed step sees it.
class StickWatcher : public Cloneable<StickWatcher, Behaviour> {
  public:
    Joystick* stick = nullptr;
    std::vector<Vector2> seen;
    void FixedUpdate() override { seen.push_back(stick->Direction()); }
};

// A 1920 x 1080 canvas at scale 1 (screen (960, 540) is canvas (0, 0)) with two buttons and a panel.
class InputApplierTest : public ::testing::Test {
  protected:
    InputApplierTest() {
        stick = scene.CreateObject("Stick")->AddComponent<Joystick>();
        stick->SetHandleRange(100);
        stick->SetDeadZone(0.1f);
        canvas = scene.CreateObject("UI")->AddComponent<Canvas>();
        GameObject* popup = scene.CreateObject("Popup", &canvas->GetTransform());
        popup->AddComponent<UIElement>()->SetSize({400, 400});
        popup->AddComponent<Image>()->SetRaycastTarget(true);
        close = MakeButton("Close", &popup->GetTransform(), {150, 150});
        open = MakeButton("Open", &canvas->GetTransform(), {-700, 0});
        applier.SetStick(stick);
        applier.AddCanvas(canvas);
        applier.SetBackHandler([this] { clicks.push_back("back"); });
    }
    Button* MakeButton(const std::string& name, Transform* parent, Vector2 at) {
        GameObject* o = scene.CreateObject(name, parent);
        UIElement* e = o->AddComponent<UIElement>();
        e->SetAnchoredPosition(at);
        e->SetSize({80, 80});
        Button* b = o->AddComponent<Button>();
        b->AddOnClick([this, name] { clicks.push_back(name); });
        return b;
    }
    static InputTap TapOn(const Button& b) {
        const GameObject& o = b.GetGameObject();
        return {o.Serial(), InputApplier::PathOf(o), {}};
    }
    static InputRecord Pointer(Vector2 from, Vector2 at, bool pressed) {
        InputRecord r;
        r.stick = {StickFeed::Pointer, pressed, from, at, {}};
        return r;
    }
    static InputRecord Direct(Vector2 direction) {
        InputRecord r;
        r.stick.feed = StickFeed::Direct;
        r.stick.direction = direction;
        return r;
    }
    static void ExpectNear(Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-5f);
        EXPECT_NEAR(got.y, want.y, 1e-5f);
    }

    Scene scene;
    Joystick* stick;
    Canvas* canvas;
    Button* close;
    Button* open;
    InputApplier applier{scene};
    std::vector<std::string> clicks;
};

} // namespace

TEST_F(InputApplierTest, ThePointerPressesDragsAndLetsGoOfTheStick) {
    applier.Apply(Pointer({500, 300}, {550, 300}, true));
    EXPECT_TRUE(stick->PointerHeld());
    ExpectNear(stick->Center(), {500, 300});
    ExpectNear(stick->Direction(), {0.5f, 0});
    applier.Apply(Pointer({500, 300}, {500, 200}, false)); // held: the centre stays
    ExpectNear(stick->Direction(), {0, -1});
    applier.Apply(Pointer({800, 800}, {800, 800}, true)); // a new touch moves the centre
    ExpectNear(stick->Center(), {800, 800});
    ExpectNear(stick->Direction(), {0, 0});
    applier.Apply({});
    EXPECT_FALSE(stick->TouchDown());
    EXPECT_FALSE(stick->PointerHeld());
}

TEST_F(InputApplierTest, DirectFeedTiltsAndLettingGoCentresWhateverHeldIt) {
    applier.Apply(Direct({1, 0}));
    EXPECT_TRUE(stick->TouchDown());
    ExpectNear(stick->Direction(), {1, 0});
    applier.Apply({});
    EXPECT_FALSE(stick->TouchDown());
    // From the pointer straight to the keys: the pointer lets go, the keys tilt.
    applier.Apply(Pointer({0, 0}, {0, 100}, true));
    applier.Apply(Direct({-3, -4}));
    EXPECT_FALSE(stick->PointerHeld());
    ExpectNear(stick->Direction(), {-0.6f, -0.8f});
    // From the keys to a pointer that was already down (a source starting mid-touch): pressed at its origin.
    applier.Apply(Pointer({200, 200}, {250, 200}, false));
    EXPECT_TRUE(stick->PointerHeld());
    ExpectNear(stick->Direction(), {0.5f, 0});
}

TEST_F(InputApplierTest, AStickSwitchedOffStaysOffUntilANewPress) {
    applier.Apply(Pointer({0, 0}, {50, 0}, true));
    stick->Enable(false);
    applier.Apply(Pointer({0, 0}, {100, 0}, false));
    EXPECT_FALSE(stick->TouchDown());
    stick->Enable(true);
    applier.Apply(Pointer({0, 0}, {100, 0}, false)); // the same old touch: still ignored
    EXPECT_FALSE(stick->TouchDown());
    applier.Apply(Pointer({10, 10}, {10, 60}, true));
    ExpectNear(stick->Direction(), {0, 0.5f});
}

TEST_F(InputApplierTest, TapsClickTheirButtonsByObjectAndPathAndBackRunsTheHandler) {
    InputRecord r;
    r.taps = {TapOn(*open), TapOn(*close)};
    r.back = true;
    applier.Apply(r);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Open", "Close", "back"}));

    // A button that went away or cannot be pressed since the tap takes nothing.
    clicks.clear();
    close->SetInteractable(false);
    open->GetGameObject().SetActive(false);
    applier.Apply(r);
    EXPECT_EQ(clicks, (std::vector<std::string>{"back"}));

    // A tap naming an object that is not that button (another content, a bad file) is skipped and said.
    open->GetGameObject().SetActive(true);
    clicks.clear();
    std::vector<std::string> warnings;
    Log::SetConsole(false);
    int hook =
        Log::AddHook([&](std::string_view m, std::string_view, LogLevel) { warnings.emplace_back(m); });
    InputTap wrongPath = TapOn(*open);
    wrongPath.path = "UI/Elsewhere";
    InputTap noObject = TapOn(*open);
    noObject.object = 9999;
    InputRecord bad;
    bad.taps = {wrongPath, noObject};
    applier.Apply(bad);
    Log::RemoveHook(hook);
    Log::SetConsole(true);
    EXPECT_TRUE(clicks.empty());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"UI/Elsewhere\""), std::string::npos) << warnings[0];
}

TEST_F(InputApplierTest, AButtonMadeAsideIsTappedByItsPathAlone) {
    // Made aside (interface only), it has no serial: the window's press names it by its path.
    GameObject* aside = scene.CreateAside("Figures", &canvas->GetTransform());
    aside->AddComponent<UIElement>()->SetSize({80, 80});
    aside->GetTransform().SetLocalPosition({700, 0, 0});
    aside->AddComponent<Button>()->AddOnClick([this] { clicks.push_back("Figures"); });
    const TapHit hit = applier.HitTest({960 + 700, 540});
    ASSERT_EQ(hit.kind, TapHit::Kind::Button);
    ASSERT_EQ(hit.object, aside);
    ASSERT_EQ(hit.object->Serial(), 0u);
    InputRecord r;
    r.taps = {{0, InputApplier::PathOf(*aside), hit.point}, TapOn(*open)};
    applier.Apply(r);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Figures", "Open"}));

    // An object of the scene (with a serial) is not found by its path alone.
    clicks.clear();
    Log::SetConsole(false);
    InputRecord byPath;
    byPath.taps = {{0, InputApplier::PathOf(open->GetGameObject()), {}}, {0, "UI/Nothing", {}}};
    applier.Apply(byPath);
    Log::SetConsole(true);
    EXPECT_TRUE(clicks.empty());
}

TEST_F(InputApplierTest, HitTestTellsButtonsPanelsAndTheOpenFloor) {
    struct Case {
        Vector2 screen;
        TapHit::Kind kind;
        std::string object;
    };
    const Case cases[] = {
        {{960 + 150, 540 + 150}, TapHit::Kind::Button, "Close"}, // a button on the panel
        {{960, 540}, TapHit::Kind::Blocked, "Popup"},            // the panel itself
        {{960 - 700, 540}, TapHit::Kind::Button, "Open"},
        {{960 + 700, 540}, TapHit::Kind::Nothing, ""}, // nothing there: the stick's
    };
    for (const Case& c : cases) {
        TapHit hit = applier.HitTest(c.screen);
        EXPECT_EQ(hit.kind, c.kind) << c.object;
        EXPECT_EQ(hit.object ? hit.object->Name() : "", c.object);
    }
    EXPECT_EQ(InputApplier::PathOf(close->GetGameObject()), "UI/Popup/Close");
    ExpectNear(applier.HitTest({960 + 150, 540 + 150}).point, {150, 150});
    close->SetInteractable(false); // a button that takes no taps now blocks like the panel
    EXPECT_EQ(applier.HitTest({960 + 150, 540 + 150}).kind, TapHit::Kind::Blocked);
    canvas->GetGameObject().SetActive(false);
    EXPECT_EQ(applier.HitTest({960 - 700, 540}).kind, TapHit::Kind::Nothing);
}

TEST_F(InputApplierTest, TheLoopAppliesEachFramesRecordBeforeItsPhysics) {
    StickWatcher* watcher = scene.CreateObject("Watcher")->AddComponent<StickWatcher>();
    watcher->stick = stick;
    scene.Begin();
    std::vector<std::uint64_t> asked;
    ScriptedInput script([&](const FrameClock& clock, InputRecord& r) {
        asked.push_back(clock.frame);
        EXPECT_FLOAT_EQ(clock.deltaTime, 0.02f);
        r.stick.feed = StickFeed::Direct;
        r.stick.direction = {static_cast<float>(clock.frame) / 4, 0};
    });
    Loop loop(scene, 0.02f);
    loop.SetInputSource(&script);
    loop.SetInputApplier(&applier);
    for (int i = 0; i < 3; ++i)
        loop.RunFrame(0.02f, 0);
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{1, 2, 3}));
    ASSERT_EQ(watcher->seen.size(), 3u);
    for (int i = 0; i < 3; ++i)
        ExpectNear(watcher->seen[static_cast<std::size_t>(i)], {static_cast<float>(i + 1) / 4, 0});
}
