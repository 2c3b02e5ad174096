// A gamepad's left stick through the window's input router, on SDL's virtual game controller: the tilt
// it gives, its dead zone, the pad plugged in and pulled out while the game runs, the keys winning
// over it, and the player walking with it.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <SDL.h>

#include "../game/SessionTestRun.h"
#include "engine/core/Scene.h"
#include "engine/input/InputApplier.h"
#include "engine/input/Joystick.h"
#include "game/people/PlayerController.h"
#include "render/InputRouter.h"
#include "render/LeakCheckPause.h"

namespace {

/// SDL's joystick and controller subsystems without a window, and one virtual game controller that
/// the test plugs in, tilts and pulls out.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        render::LeakCheckPause platform; // D-Bus keeps what SDL's start-up has it allocate
        if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            m_why = std::string("SDL's controller subsystem does not start: ") + SDL_GetError();
            return;
        }
        m_sdl = true;
        if (SDL_NumJoysticks() != 0) m_why = "a real joystick is connected; the router would take it first";
    }
    ~VirtualPad() {
        Unplug();
        render::LeakCheckPause platform;
        if (m_sdl) SDL_Quit();
    }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    /// Empty when the pad can be used, else why not.
    const std::string& Why() const { return m_why; }

    /// Attaches the virtual controller; false (with `Why`) when SDL cannot.
    bool Plug() {
        if (!m_why.empty()) return false;
        m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                            SDL_CONTROLLER_BUTTON_MAX, 0);
        if (m_index < 0) {
            m_why = std::string("SDL cannot attach a virtual joystick: ") + SDL_GetError();
            return false;
        }
        m_joystick = SDL_JoystickOpen(m_index);
        if (!m_joystick) {
            m_why = std::string("SDL cannot open its virtual joystick: ") + SDL_GetError();
            return false;
        }
        return true;
    }
    void Unplug() {
        if (m_joystick) SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
        m_index = -1;
    }
    int Index() const { return m_index; }
    /// Sets the left stick (SDL's axes: -32768..32767, y down) and lets SDL read it, as a frame's
    /// event pump does.
    void Tilt(Sint16 x, Sint16 y) {
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTX, x);
        SDL_JoystickSetVirtualAxis(m_joystick, SDL_CONTROLLER_AXIS_LEFTY, y);
        SDL_JoystickUpdate();
    }
    /// Hands every waiting event to the router, as the window's loop does.
    static void Pump(render::InputRouter& router) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            router.HandleEvent(e);
    }

  private:
    std::string m_why;
    bool m_sdl = false;
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

/// A stick for the router to feed, applied the way the game applies each frame's record.
struct StickGame {
    engine::Scene scene;
    engine::InputApplier applier{scene};
    engine::Joystick* stick = scene.CreateObject("Stick")->AddComponent<engine::Joystick>();
    render::InputRouter router{applier};
    std::uint64_t frame = 0;

    StickGame() { applier.SetStick(stick); }
    /// One frame: the devices read, the record taken and applied.
    const engine::InputRecord& Frame() {
        router.Update(static_cast<double>(frame) / 60.0);
        ++frame;
        const engine::InputRecord& record = router.Next({frame, 1.0f / 60.0f, 0});
        applier.Apply(record);
        return record;
    }
};

} // namespace

TEST(GamepadFeed, TheLeftStickTiltsTheStickRightAndUpPastItsDeadZone) {
    VirtualPad pad;
    StickGame game;
    if (!pad.Plug()) GTEST_SKIP() << pad.Why();
    ASSERT_TRUE(SDL_IsGameController(pad.Index())) << "SDL maps its virtual game controller itself";
    VirtualPad::Pump(game.router); // the pad's "added" event opens it

    struct Case {
        Sint16 x, y;
        engine::StickFeed feed;
        float wantX, wantY;
        const char* what;
    };
    const Case cases[] = {
        {32767, 0, engine::StickFeed::Direct, 1, 0, "full right"},
        {0, -32768, engine::StickFeed::Direct, 0, 1, "full up (SDL's y runs down the pad)"},
        {0, 32767, engine::StickFeed::Direct, 0, -1, "full down"},
        {-32768, 0, engine::StickFeed::Direct, -1, 0, "full left"},
        {3000, -4000, engine::StickFeed::None, 0, 0, "a resting stick's drift, inside the dead zone"},
        // Past the pad's dead zone the tilt starts where the game's stick (dead zone 0.1) takes it.
        {19660, 0, engine::StickFeed::Direct, 0.55f, 0, "60 % right: half of the live range"},
        {0, -8192, engine::StickFeed::Direct, 0, 0.15625f,
         "a quarter up: just past the dead zone, and walks"},
        {0, 0, engine::StickFeed::None, 0, 0, "let go"},
    };
    for (const Case& c : cases) {
        pad.Tilt(c.x, c.y);
        const engine::InputRecord& record = game.Frame();
        EXPECT_EQ(record.stick.feed, c.feed) << c.what;
        EXPECT_NEAR(record.stick.direction.x, c.wantX, 1e-3f) << c.what;
        EXPECT_NEAR(record.stick.direction.y, c.wantY, 1e-3f) << c.what;
        EXPECT_NEAR(game.stick->Direction().x, c.wantX, 1e-3f) << c.what << ": the game's stick";
        EXPECT_NEAR(game.stick->Direction().y, c.wantY, 1e-3f) << c.what << ": the game's stick";
        EXPECT_EQ(game.stick->TouchDown(), c.feed == engine::StickFeed::Direct) << c.what;
    }
}

TEST(GamepadFeed, APadPluggedInWhileTheGameRunsIsTakenAndPullingItOutLetsGo) {
    VirtualPad pad;
    StickGame game;
    EXPECT_EQ(game.Frame().stick.feed, engine::StickFeed::None) << "no pad yet";
    if (!pad.Plug()) GTEST_SKIP() << pad.Why();
    pad.Tilt(32767, 0);
    EXPECT_EQ(game.Frame().stick.feed, engine::StickFeed::None) << "not taken before its event";
    VirtualPad::Pump(game.router);
    EXPECT_EQ(game.Frame().stick.feed, engine::StickFeed::Direct);
    EXPECT_NEAR(game.stick->Direction().x, 1, 1e-3f);

    pad.Unplug(); // pulled out while pushed
    EXPECT_EQ(game.Frame().stick.feed, engine::StickFeed::None) << "a pulled-out pad reads centred";
    VirtualPad::Pump(game.router);
    EXPECT_EQ(game.Frame().stick.feed, engine::StickFeed::None);
    EXPECT_FALSE(game.stick->TouchDown());

    // Plugged in again: taken again.
    ASSERT_TRUE(pad.Plug()) << pad.Why();
    VirtualPad::Pump(game.router);
    pad.Tilt(0, -32768);
    const engine::InputRecord& again = game.Frame();
    EXPECT_EQ(again.stick.feed, engine::StickFeed::Direct);
    EXPECT_NEAR(again.stick.direction.y, 1, 1e-3f);
}

TEST(GamepadFeed, HeldKeysWinOverThePad) {
    VirtualPad pad;
    StickGame game;
    if (!pad.Plug()) GTEST_SKIP() << pad.Why();
    VirtualPad::Pump(game.router);
    pad.Tilt(32767, 0);
    // SDL has no call that presses a key without a window; its key array is where the router reads
    // the keys, so the test holds one there.
    Uint8* keys = const_cast<Uint8*>(SDL_GetKeyboardState(nullptr));
    keys[SDL_SCANCODE_W] = 1;
    const engine::InputRecord& held = game.Frame();
    keys[SDL_SCANCODE_W] = 0;
    EXPECT_EQ(held.stick.feed, engine::StickFeed::Direct);
    EXPECT_NEAR(held.stick.direction.x, 0, 1e-3f) << "the keys' direction alone";
    EXPECT_NEAR(held.stick.direction.y, 1, 1e-3f);
    const engine::InputRecord& released = game.Frame();
    EXPECT_NEAR(released.stick.direction.x, 1, 1e-3f) << "the pad again once the key is up";
    EXPECT_NEAR(released.stick.direction.y, 0, 1e-3f);
}

TEST(GamepadFeed, ThePlayerWalksWithThePad) {
    VirtualPad pad;
    if (!pad.Plug()) GTEST_SKIP() << pad.Why();
    session_test::SessionRun run(3);
    render::InputRouter router(run.session->Input());
    run.session->SetInputSource(&router);
    double t = 0;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i, t += 1.0 / 60.0) {
            VirtualPad::Pump(router);
            router.Update(t);
            run.session->RunFrame(1.0f / 60.0f, t);
        }
    };
    frames(120); // loading done, the stage started
    PlayerController* player = run.session->GetScene().FindObjectOfType<PlayerController>();
    ASSERT_NE(player, nullptr);
    const engine::Vector3 start = player->GetTransform().Position();
    pad.Tilt(32767, 0);
    frames(30);
    const engine::Vector3 now = player->GetTransform().Position();
    EXPECT_NEAR(now.x, start.x + 0.5f * player->m_moveSpeed, 0.05f) << "half a second at full speed";
    EXPECT_NEAR(now.z, start.z, 1e-3f);
    // A gentle push just past the pad's dead zone walks, slowly.
    const engine::Vector3 before = player->GetTransform().Position();
    pad.Tilt(-9000, 0);
    frames(30);
    const float walked = before.x - player->GetTransform().Position().x;
    EXPECT_GT(walked, 0.01f) << "a quarter tilt walks left";
    EXPECT_LT(walked, 0.25f * 0.5f * player->m_moveSpeed) << "and slower than a full one";
    pad.Tilt(0, 0);
    frames(2);
    EXPECT_EQ(player->HumanState(), HumanState::Idle);
    run.session->SetInputSource(nullptr);
}

#endif
