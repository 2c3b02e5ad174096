// The window's sound and rumble on SDL's own devices: its disk sound driver, which writes what it
// plays to a file, and a virtual game controller that keeps the rumbles asked of it. The saved
// switches decide what is heard and felt.
#ifdef BATHHOUSE_HAS_WINDOW

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include <SDL.h>

#include "../game/SessionTestRun.h"
#include "engine/audio/AudioEvents.h"
#include "engine/audio/Haptics.h"
#include "game/data/UserDataManager.h"
#include "render/GameFeedback.h"
#include "render/InputRouter.h"
#include "render/LeakCheckPause.h"

namespace {

using Motors = std::pair<int, int>;

/// SDL's controller subsystem and a virtual game controller that records its rumbles.
class RumblePad {
  public:
    RumblePad() {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        render::LeakCheckPause platform;
        if (SDL_Init(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) {
            m_why = std::string("SDL's controller subsystem does not start: ") + SDL_GetError();
            return;
        }
        m_sdl = true;
        if (SDL_NumJoysticks() != 0) {
            m_why = "a real joystick is connected; the router would take it first";
            return;
        }
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<RumblePad*>(self)->rumbles.emplace_back(low, high);
            return 0;
        };
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index < 0) m_why = std::string("SDL cannot attach a virtual joystick: ") + SDL_GetError();
    }
    ~RumblePad() {
        render::LeakCheckPause platform;
        if (m_index >= 0) SDL_JoystickDetachVirtual(m_index);
        if (m_sdl) SDL_Quit();
    }
    RumblePad(const RumblePad&) = delete;
    RumblePad& operator=(const RumblePad&) = delete;
    const std::string& Why() const { return m_why; }

    std::vector<Motors> rumbles;

  private:
    std::string m_why;
    bool m_sdl = false;
    int m_index = -1;
};

/// SDL's disk sound driver writing to `file` while alive.
class DiskSound {
  public:
    explicit DiskSound(const std::string& file) : m_file(file) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskSound() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    /// Samples written so far.
    std::size_t Written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(m_file, ec);
        return ec ? 0 : static_cast<std::size_t>(size) / sizeof(float);
    }
    /// Waits (up to a minute) until `count` more samples than `from` are written; those samples.
    std::vector<float> After(std::size_t from, std::size_t count) const {
        for (int wait = 0; wait < 600 && Written() < from + count; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<float> out(count);
        std::ifstream in(m_file, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from * sizeof(float)));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count * sizeof(float)));
        out.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
        return out;
    }

  private:
    std::string m_file;
};

bool Silent(const std::vector<float>& s) {
    return std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; });
}

float Peak(const std::vector<float>& s) {
    float most = 0;
    for (float v : s)
        most = std::max(most, std::fabs(v));
    return most;
}

constexpr std::size_t kRate = 44100;

} // namespace

TEST(GameFeedback, TheSavedSwitchesDecideWhatThePadFeelsAndTheSpeakerPlays) {
    RumblePad pad;
    if (!pad.Why().empty()) GTEST_SKIP() << pad.Why();
    startup_test::TempDir dir;
    DiskSound disk(dir.Path() + "/sound.raw");
    session_test::SessionRun run(3);
    run.Frames(120); // the saved records loaded
    UserDataManager& data = *UserDataManager::instance();
    render::InputRouter router(run.session->Input());
    SDL_Event e;
    while (SDL_PollEvent(&e)) // the pad's "added" event opens it
        router.HandleEvent(e);
    ASSERT_NE(router.Controller(), nullptr);

    std::optional<render::GameFeedback> feedback;
    {
        render::LeakCheckPause platform;
        feedback.emplace(router);
    }
    ASSERT_EQ(engine::AudioEvents::Sink() != nullptr, true) << "the window takes the game's requests";

    // Rumble: a long one, so that SDL does not end it by itself while the test looks.
    struct Frame {
        bool haptic;
        float asked;
        std::vector<Motors> felt;
    };
    const int light = static_cast<int>(0.35f * 65535.0f), strong = static_cast<int>(0.6f * 65535.0f);
    const Frame frames[] = {
        {false, 0.35f, {}},               // off: the pad is never called
        {true, 0.35f, {{light, light}}},  // on: felt
        {true, 0, {}},                    // nothing asked: nothing sent
        {false, 0.6f, {{0, 0}}},          // switched off: the running rumble stops, the new one is not felt
        {false, 0.6f, {}},                // still off
        {true, 0.6f, {{strong, strong}}}, // on again
    };
    for (const Frame& f : frames) {
        data.SetHaptic(f.haptic);
        pad.rumbles.clear();
        if (f.asked > 0) engine::Haptics::Rumble(f.asked, 60000);
        feedback->EndFrame();
        EXPECT_EQ(pad.rumbles, f.felt) << "haptic " << f.haptic << ", asked " << f.asked;
    }

    // Sound: off, a purchase is not heard; on, it is; off again, silence at once (after the buffer
    // already being played).
    data.SetSound(false);
    engine::AudioEvents::Play(engine::SoundId::Purchase);
    feedback->EndFrame();
    std::size_t at = disk.Written();
    EXPECT_TRUE(Silent(disk.After(at, kRate / 2))) << "sound off";

    data.SetSound(true);
    feedback->EndFrame();
    at = disk.Written();
    engine::AudioEvents::Play(engine::SoundId::Purchase);
    feedback->EndFrame();
    EXPECT_GT(Peak(disk.After(at, kRate)), 0.1f) << "the purchase is heard";

    engine::AudioEvents::HoldLoop(engine::SoundId::Water);
    engine::AudioEvents::Play(engine::SoundId::PlayerLevelUp);
    feedback->EndFrame();
    data.SetSound(false);
    engine::AudioEvents::HoldLoop(engine::SoundId::Water);
    feedback->EndFrame();
    at = disk.Written() + kRate / 10; // past what the device had already mixed
    EXPECT_TRUE(Silent(disk.After(at, kRate / 2))) << "switched off mid-sound, water held";

    {
        render::LeakCheckPause platform;
        feedback.reset();
    }
    EXPECT_EQ(engine::AudioEvents::Sink(), nullptr);
    EXPECT_EQ(engine::Haptics::Sink(), nullptr);
}

#endif
