#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Loop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputApplier.h"
#include "engine/input/RecordingInput.h"

class InvariantChecker;

namespace engine {
class InputSource;
class ReplayWriter;
} // namespace engine

/// One running game: the scene built from content, the loop that drives it, and the hooks a platform
/// calls (pause, quit). The window and the headless runner both drive a GameSession.
///
/// Input: one source at a time (the window's devices, a script, a replay) gives each frame's record,
/// which the session's InputApplier feeds to the player's stick (the UIManager's), the buttons of the
/// interface canvas and the back action (UIManager::Back). With a recorder, every frame's clocks and
/// input and every pause and resume are written to a replay file.
class GameSession {
  public:
    struct Settings {
        std::string contentDir;
        std::string saveDir;
        std::uint64_t seed = 1;
        float fixedStep = engine::Time::kFixedStep;
        /// Check the game's invariants after every frame (InvariantChecker).
        bool checkInvariants = false;
        /// Customers admitted at once instead of the stage's own limit; 0 keeps the stage's.
        int customerLimit = 0;
        /// Seconds between two customers instead of the stage's random wait; 0 keeps the wait.
        float spawnInterval = 0;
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
    /// Where each frame's input comes from; nullptr for none. Not owned.
    void SetInputSource(engine::InputSource* source);
    /// Writes the run to a replay file (frames and pauses from now on); nullptr stops. Not owned.
    void SetRecorder(engine::ReplayWriter* recorder);
    /// What devices may read of the game to build their records (the stick, what a press hits).
    const engine::InputView& Input() const { return *m_input; }
    /// The application lost or regained the foreground.
    void Pause(bool paused);
    /// The player chose a game speed (steps a drawn frame) or paused by key: only written to the replay
    /// file, so that a window playing it runs at the player's pace; the game itself does not hear it.
    void RecordPace(int speed, bool paused);
    /// The application is closing; sent once.
    void Quit();

    engine::Scene& GetScene() { return *m_scene; }
    engine::Loop& GetLoop() { return *m_loop; }
    const Settings& GetSettings() const { return m_settings; }
    /// A digest of the simulation's state (engine::SceneStateHash): the same seed and input give the
    /// same value; presentation and the window leave it alone.
    std::uint64_t StateHash() const;
    /// With checkInvariants: a rule of the game broke (logged); the run should end (exit status 3).
    bool InvariantFailed() const;
    /// The checker, when checkInvariants is on.
    const InvariantChecker* Checker() const { return m_checker; }

  private:
    Settings m_settings;
    std::unique_ptr<engine::Scene> m_scene;
    std::unique_ptr<engine::Loop> m_loop;
    std::unique_ptr<engine::InputApplier> m_input;
    engine::RecordingInput m_recording;
    engine::InputSource* m_source = nullptr;
    engine::ReplayWriter* m_recorder = nullptr;
    InvariantChecker* m_checker = nullptr;
    bool m_begun = false;
    bool m_quit = false;
};
