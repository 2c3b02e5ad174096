#pragma once

// A whole game on the shipped content, for the state-hash and determinism tests.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "StartUpTestSupport.h"
#include "engine/core/Scene.h"
#include "game/core/GamePaths.h"
#include "game/core/GameSession.h"
#include "game/core/InvariantChecker.h"
#include "game/services/AnalyticsJournal.h"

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

} // namespace session_test
