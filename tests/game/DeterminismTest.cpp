/*
 * Plays whole headless games and compares a hash of the state they end in, to check that a run
 * depends only on its seed, speed, frame time and input. Play builds a session for one Row, adds
 * walkers that draw random numbers and follow the stick, feeds the scripted input each frame, and
 * returns the hash with the emoji that showed. One test plays each row twice, and one adds an
 * extra draw per frame to either random stream to see which stream reaches the hash. The last runs
 * the real program through the shell and compares the hashes in its reports.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "SessionTestRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/PresentationRng.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/input/ScriptedInput.h"
#include "game/core/GameManager.h"
#include "game/presentation/Effect.h"
#include "game/presentation/EffectManager.h"
#include "game/presentation/FlowThings.h"
#include "game/ui/UIManager.h"

using session_test::SessionRun;

namespace {

constexpr EffectType kEmoji[] = {EffectType::Emoji_Common, EffectType::Emoji_Enter1, EffectType::Emoji_Sauna,
                                 EffectType::Emoji_Exit1};

/// Walks by the stick as the player would, sways by simulation draws, and every 20 frames in game
/// asks for a random emoji over itself (a look drawn from the presentation stream).
class StickWalker : public engine::Cloneable<StickWalker, engine::Behaviour> {
  public:
    // Not owned: it must be set before the first emoji is asked for and must outlive the session.
    // Both walkers of a game append to the same list.
    std::vector<EffectType>* shown = nullptr; // the emoji it got, in order

    void Update() override {
        engine::Vector3 p = GetTransform().Position();
        const float dt = engine::Time::DeltaTime();
        if (engine::Joystick* stick = UIManager::instance()->Joystick()) {
            const engine::Vector2 d = stick->Direction();
            // The stick's y moves the walker along world z. The move scales with the frame's
            // length, so both the input and the step reach the position.
            p = p + engine::Vector3{d.x, 0, d.y} * (3.0f * dt);
        }
        // The sway is not scaled by dt: each walker calls the simulation stream once per frame, so
        // an extra draw elsewhere shifts the later sways and the positions with them.
        p.x += engine::Random::Range(-0.01f, 0.01f);
        GetTransform().SetPosition(p);
        // The counter stands first in the condition, so it also advances outside InGame; the asks
        // can fall only on updates 20, 40, 60 and so on. A null result adds nothing to the list.
        if (++m_frames % 20 == 0 && GameManager::instance()->GameStep() == GameStep::InGame)
            if (Effect* e = EffectManager::instance()->GenerateRandomEmoji(GetGameObject(), 0.5f, kEmoji))
                shown->push_back(e->EffectType());
    }

  private:
    int m_frames = 0;
};

/// The stick as a test drives it, through the frame's input record: direction (and touch) per frame.
using Script = std::function<void(engine::StickInput&, std::uint64_t frame)>;

void Tilt(engine::StickInput& s, engine::Vector2 direction) {
    s.feed = engine::StickFeed::Direct;
    s.direction = direction;
}
void NoInput(engine::StickInput&, std::uint64_t) {}
// At 0.05 radians per frame a full turn takes about 126 frames, so 600 frames go round almost five
// times.
void Circle(engine::StickInput& s, std::uint64_t f) {
    const float a = static_cast<float>(f) * 0.05f;
    Tilt(s, {std::cos(a), std::sin(a)});
}
void Zigzag(engine::StickInput& s, std::uint64_t f) {
    // The direction flips every 30 frames, and the last 15 of each 90 leave the record untouched.
    // Frames 0 to 29 go left, 30 to 59 diagonally, 60 to 74 left again; the next 90 start with the
    // diagonal, because 90 / 30 is odd.
    if (f % 90 < 75) Tilt(s, (f / 30) % 2 ? engine::Vector2{0.7f, 0.7f} : engine::Vector2{-1, 0.2f});
}

struct Row {
    std::uint64_t seed;
    double speed;
    double frameTime;
    std::uint64_t frames;
    Script script;
    const char* scriptName;
};

struct Outcome {
    std::uint64_t hash = 0;
    std::vector<EffectType> emoji;
};

/// One headless game of `row`, with two walkers and a bobbing duck.
/// `everyFrame` runs after the scripted input at the start of each frame.
Outcome Play(const Row& row, const std::function<void()>& everyFrame = {}) {
    Outcome out;
    // `out` is declared before the run and so is destroyed after it, which the walkers need
    // because they point into its list.
    SessionRun run(row.seed, [&out](engine::Scene& s) {
        for (const char* name : {"WalkerA", "WalkerB"}) {
            engine::GameObject* o = s.CreateObject(name);
            o->AddComponent<StickWalker>()->shown = &out.emoji;
        }
        s.CreateObject("Duck")->AddComponent<FlowThings>();
    });
    engine::Joystick* stick = UIManager::instance()->Joystick();
    EXPECT_NE(stick, nullptr);
    engine::ScriptedInput input([&row, &everyFrame](const engine::FrameClock& clock, engine::InputRecord& r) {
        row.script(r.stick, clock.frame);
        // Calling an empty std::function throws, so the default argument has to be tested for
        // first.
        if (everyFrame) everyFrame();
    });
    run.session->SetInputSource(&input);
    // Each frame advances the frame time times the row's factor: steps of many lengths.
    const float step = static_cast<float>(row.frameTime * row.speed);
    for (std::uint64_t f = 0; f < row.frames; ++f)
        run.session->RunFrame(step, 0);
    run.session->Quit();
    out.hash = run.session->StateHash();
    return out;
}

const Row kRows[] = {
    {1, 1.0, 1.0 / 60, 600, NoInput, "none"},
    {1, 1.0, 1.0 / 60, 600, Circle, "circle"},
    {1, 1.0, 1.0 / 60, 600, Zigzag, "zigzag"},
    {7, 4.0, 1.0 / 60, 300, Zigzag, "zigzag"},
    {18446744073709551615ull, 0.5, 1.0 / 30, 400, Circle, "circle"},
    {99, 2.0, 0.1, 60, Circle, "circle"},      // 0.2 s of game per frame
    {5, 20.0, 1.0 / 60, 40, Zigzag, "zigzag"}, // the longest step a frame may take, 1/3 s
};

std::string Describe(const Row& r) {
    return "seed " + std::to_string(r.seed) + ", speed " + std::to_string(r.speed) + ", frame " +
           std::to_string(r.frameTime) + " s, " + std::to_string(r.frames) + " frames, input " + r.scriptName;
}

} // namespace

TEST(Determinism, EachSeedSpeedFrameTimeAndInputGivesTheSameHashTwiceAndItsOwnHash) {
    std::set<std::uint64_t> hashes;
    for (const Row& row : kRows) {
        const Outcome first = Play(row), second = Play(row);
        EXPECT_EQ(first.hash, second.hash) << Describe(row);
        EXPECT_EQ(first.emoji, second.emoji) << Describe(row);
        // The insert fails when an earlier row already gave this hash. Without this check a hash
        // that ignored seed or input would pass the two comparisons above.
        EXPECT_TRUE(hashes.insert(first.hash).second) << Describe(row) << " has the hash of another row";
    }
}

TEST(Determinism, ACosmeticDrawLeavesTheHashAloneAndASimulationDrawDoesNot) {
    const Row row{3, 1.0, 1.0 / 60, 900, Circle, "circle"};
    const Outcome plain = Play(row);
    const Outcome cosmetic = Play(row, [] { engine::PresentationRng::Next(); });
    const Outcome simulated = Play(row, [] { engine::Random::Next(); });

    // With only a few emoji the two lists could match by chance, and the next comparison would
    // then say nothing about the streams.
    ASSERT_GE(plain.emoji.size(), 5u);
    EXPECT_NE(cosmetic.emoji, plain.emoji) << "the extra draw should change which emoji show";
    EXPECT_EQ(cosmetic.hash, plain.hash);
    EXPECT_NE(simulated.hash, plain.hash);
}

namespace {

/// Runs the game binary headless with `flags`; returns the report's state_hash, or "" on failure.
std::string HashOfBinaryRun(const std::string& flags) {
    startup_test::TempDir dir;
    // Stderr is redirected after stdout so that both land in out.txt, which is printed if the run
    // fails. The quotes keep paths with spaces whole.
    const std::string cmd = std::string("'") + BATHHOUSE_BINARY + "' --headless --fresh " + flags +
                            " --save-dir '" + dir.File("save") + "' --report '" + dir.File("report.json") +
                            "' > '" + dir.File("out.txt") + "' 2>&1";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << startup_test::ReadFile(dir.File("out.txt"));
    // Passing false turns parse errors into a discarded value instead of an exception; is_object
    // is false for it, so a missing or broken report ends in the "" below.
    const auto report =
        nlohmann::json::parse(startup_test::ReadFile(dir.File("report.json")), nullptr, false);
    if (!report.is_object() || !report.contains("state_hash")) return "";
    return report["state_hash"].get<std::string>();
}

} // namespace

TEST(Determinism, TheProgramReportsTheSameHashForTheSameFlags) {
    const std::string flags = "--seed 9 --speed 2 --frame-time 0.02 --frames 240";
    const std::string first = HashOfBinaryRun(flags);
    // The length check also rules out the "" of a failed run: two failed runs would otherwise
    // compare equal and pass.
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(HashOfBinaryRun(flags), first);
    EXPECT_NE(HashOfBinaryRun("--seed 10 --speed 2 --frame-time 0.02 --frames 240"), first);
}
