#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

/// One running game: the scene built from content, the loop that drives it, and the hooks a platform
/// calls (pause, quit). The window and the headless runner both drive a GameSession.
class GameSession {
  public:
    struct Settings {
        std::string contentDir;
        std::string saveDir;
        std::uint64_t seed = 1;
        float fixedStep = engine::Time::kFixedStep;
    };

    explicit GameSession(Settings settings);
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;
    /// Sends the quit hook if the game has not quit yet.
    ~GameSession();

    /// Seeds the random streams, sets the paths and builds the scene. On bad content returns false
    /// with one line naming the file and the field.
    bool Load(std::string& error);
    /// Runs the start-up hooks (StartupList), then the creation hooks of every object.
    void Begin();
    void RunFrame(float deltaTime, double realTime) { m_loop->RunFrame(deltaTime, realTime); }
    /// The application lost or regained the foreground.
    void Pause(bool paused);
    /// The application is closing; sent once.
    void Quit();

    engine::Scene& GetScene() { return *m_scene; }
    engine::Loop& GetLoop() { return *m_loop; }
    const Settings& GetSettings() const { return m_settings; }
    /// A digest of the simulation's state (engine::SceneStateHash): the same seed and input give the
    /// same value; presentation and the window leave it alone.
    std::uint64_t StateHash() const;

  private:
    Settings m_settings;
    std::unique_ptr<engine::Scene> m_scene;
    std::unique_ptr<engine::Loop> m_loop;
    bool m_begun = false;
    bool m_quit = false;
};
