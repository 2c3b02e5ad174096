#pragma once

// A whole game on the shipped content, for the state-hash and determinism tests and the content
// tests that play the real game.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StartUpTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "game/core/GameManager.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/data/UserDataManager.h"
#include "game/people/PlayerController.h"
#include "game/queues/CleanInteraction.h"
#include "game/services/AnalyticsJournal.h"
#include "game/stage/Facility.h"
#include "game/stage/Stage.h"
#include "game/ui/UIManager.h"

namespace session_test {

inline std::string ContentDir() {
    const char* env = std::getenv("BATHHOUSE_CONTENT");
    return env && *env ? env : std::string(BATHHOUSE_SOURCE_DIR) + "/content";
}

/// A loaded and begun session with a fresh save of its own, checking the game's invariants after every
/// frame (a broken one fails the test). `addObjects` may add test objects to the scene before its
/// creation hooks run.
struct SessionRun {
    startup_test::LogCapture log;
    startup_test::TempDir save;
    std::string oldContent = GamePaths::ContentDir(), oldSave = GamePaths::SaveDir();
    std::unique_ptr<GameSession> session;

    explicit SessionRun(std::uint64_t seed, const std::function<void(engine::Scene&)>& addObjects = {}) {
        AnalyticsJournal::Clear();
        GameSession::Settings settings;
        settings.contentDir = ContentDir();
        settings.saveDir = save.Path();
        settings.seed = seed;
        settings.checkInvariants = true;
        session = std::make_unique<GameSession>(settings);
        std::string error;
        EXPECT_TRUE(session->Load(error)) << error;
        if (addObjects) addObjects(session->GetScene());
        session->Begin();
    }
    ~SessionRun() {
        session.reset();
        AnalyticsJournal::Clear();
        GamePaths::Set(oldContent, oldSave);
    }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n && !session->InvariantFailed(); ++i)
            session->RunFrame(dt, 0);
        if (session->InvariantFailed()) ADD_FAILURE() << session->Checker()->Failure();
    }
};

/// One launch of the real game on the shipped content and the save in `saveDir` (which outlives it),
/// run through the start-up until its stage has started, checking the game's invariants after every
/// frame unless told otherwise.
struct Launch {
    std::unique_ptr<GameSession> session;
    std::function<void()> watch; // when set, run after every frame

    explicit Launch(const std::string& saveDir, bool checkInvariants = true) {
        GameSession::Settings settings;
        settings.contentDir = ContentDir();
        settings.saveDir = saveDir;
        settings.checkInvariants = checkInvariants;
        session = std::make_unique<GameSession>(settings);
        std::string error;
        EXPECT_TRUE(session->Load(error)) << error;
        session->Begin();
        for (int i = 0; i < 600 && !(stage() && stage()->Initialized()); ++i)
            Frame();
    }
    void Frame() {
        session->RunFrame(1.0f / 60.0f, 0);
        if (watch) watch();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i)
            Frame();
    }
    /// Frames until `done` holds, at most `frames`; whether it holds.
    bool FramesUntil(int frames, const std::function<bool()>& done) {
        for (int i = 0; i < frames && !done(); ++i)
            Frame();
        return done();
    }
    /// Up to `frames` frames while the game's rules hold, `each` after every one.
    void RunWhileRulesHold(int frames, const std::function<void()>& each) {
        for (int i = 0; i < frames && !session->InvariantFailed(); ++i) {
            Frame();
            each();
        }
    }
    /// Prepares the save in `saveDir`: each facility of `levels` bought up to its level, and the player
    /// at `playerLv` (0: the level the save has).
    static void Buy(const std::string& saveDir, std::initializer_list<std::pair<int, int>> levels,
                    int playerLv = 0) {
        Launch first(saveDir);
        for (auto [no, lv] : levels)
            first.data().SetFacilityLv(no, lv);
        if (playerLv > 0) first.data().SetPlayerLv(playerLv);
    }
    engine::Scene& scene() const { return session->GetScene(); }
    Stage* stage() const {
        GameManager* game = scene().FindObjectOfType<GameManager>();
        return game ? game->CurrentStage() : nullptr;
    }
    engine::NavMesh& mesh() const { return scene().FindObjectOfType<engine::NavSystem>()->Mesh(); }
    PlayerController* player() const { return stage()->PlayerController(); }
    UserDataManager& data() const { return *scene().FindObjectOfType<UserDataManager>(); }
    const InvariantChecker* checker() const { return scene().FindObjectOfType<InvariantChecker>(); }
    /// The walkable tags of the open wings and the ground.
    engine::NavMask Halls() const { return 1 | static_cast<engine::NavMask>(stage()->Tag()); }

    /// Scripted input: the stick along the floor's path to `to` until the player stands there, then
    /// let go. False when the player never got there within `seconds`.
    bool WalkTo(engine::Vector3 to, float seconds = 30) {
        engine::Joystick* stick = UIManager::instance()->joystick;
        std::vector<engine::Vector3> corners;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            const engine::Vector3 at = player()->GetTransform().Position();
            engine::Vector3 d = to - at;
            d.y = 0;
            if (d.Magnitude() < 0.2f) {
                stick->SetDirect(false, {});
                Frame();
                return true;
            }
            mesh().FindPath(at, to, Halls(), &corners);
            if (corners.size() >= 2) d = corners[1] - at;
            d.y = 0;
            const float n = d.Magnitude();
            if (n > 1e-4f) stick->SetDirect(true, {d.x / n, d.z / n});
            Frame();
        }
        stick->SetDirect(false, {});
        return false;
    }
    /// The player walks onto `spot` and stands there until it is clean, for up to five seconds; false
    /// when it never got there or the spot is still dirty.
    bool CleanAt(const CleanInteraction& spot) {
        if (!WalkTo(spot.GetTransform().Position())) return false;
        return FramesUntil(60 * 5, [&spot] { return !spot.GetGameObject().ActiveSelf(); });
    }
};

/// The `Station` on each object of the records of level `lv` of `facility`, in order.
template <class Station> std::vector<Station*> StationsOf(const Facility& facility, int lv) {
    std::vector<Station*> out;
    for (const FacilityUpgradeEffect& e : facility.UpgradeEffects())
        if (e.Lv == lv)
            for (engine::GameObject* o : e.FacilityObjects)
                out.push_back(o->GetComponent<Station>());
    return out;
}

/// A player standing at one of `spots` (up to `reach` off its middle) is inside no other spot's
/// trigger box, so it cleans the one it walked to.
inline void ExpectSpotsApart(const std::vector<const CleanInteraction*>& spots, float reach) {
    for (const CleanInteraction* a : spots)
        for (const CleanInteraction* b : spots) {
            if (a == b) continue;
            const auto* box = b->GetGameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            ASSERT_TRUE(box->IsTrigger());
            const engine::Vector3 d = a->GetTransform().Position() - b->GetTransform().Position();
            EXPECT_TRUE(std::abs(d.x) >= box->Size().x / 2 + reach ||
                        std::abs(d.z) >= box->Size().z / 2 + reach)
                << a->GetTransform().Parent()->GetGameObject().Name() << " reaches into "
                << b->GetTransform().Parent()->GetGameObject().Name();
        }
}

} // namespace session_test
